#include "platform/files/file_keeper_thread.h"

#include <algorithm>
#include <chrono>

namespace plat {

namespace {

// The newest text of each file, and the newest value of each setting, wins;
// the others of the older request are still to be written.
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
}

}  // namespace

FileKeeperThread::FileKeeperThread(SettingsStore& settings)
    : FileKeeperThread([&settings](const KeepRequest& request, KeptState& state) {
          writeKeepRequest(request, settings, state);
      }) {}

FileKeeperThread::FileKeeperThread(Writer writer)
    : write_(std::move(writer)), thread_([this] { run(); }) {}

FileKeeperThread::~FileKeeperThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    thread_.join();
}

void FileKeeperThread::keep(KeepRequest request) {
    {
        std::lock_guard lock(mutex_);
        merge(pending_, std::move(request));
        handedOver_ = true;
    }
    work_.notify_all();
}

bool FileKeeperThread::waitUntilKept(int milliseconds) {
    std::unique_lock lock(mutex_);
    if (milliseconds < 0) {
        kept_.wait(lock, [this] { return idle(); });
        return true;
    }
    return kept_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return idle(); });
}

KeptState FileKeeperThread::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void FileKeeperThread::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return handedOver_ || stopping_; });
        if (!handedOver_) return;
        KeepRequest request = std::move(pending_);
        pending_ = {};
        handedOver_ = false;
        writing_ = true;
        // Only this thread changes the state: it is written outside the lock,
        // so that the game reads the last one while the disk is slow.
        KeptState state = state_;
        lock.unlock();
        write_(request, state);
        lock.lock();
        state_ = std::move(state);
        writing_ = false;
        kept_.notify_all();
    }
}

}  // namespace plat
