#pragma once

// One player with up to four hands, or four players with a hand each.
enum PlayerMode : int { SinglePlayer = 1, MultiPlayer = 4 };
