#include "platform/process/heap_tuning.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

namespace {
// A card face shown at full-screen scale is some 40 KB, a help page 8 MB.
constexpr int kLargeBlockBytes = 256 * 1024;
}  // namespace

void releaseLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // Pictures of a full screen come and go: a help page is read at 24 MB,
    // stretched and let go. glibc serves such blocks from its heap once one
    // like them has been freed, and keeps the freed ones, so that over an
    // evening the program only grew. Blocks this large are mapped on their own
    // and unmapped when freed instead.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace plat
