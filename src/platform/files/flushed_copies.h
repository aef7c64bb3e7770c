#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace plat {

// Which text of a file a write concerns: keep() numbers the texts it is
// handed, each newer one higher.
using Generation = std::uint64_t;

// What the placing and the flushing, each on its own thread, must know of a
// saved file's flushed copy: whether it is being renamed in, and which text
// the last emptying came with. An emptying waits for a rename under way
// (taken away under it, the copy would be back as the rename ends), and no
// text older than the last emptying becomes the copy again (the emptied game
// would be back at the next start). One flusher takes only placed texts, in
// the order they were placed, so the copy is never newer than the file
// beside it without a check here. No lock is held across a disk call: an
// emptying waits here for the end of the rename it must not overlap.
class FlushedCopies {
public:
    // An emptying that came with text `generation` is about to take the copy
    // away: waits until no rename of it is under way.
    void beginEmptying(const std::string& path, Generation generation);
    // The copy of text `generation` is about to be renamed in: false when an
    // emptying came after that text.
    bool beginRename(const std::string& path, Generation generation);
    // The rename has ended, done or not.
    void endRename(const std::string& path);

private:
    struct Copy {
        bool renaming = false;
        Generation emptied = 0;
    };
    std::mutex mutex_;
    std::condition_variable renamed_;
    std::map<std::string, Copy> files_;
};

}  // namespace plat
