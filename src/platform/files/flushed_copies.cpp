/*
 * Keeps, for each path, whether a rename of its copy is under way and the last emptying's
 * generation, all behind one mutex; endRename's notify wakes any beginEmptying waiting on that
 * path.
 */
#include "platform/files/flushed_copies.h"

namespace plat {

void FlushedCopies::beginEmptying(const std::string& path, Generation generation) {
    std::unique_lock lock(mutex_);
    Copy& copy = files_[path];
    // The wait releases the mutex, so endRename can still lock it and clear the flag.
    renamed_.wait(lock, [&copy] { return !copy.renaming; });
    copy.emptied = generation;
}

bool FlushedCopies::beginRename(const std::string& path, Generation generation) {
    std::lock_guard lock(mutex_);
    Copy& copy = files_[path];
    if (generation < copy.emptied) return false;
    copy.renaming = true;
    return true;
}

void FlushedCopies::endRename(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        files_[path].renaming = false;
    }
    renamed_.notify_all();
}

}  // namespace plat
