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

// Where one saved file stands with its flushed copy beside it.
enum class FileStage {
    // A text is in place; the copy, if there is one, holds an older text.
    Placed,
    // A copy is being renamed in beside the file.
    BeingFlushed,
    // The copy holds the text in place.
    Flushed,
    // The copy is being taken away, the file to be emptied after it.
    Emptying,
    // The file is empty and has no copy.
    Emptied,
};

// One file's record: its stage and the texts it concerns.
struct FileRecord {
    FileStage stage = FileStage::Placed;
    // The text in place; 0 while none was placed.
    Generation placed = 0;
    // The text the copy holds; 0 while this run has renamed none in.
    Generation copied = 0;
    // The last emptying that took the copy away: no older text may become
    // the copy again, or an emptied game would come back at the next start.
    Generation emptied = 0;
};

// What happens to a file: each the end of a disk call, or the start of one
// that others must know of.
enum class FileEvent {
    // A text was put in place: an emptying's empty one too.
    TextPlaced,
    // A text could not be put in place, or an emptying's copy taken away:
    // the file is as it was.
    NotPlaced,
    // An emptying begins: the copy is about to be taken away.
    EmptyingBegins,
    // The emptying's copy has gone.
    CopyRemoved,
    // A flushed text is about to be renamed over the copy.
    RenameBegins,
    // The rename is done, or failed and the copy is as it was.
    Renamed,
    RenameFailed,
};

// The saved files' records, shared by the placing and the flushing, which
// run on threads of their own: every change of a file's stage is made by
// change(), where the rules are. The copy is never newer than the file
// beside it: a copy's rename begins only for a text in place (or older),
// and never while the file is being emptied or once an emptying came after
// its text. No lock is held across a disk call: whoever must wait for one
// on another thread waits for its end here.
class FileStages {
public:
    // Moves the file at `path` on by `event`, which concerns its text
    // `generation`. EmptyingBegins first waits until no rename of the copy is
    // under way. False when the event comes too late to happen: a rename of
    // a text that an emptying came after, or older than the copy, or not in
    // place; or a placing of an older text than the one in place.
    bool change(const std::string& path, FileEvent event, Generation generation);

private:
    std::mutex mutex_;
    std::condition_variable renamed_;
    std::map<std::string, FileRecord> files_;
};

}  // namespace plat
