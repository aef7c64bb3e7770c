#include "platform/process/single_instance.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace {

using State = plat::SingleInstance::State;

class SingleInstanceTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString() + "/"; }
    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, OneCopyAtATime) {
    {
        plat::SingleInstance first(folder());
        EXPECT_EQ(first.state(), State::Held) << first.error();
        EXPECT_FALSE(first.PrevInstance());
        plat::SingleInstance second(folder());
        EXPECT_EQ(second.state(), State::HeldByAnother);
        EXPECT_TRUE(second.PrevInstance());
    }
    // The first copy has ended: the next one is the one.
    plat::SingleInstance next(folder());
    EXPECT_EQ(next.state(), State::Held) << next.error();
}

TEST_F(SingleInstanceTest, ALockFileLeftBehindIsNoSignOfAnotherCopy) {
    // A copy that was killed, a crash while the file was written, or the lock
    // file of an older version: only a copy that runs holds the lock.
    for (const char* content : {"", "12345\n", "2147483647\npontivar\nsomehost\n", "\x01\x02"}) {
        SCOPED_TRACE(content);
        std::ofstream(folder() + "pontivar.lock") << content;
        plat::SingleInstance copy(folder());
        EXPECT_EQ(copy.state(), State::Held) << copy.error();
    }
}

TEST_F(SingleInstanceTest, AFolderThatTakesNoFileFailsWithTheReason) {
    std::ofstream(folder() + "plain") << "a file, not a folder";
    struct Case {
        std::string folder;
        const char* reason;
    } cases[] = {
        {folder() + "missing/", "No such file or directory"},
        {folder() + "plain/", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        plat::SingleInstance copy(c.folder);
        EXPECT_EQ(copy.state(), State::Failed);
        EXPECT_FALSE(copy.PrevInstance());
        EXPECT_NE(copy.error().find(c.folder + "pontivar.lock"), std::string::npos) << copy.error();
        EXPECT_NE(copy.error().find(c.reason), std::string::npos) << copy.error();
    }
}

}  // namespace
