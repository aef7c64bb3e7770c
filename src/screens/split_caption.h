#pragma once

#include "screens/form_controls.h"

// A split hand's caption is the first seat caption, made smaller where the
// choices above the half's cards leave it less room than its own size. On the
// dealer's table, which follows every player turn, the first seat caption
// stands for its seat again and takes back the size every seat caption has.
void restoreSeatCaptionSize(FormControls& ctl);
