#include "platform/files/file_stages.h"

#include <cassert>

namespace plat {

namespace {

// The stage a file is in once nothing is under way: what its texts say.
FileStage settled(const FileRecord& file) {
    if (file.emptied != 0 && file.placed == file.emptied) return FileStage::Emptied;
    if (file.copied != 0 && file.copied == file.placed) return FileStage::Flushed;
    return FileStage::Placed;
}

}  // namespace

bool FileStages::change(const std::string& path, FileEvent event, Generation generation) {
    std::unique_lock lock(mutex_);
    FileRecord& file = files_[path];
    switch (event) {
        case FileEvent::EmptyingBegins:
            // Taken away under a rename still on its way, the copy would be
            // back the moment the rename ends.
            renamed_.wait(lock, [&file] { return file.stage != FileStage::BeingFlushed; });
            assert(file.stage != FileStage::Emptying && "one placing at a time");
            file.stage = FileStage::Emptying;
            return true;
        case FileEvent::CopyRemoved:
            assert(file.stage == FileStage::Emptying);
            file.copied = 0;
            file.emptied = generation;
            return true;
        case FileEvent::RenameBegins:
            // Emptied since, or being emptied: the old game must not come
            // back. Older than the copy: a newer one is there. Not in place:
            // the copy would be newer than the file, and passed over by the
            // next start whenever the file reads whole.
            if (file.stage == FileStage::Emptying || file.stage == FileStage::BeingFlushed ||
                generation < file.emptied || generation < file.copied || generation > file.placed) {
                return false;
            }
            file.stage = FileStage::BeingFlushed;
            return true;
        case FileEvent::Renamed:
            assert(file.stage == FileStage::BeingFlushed && generation <= file.placed);
            file.copied = generation;
            [[fallthrough]];
        case FileEvent::RenameFailed:
            file.stage = settled(file);
            renamed_.notify_all();
            return true;
        case FileEvent::TextPlaced:
            // One placer, taking the texts in the order keep() numbered them.
            if (generation < file.placed) {
                assert(!"a text placed after a newer one");
                return false;
            }
            file.placed = generation;
            break;
        case FileEvent::NotPlaced:
            break;
    }
    // A rename under way stays so until its end, whatever is placed meanwhile.
    if (file.stage != FileStage::BeingFlushed) file.stage = settled(file);
    return true;
}

}  // namespace plat
