/*
 * Checks that the fault log writes one line per fault, made of the local time, the event and the
 * message, with any newline in the message turned into a space, and keeps the file at mode 0600.
 * When the file reaches its bound, its contents move to ".old". A link in either place is
 * replaced, not written through, and a log others can read is made private with its lines kept.
 * Each log reads its time from the fixture's `now`, so a test moves the clock by changing `now`
 * between writes.
 */
#include "platform/files/fault_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/files/file_read.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// 14 December 2026, 21:05:09 on the local clock.
Clock::time_point aDecemberEvening() {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 14;
    tm.tm_hour = 21;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    // -1 lets mktime decide whether daylight saving applies, so the stamp reads 21:05:09 in local
    // time.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

class FaultLogTest : public ::testing::Test {
protected:
    plat::FaultLog log(size_t maxBytes = plat::FaultLog::kDefaultMaxBytes) {
        // The lambda reads `now` at each write through `this`, so the fixture must outlive the
        // log.
        return plat::FaultLog(file, maxBytes, [this] { return now; });
    }
    std::string read(const std::string& path) {
        return plat::readSmallFile(path, 1 << 20).value_or("<none>");
    }
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        // lstat reports a link's own mode, not its target's.
        lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    QTemporaryDir dir;
    std::string file = dir.filePath("pontivar.log").toStdString();
    Clock::time_point now = aDecemberEvening();
};

TEST_F(FaultLogTest, EachFaultIsALineWithTheTimeTheEventAndTheMessage) {
    plat::FaultLog faults = log();
    faults.write("tick", "vector::_M_range_check: __n (which is 61)\nis out of range");
    // 21:05:09 plus 75 seconds gives the 21:06:24 expected below.
    now += std::chrono::seconds(75);
    faults.write("click", "no such control");
    EXPECT_EQ(read(file),
              "2026-12-14 21:05:09 tick: vector::_M_range_check: __n (which is 61) is out of "
              "range\n"
              "2026-12-14 21:06:24 click: no such control\n");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(FaultLogTest, TheFileStaysWithinItsBoundKeepingTheOneBefore) {
    const size_t bound = 200;
    plat::FaultLog faults = log(bound);
    // Each line is about 42 bytes, so 40 of them overrun the 200-byte bound many times and only
    // the newest two files remain.
    for (int i = 0; i < 40; ++i) faults.write("tick", "fault number " + std::to_string(i));
    const std::string current = read(file);
    const std::string before = read(file + ".old");
    EXPECT_LE(current.size(), bound);
    EXPECT_LE(before.size(), bound);
    EXPECT_NE(current.find("fault number 39\n"), std::string::npos) << current;
    EXPECT_EQ(current.back(), '\n');
    EXPECT_EQ(before.back(), '\n');
    EXPECT_EQ(modeOf(file + ".old"), 0600u);
}

TEST_F(FaultLogTest, ALinkInItsPlaceIsReplacedNotFollowed) {
    const std::string target = dir.filePath("someone-elses.txt").toStdString();
    std::ofstream(target) << "keep me\n";
    fs::create_symlink(target, file);
    fs::create_symlink(target, file + ".old");
    // The first line alone is 68 bytes, over the 60-byte bound, so the second write moves it to
    // ".old" and both link paths get written.
    plat::FaultLog faults = log(60);
    faults.write("tick", "first fault, long enough to fill the file");
    faults.write("tick", "second fault, which starts the file anew");
    EXPECT_EQ(read(target), "keep me\n");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_FALSE(fs::is_symlink(file + ".old"));
    EXPECT_NE(read(file).find("second fault"), std::string::npos);
    EXPECT_NE(read(file + ".old").find("first fault"), std::string::npos);
}

TEST_F(FaultLogTest, ALogOpenToOthersIsMadePrivate) {
    std::ofstream(file) << "2026-12-13 10:00:00 tick: an older fault\n";
    // Others can read the file at 0644, and the next write must narrow it to 0600 without dropping
    // the older line.
    chmod(file.c_str(), 0644);
    log().write("tick", "a new fault");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_NE(read(file).find("an older fault"), std::string::npos);
}

}  // namespace
