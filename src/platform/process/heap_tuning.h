#pragma once

namespace plat {

// Makes every large block (a picture, a sound) go back to the system when it
// is freed. Call first thing in main(), before anything is allocated.
void releaseLargeBlocksWhenFreed();

}  // namespace plat
