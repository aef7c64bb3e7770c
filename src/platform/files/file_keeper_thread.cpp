#include "platform/files/file_keeper_thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace plat {

namespace {

// The newest text of each file, and the newest value of each setting, wins;
// the others of the older request are still to be written. Fault lines are
// all added, in order.
void merge(KeepRequest& pending, KeepRequest&& request) {
    for (FileText& file : request.files) {
        auto same = std::find_if(pending.files.begin(), pending.files.end(),
                                 [&](const FileText& f) { return f.path == file.path; });
        if (same != pending.files.end()) {
            same->bytes = std::move(file.bytes);
        } else {
            pending.files.push_back(std::move(file));
        }
    }
    for (SettingValue& setting : request.settings) {
        auto same = std::find_if(
            pending.settings.begin(), pending.settings.end(), [&](const SettingValue& s) {
                return s.app == setting.app && s.section == setting.section && s.key == setting.key;
            });
        if (same != pending.settings.end()) {
            same->value = std::move(setting.value);
        } else {
            pending.settings.push_back(std::move(setting));
        }
    }
    for (FaultLine& fault : request.faults) pending.faults.push_back(std::move(fault));
}

// One step of the writing: what waits for it, and whether it is at it.
struct Stage {
    FileKeeperThread::Writer write;
    KeepRequest pending;
    bool handedOver = false;
    bool writing = false;
    bool done = false;
    bool idle() const { return !handedOver && !writing; }
    void hand(KeepRequest&& request) {
        merge(pending, std::move(request));
        handedOver = true;
    }
};

}  // namespace

struct FileKeeperThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    Stage place;
    Stage flush;
    Stage store;
    bool stopping = false;
    KeptState state;

    bool filesIdle() const { return place.idle() && flush.idle(); }
    bool placedAll() const { return place.idle(); }
    bool flushedAll() const { return filesIdle() && store.idle(); }

    // Takes what waits for `stage` and writes it; the files it put in place
    // go on to `next`, when there is one. Ends once stopping with nothing
    // left, and only after `before` has ended.
    void run(Stage& stage, Stage* next, const Stage* before) {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return stage.handedOver || (stopping && (before == nullptr || before->done));
            });
            if (!stage.handedOver) break;
            KeepRequest request = std::exchange(stage.pending, {});
            stage.handedOver = false;
            stage.writing = true;
            // Written outside the lock, so that the game reads the last state
            // and hands more over while the disk is slow.
            lock.unlock();
            KeptState step;
            if (stage.write) stage.write(request, step);
            lock.lock();
            for (auto& [path, outcome] : step.files) state.files[path] = std::move(outcome);
            if (!request.settings.empty()) state.settingsStored = step.settingsStored;
            stage.writing = false;
            if (next != nullptr) {
                std::vector<FileText> placed = placedFiles(std::move(request.files), step);
                if (!placed.empty()) next->hand({std::move(placed), {}, {}});
            }
            changed.notify_all();
        }
        stage.done = true;
        changed.notify_all();
    }

    bool waitFor(int milliseconds, bool (Shared::*ready)() const) {
        std::unique_lock lock(mutex);
        auto isReady = [&] { return (this->*ready)(); };
        if (milliseconds < 0) {
            changed.wait(lock, isReady);
            return true;
        }
        return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isReady);
    }
};

FileKeeperThread::Steps FileKeeperThread::diskSteps(SettingsStore& settings) {
    auto copies = std::make_shared<FlushedCopies>();
    return {[copies](const KeepRequest& request, KeptState& state) {
                placeFiles(request, *copies, state);
            },
            [copies](const KeepRequest& request, KeptState& state) {
                flushFiles(request, *copies, state);
            },
            [&settings](const KeepRequest& request, KeptState& state) {
                storeSettings(request, settings, state);
            }};
}

FileKeeperThread::FileKeeperThread(SettingsStore& settings)
    : FileKeeperThread(diskSteps(settings)) {}

FileKeeperThread::FileKeeperThread(Steps steps) : shared_(std::make_unique<Shared>()) {
    Shared& shared = *shared_;
    shared.place.write = std::move(steps.place);
    shared.flush.write = std::move(steps.flush);
    shared.store.write = std::move(steps.store);
    placer_ = std::thread([&shared] { shared.run(shared.place, &shared.flush, nullptr); });
    flusher_ = std::thread([&shared] { shared.run(shared.flush, nullptr, &shared.place); });
    storer_ = std::thread([&shared] { shared.run(shared.store, nullptr, nullptr); });
}

FileKeeperThread::~FileKeeperThread() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->changed.notify_all();
    placer_.join();
    flusher_.join();
    storer_.join();
}

void FileKeeperThread::keep(KeepRequest request) {
    {
        std::lock_guard lock(shared_->mutex);
        Shared& shared = *shared_;
        if (!request.files.empty()) shared.place.hand({std::move(request.files), {}, {}});
        // The log waits for no placing: nothing said depends on it.
        if (!request.faults.empty()) shared.flush.hand({{}, {}, std::move(request.faults)});
        if (!request.settings.empty()) shared.store.hand({{}, std::move(request.settings), {}});
    }
    shared_->changed.notify_all();
}

bool FileKeeperThread::waitUntilPlaced(int milliseconds) {
    return shared_->waitFor(milliseconds, &Shared::placedAll);
}

bool FileKeeperThread::waitUntilOnDisk(int milliseconds) {
    return shared_->waitFor(milliseconds, &Shared::flushedAll);
}

KeptState FileKeeperThread::state() const {
    std::lock_guard lock(shared_->mutex);
    KeptState state = shared_->state;
    state.placing = !shared_->place.idle();
    state.flushing = !shared_->flush.idle();
    state.storing = !shared_->store.idle();
    return state;
}

bool FileKeeperThread::placed() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->placedAll();
}

}  // namespace plat
