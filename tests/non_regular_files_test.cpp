// What a player (or a mistake) may leave in place of one of the game's files:
// a pipe, a link to a device that never ends, a folder. None may hold the
// game, and none is written through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/files/fault_log.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "platform/process/single_instance.h"
#include "platform/qt_services.h"
#include "platform/sound/wav_sound_player.h"
#include "platform/window/picture_cache.h"

namespace {

namespace fs = std::filesystem;

enum class Planted { Pipe, LinkToPipe, LinkToEndlessDevice, Folder };

const char* nameOf(Planted p) {
    switch (p) {
        case Planted::Pipe:
            return "a pipe";
        case Planted::LinkToPipe:
            return "a link to a pipe";
        case Planted::LinkToEndlessDevice:
            return "a link to a device that never ends";
        case Planted::Folder:
            return "a folder";
    }
    return "";
}

constexpr Planted kEveryKind[] = {Planted::Pipe, Planted::LinkToPipe, Planted::LinkToEndlessDevice,
                                  Planted::Folder};

class SpecialFiles : public ::testing::Test {
protected:
    SpecialFiles() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr) savedConfigHome_ = old;
        hadConfigHome_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
    }
    ~SpecialFiles() override {
        if (hadConfigHome_) {
            setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Puts `kind` where `file` goes; false when this machine cannot have it here.
    static bool plant(Planted kind, const std::string& file) {
        const std::string pipe = file + ".pipe";
        switch (kind) {
            case Planted::Pipe:
                return mkfifo(file.c_str(), 0600) == 0;
            case Planted::LinkToPipe:
                fs::create_symlink(pipe, file);
                return mkfifo(pipe.c_str(), 0600) == 0;
            case Planted::LinkToEndlessDevice: {
                // A device of our own, never the system's: a fault that wrote
                // through the link would replace /dev/zero itself.
                const std::string device = file + ".zero";
                fs::create_symlink(device, file);
                return mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
            }
            case Planted::Folder:
                return fs::create_directories(file + "/inside");
        }
        return false;
    }

    // Runs `op` and fails when it has not returned within a few seconds: the
    // faults looked for here hold a program for ever. A held `op` is let go
    // through `pipe`: opening its other end frees one held in open(), closing
    // it again one that waits to read. An `op` works on the test's own
    // things, so it must have returned before the test goes on; one that
    // even this cannot free ends the whole run.
    template <typename R>
    std::optional<R> returns(const std::function<R()>& op, const std::string& pipe = {}) {
        std::promise<R> done;
        std::future<R> result = done.get_future();
        std::thread running([&op, &done] { done.set_value(op()); });
        const bool held = result.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
        if (held) {
            ADD_FAILURE() << "held on what is in the file's place";
            if (!pipe.empty()) {
                const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
                result.wait_for(std::chrono::seconds(5));
                if (fd >= 0) close(fd);
            }
            if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                std::fprintf(stderr,
                             "Still held on what is in the file's place after it was let go: "
                             "stopping here, before the test frees what that uses.\n");
                std::abort();
            }
        }
        running.join();
        if (held) return std::nullopt;
        return result.get();
    }

    static bool isRegular(const std::string& file) {
        struct stat st {};
        return lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    static std::string pipeOf(Planted kind, const std::string& file) {
        if (kind == Planted::Pipe) return file;
        if (kind == Planted::LinkToPipe) return file + ".pipe";
        return {};
    }

    QTemporaryDir dir;

private:
    std::string savedConfigHome_;
    bool hadConfigHome_ = false;
};

TEST_F(SpecialFiles, AWrittenFileTakesThePlaceOfAnythingButAFolder) {
    for (Planted kind : kEveryKind) {
        SCOPED_TRACE(nameOf(kind));
        const std::string file = path(std::string("picture-") + std::to_string(int(kind)));
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        std::string error;
        std::optional<bool> written =
            returns<bool>([file, &error] { return plat::writeWholeFile(file, "GIF89a", error); },
                          pipeOf(kind, file));
        if (kind == Planted::Folder) {
            EXPECT_EQ(written, false);
            EXPECT_NE(error.find(file), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(written, true) << error;
        EXPECT_TRUE(isRegular(file));
        EXPECT_EQ(plat::readSmallFile(file, 100), "GIF89a");
    }
}

TEST_F(SpecialFiles, ASoundIsReadFromARegularFileOnly) {
    for (Planted kind : kEveryKind) {
        SCOPED_TRACE(nameOf(kind));
        const std::string file = path(std::string("sound-") + std::to_string(int(kind)) + ".wav");
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        std::optional<bool> read = returns<bool>(
            [file] { return plat::readSoundFile(file).has_value(); }, pipeOf(kind, file));
        EXPECT_EQ(read, false);
    }
}

TEST_F(SpecialFiles, APictureIsReadFromARegularFileOnly) {
    for (Planted kind : kEveryKind) {
        SCOPED_TRACE(nameOf(kind));
        const std::string file = path(std::string("card-") + std::to_string(int(kind)) + ".gif");
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        std::optional<bool> shown = returns<bool>(
            [file] {
                plat::PictureCache pictures(1024, 1024);
                return !pictures.at(file, 0, QRect(0, 0, 71, 96)).isNull();
            },
            pipeOf(kind, file));
        EXPECT_EQ(shown, false);
    }
}

TEST_F(SpecialFiles, VoiceSettingsAreNeitherReadNorWrittenThroughAnythingButAFile) {
    const std::string file = path("Tovrik.conf");
    for (Planted kind : kEveryKind) {
        SCOPED_TRACE(nameOf(kind));
        fs::remove_all(file);
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        plat::QtSettingsStore store;
        std::optional<std::string> voice = returns<std::string>(
            [&store] { return store.GetSetting("Tovrik", "R58", "Voice", "0"); },
            pipeOf(kind, file));
        EXPECT_EQ(voice, "0");
        std::optional<bool> saved =
            returns<bool>([&store] { return store.SaveSetting("Tovrik", "R58", "Voice", "2"); },
                          pipeOf(kind, file));
        if (kind == Planted::Folder) {
            EXPECT_EQ(saved, false);
            continue;
        }
        EXPECT_EQ(saved, true);
        EXPECT_TRUE(isRegular(file));
        EXPECT_EQ(store.GetSetting("Tovrik", "R58", "Voice", "0"), "2");
    }
}

TEST_F(SpecialFiles, APipeInPlaceOfTheSettingsLockDoesNotHoldASave) {
    const std::string lock = path("Tovrik.conf.lock");
    ASSERT_TRUE(plant(Planted::Pipe, lock));
    plat::QtSettingsStore store;
    std::optional<bool> saved =
        returns<bool>([&store] { return store.SaveSetting("Tovrik", "R58", "Speed", "3"); }, lock);
    EXPECT_EQ(saved, true);
    EXPECT_EQ(store.GetSetting("Tovrik", "R58", "Speed", "2"), "3");
}

TEST_F(SpecialFiles, TheLockIsTakenOnAFileMadeInPlaceOfAnythingButAFolder) {
    const std::string folder = dir.path().toStdString() + "/";
    const std::string file = folder + "pontivar.lock";
    for (Planted kind : kEveryKind) {
        SCOPED_TRACE(nameOf(kind));
        fs::remove_all(file);
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        std::optional<int> state = returns<int>(
            [folder] { return static_cast<int>(plat::SingleInstance(folder).state()); },
            pipeOf(kind, file));
        if (kind == Planted::Folder) {
            EXPECT_EQ(state, static_cast<int>(plat::SingleInstance::State::Failed));
            continue;
        }
        EXPECT_EQ(state, static_cast<int>(plat::SingleInstance::State::Held));
        EXPECT_TRUE(isRegular(file));
    }
}

TEST_F(SpecialFiles, TheFaultLogIsWrittenToAFileOfItsOwn) {
    const std::string file = path("pontivar.log");
    for (Planted kind : {Planted::Pipe, Planted::LinkToPipe, Planted::LinkToEndlessDevice}) {
        SCOPED_TRACE(nameOf(kind));
        fs::remove_all(file);
        if (!plant(kind, file)) {
            ASSERT_EQ(kind, Planted::LinkToEndlessDevice) << "cannot make " << nameOf(kind);
            continue;  // only root may make a device node
        }
        std::optional<bool> logged = returns<bool>(
            [file] {
                plat::FaultLog(file).write("tick", "out of cards");
                return true;
            },
            pipeOf(kind, file));
        EXPECT_EQ(logged, true);
        EXPECT_TRUE(isRegular(file));
    }
}

}  // namespace
