#include "platform/files/file_keeper_thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

// What one step made of the request goes over what the steps before left:
// the files it wrote, and the settings when it had any.
void takeOutcome(KeptState& state, KeptState&& step, const KeepRequest& request) {
    for (auto& [path, outcome] : step.files) state.files[path] = std::move(outcome);
    if (!request.settings.empty()) state.settingsStored = step.settingsStored;
}

// One step of the writing, done on its own thread: what waits for it, and
// whether it is at it.
struct Stage {
    FileKeeperThread::Writer write;
    KeepRequest pending;
    bool handedOver = false;
    bool writing = false;
    bool done = false;
    bool idle() const { return !handedOver && !writing; }
};

}  // namespace

struct FileKeeperThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    Stage place;
    Stage flush;
    bool stopping = false;
    // The keeper has ended without them: what the steps were given to write
    // with beside the disk (the settings store) may be gone.
    bool letGo = false;
    KeptState state;

    bool placedAll() const { return place.idle(); }
    bool flushedAll() const { return place.idle() && flush.idle(); }
    bool bothDone() const { return place.done && flush.done; }

    // Takes what waits for `stage` and writes it; what was written goes to
    // `next`, when there is one. Ends once stopping with nothing left, and
    // for the flush only after the placing has ended.
    void run(Stage& stage, Stage* next, const Stage* before) {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return stage.handedOver || letGo ||
                       (stopping && (before == nullptr || before->done));
            });
            // Let go, nothing more is begun: the program is ending without it.
            if (!stage.handedOver || letGo) break;
            KeepRequest request = std::move(stage.pending);
            stage.pending = {};
            stage.handedOver = false;
            stage.writing = true;
            // Written outside the lock, so that the game reads the last state
            // and hands more over while the disk is slow.
            lock.unlock();
            KeptState step;
            write(stage, request, step);
            lock.lock();
            takeOutcome(state, std::move(step), request);
            stage.writing = false;
            if (next != nullptr && !request.files.empty()) {
                request.settings.clear();
                request.faults.clear();
                merge(next->pending, std::move(request));
                next->handedOver = true;
            }
            changed.notify_all();
        }
        stage.done = true;
        changed.notify_all();
    }

    // The files and fault lines first, then the settings, unless the keeper
    // was let go while the disk held the files.
    void write(Stage& stage, const KeepRequest& request, KeptState& step) {
        if (!stage.write) return;
        if (request.settings.empty()) {
            stage.write(request, step);
            return;
        }
        KeepRequest settings{{}, request.settings, {}};
        if (!request.files.empty() || !request.faults.empty()) {
            stage.write({request.files, {}, request.faults}, step);
            std::lock_guard lock(mutex);
            if (letGo) return;
        }
        stage.write(settings, step);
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
    return {[&settings, copies](const KeepRequest& request, KeptState& state) {
                placeKeepRequest(request, settings, *copies, state);
            },
            [copies](const KeepRequest& request, KeptState& state) {
                flushKeepRequest(request, *copies, state);
            }};
}

FileKeeperThread::FileKeeperThread(SettingsStore& settings)
    : FileKeeperThread(diskSteps(settings)) {}

FileKeeperThread::FileKeeperThread(Writer place) : FileKeeperThread(Steps{std::move(place), {}}) {}

FileKeeperThread::FileKeeperThread(Steps steps)
    : shared_(std::make_shared<Shared>()), endWaitMs_(steps.endWaitMs) {
    shared_->place.write = std::move(steps.place);
    shared_->flush.write = std::move(steps.flush);
    // Each thread holds the shared state itself: a thread let go at the end
    // may return from the disk after the keeper is gone.
    placer_ =
        std::thread([shared = shared_] { shared->run(shared->place, &shared->flush, nullptr); });
    flusher_ =
        std::thread([shared = shared_] { shared->run(shared->flush, nullptr, &shared->place); });
}

FileKeeperThread::~FileKeeperThread() {
    bool done;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->changed.notify_all();
        done = shared_->changed.wait_for(lock, std::chrono::milliseconds(endWaitMs_),
                                         [this] { return shared_->bothDone(); });
        shared_->letGo = !done;
    }
    shared_->changed.notify_all();
    if (done) {
        placer_.join();
        flusher_.join();
    } else {
        placer_.detach();
        flusher_.detach();
    }
}

void FileKeeperThread::keep(KeepRequest request) {
    {
        std::lock_guard lock(shared_->mutex);
        merge(shared_->place.pending, std::move(request));
        shared_->place.handedOver = true;
    }
    shared_->changed.notify_all();
}

bool FileKeeperThread::waitUntilKept(int milliseconds) {
    return shared_->waitFor(milliseconds, &Shared::placedAll);
}

bool FileKeeperThread::waitUntilFlushed(int milliseconds) {
    return shared_->waitFor(milliseconds, &Shared::flushedAll);
}

KeptState FileKeeperThread::state() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

bool FileKeeperThread::placed() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->placedAll();
}

}  // namespace plat
