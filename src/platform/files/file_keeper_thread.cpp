#include "platform/files/file_keeper_thread.h"

#include <algorithm>
#include <array>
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
            *same = std::move(file);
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

// One part of the writing, on its own thread: what waits for it, whether it
// is at it, and whether leaving has given up waiting for it.
struct Part {
    FileKeeperThread::Writer write;
    KeepRequest pending;
    bool writing = false;
    // Given up on, with no work handed over by keep() since: what it is at
    // is not waited for by waitUntilOnDisk(). Only keep() waits on it again,
    // not the placer handing on what it placed: that came before.
    bool givenUp = false;

    bool handedOver() const {
        return !pending.files.empty() || !pending.settings.empty() || !pending.faults.empty();
    }
    bool atWork() const { return writing || handedOver(); }
};

}  // namespace

struct FileKeeperThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    Part place;
    Part flush;
    Part store;
    bool stopping = false;
    // The last number given to a keep's texts.
    Generation kept = 0;
    KeptState state;

    bool placedAll() const { return !place.atWork(); }
    // Every part done, or given up on.
    bool doneOrSilent() const {
        return std::ranges::all_of(std::array{&place, &flush, &store},
                                   [](const Part* p) { return !p->atWork() || p->givenUp; });
    }
    KeptState look() const {
        KeptState look = state;
        look.placing = place.atWork();
        look.flushing = flush.atWork();
        look.storing = store.atWork();
        return look;
    }
    // Hands `request` to `part`, which is waited for again.
    static void handTo(Part& part, KeepRequest&& request) {
        merge(part.pending, std::move(request));
        part.givenUp = false;
    }

    // Waits up to `milliseconds` (for good when negative) until `ready`, and
    // holds the lock on for a last look.
    std::unique_lock<std::mutex> waitFor(int milliseconds, bool (Shared::*ready)() const) {
        std::unique_lock lock(mutex);
        auto isReady = [&] { return (this->*ready)(); };
        if (milliseconds < 0) {
            changed.wait(lock, isReady);
        } else {
            changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isReady);
        }
        return lock;
    }

    // Takes what waits for `part` and writes it; the files it put in place go
    // on to `next`, when there is one. Ends once stopping with nothing left,
    // and only once `before` has nothing left to hand it.
    void run(Part& part, Part* next, const Part* before) {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return part.handedOver() || (stopping && (before == nullptr || !before->atWork()));
            });
            if (!part.handedOver()) break;
            KeepRequest request = std::exchange(part.pending, {});
            part.writing = true;
            // Written outside the lock, so that the game reads the last state
            // and hands more over while the disk is slow.
            lock.unlock();
            KeptState step;
            if (part.write) part.write(request, step);
            lock.lock();
            takeOutcomes(state, request.files, step);
            if (!request.settings.empty()) state.settingsStored = step.settingsStored;
            part.writing = false;
            if (next != nullptr) {
                std::vector<FileText> placed = placedFiles(std::move(request.files), step);
                if (!placed.empty()) merge(next->pending, {std::move(placed), {}, {}});
            }
            changed.notify_all();
        }
    }
};

FileKeeperThread::Steps FileKeeperThread::diskSteps(SettingsStore& settings, DiskPause pause) {
    auto copies = std::make_shared<FlushedCopies>();
    return {[copies, pause](const KeepRequest& request, KeptState& state) {
                placeFiles(request, *copies, state, pause);
            },
            [copies, pause](const KeepRequest& request, KeptState& state) {
                flushFiles(request, *copies, state, pause);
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
        if (!request.files.empty()) {
            ++shared.kept;
            for (FileText& file : request.files) file.generation = shared.kept;
            // Their flush is waited for again too.
            shared.flush.givenUp = false;
            Shared::handTo(shared.place, {std::move(request.files), {}, {}});
        }
        // The log waits for no placing: nothing said depends on it.
        if (!request.faults.empty())
            Shared::handTo(shared.flush, {{}, {}, std::move(request.faults)});
        if (!request.settings.empty()) {
            Shared::handTo(shared.store, {{}, std::move(request.settings), {}});
        }
    }
    shared_->changed.notify_all();
}

bool FileKeeperThread::waitUntilPlaced(int milliseconds) {
    const auto lock = shared_->waitFor(milliseconds, &Shared::placedAll);
    return shared_->placedAll();
}

KeptState FileKeeperThread::waitUntilOnDisk(int milliseconds) {
    const auto lock = shared_->waitFor(milliseconds, &Shared::doneOrSilent);
    return shared_->look();
}

void FileKeeperThread::giveUp() {
    {
        std::lock_guard lock(shared_->mutex);
        for (Part* part : {&shared_->place, &shared_->flush, &shared_->store}) part->givenUp = true;
    }
    shared_->changed.notify_all();
}

KeptState FileKeeperThread::state() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->look();
}

bool FileKeeperThread::placed() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->placedAll();
}

}  // namespace plat
