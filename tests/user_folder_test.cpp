/*
 * Checks where plat::GetUserFolder puts the game's cache folder and how it guards it. Each test
 * points XDG_CACHE_HOME (and in one case HOME) somewhere under a scratch root, then looks at the
 * returned path, the error text and the permission bits left on disk. A success returns the
 * "pontivar" folder with a trailing slash; a refusal returns an empty string and fills the error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/user_folder.h"

namespace {

namespace fs = std::filesystem;

// Points XDG_CACHE_HOME somewhere for the length of a test.
class UserFolderTest : public ::testing::Test {
protected:
    UserFolderTest() {
        // The process id keeps test processes running side by side from sharing a root.
        root = fs::temp_directory_path() / ("pontivar-folder-" + std::to_string(getpid()));
        // Clears anything left under the same name by an earlier run.
        fs::remove_all(root);
        fs::create_directories(root);
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old != nullptr) saved = old;
        hadOld = old != nullptr;
    }
    ~UserFolderTest() override {
        if (hadOld) {
            setenv("XDG_CACHE_HOME", saved.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        fs::remove_all(root);
    }
    static mode_t modeOf(const fs::path& p) {
        // lstat rather than stat, so a link reports its own mode and not its target's; only the
        // permission bits are kept.
        struct stat st {};
        lstat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    fs::path root;
    std::string saved;
    bool hadOld = false;
};

TEST_F(UserFolderTest, MakesAPrivateFolderWithMissingParents) {
    fs::path cache = root / "a" / "b";
    // The trailing slash in the variable must not turn up doubled in the result.
    setenv("XDG_CACHE_HOME", (cache.string() + "/").c_str(), 1);
    std::string error;
    std::string folder = plat::GetUserFolder(error);
    EXPECT_EQ(folder, (cache / "pontivar").string() + "/") << error;
    EXPECT_EQ(modeOf(cache / "pontivar"), 0700u);
    // Missing parents are made private too, not just the last folder.
    EXPECT_EQ(modeOf(root / "a"), 0700u);
}

TEST_F(UserFolderTest, AnExistingFolderOpenToOthersIsMadePrivate) {
    setenv("XDG_CACHE_HOME", root.c_str(), 1);
    fs::create_directory(root / "pontivar");
    chmod((root / "pontivar").c_str(), 0777);
    std::string error;
    EXPECT_FALSE(plat::GetUserFolder(error).empty()) << error;
    EXPECT_EQ(modeOf(root / "pontivar"), 0700u);
}

TEST_F(UserFolderTest, RefusesALinkOrAFileInItsPlace) {
    setenv("XDG_CACHE_HOME", root.c_str(), 1);
    fs::create_directory(root / "elsewhere");
    fs::create_directory_symlink(root / "elsewhere", root / "pontivar");
    std::string error;
    EXPECT_EQ(plat::GetUserFolder(error), "");
    EXPECT_FALSE(error.empty());

    fs::remove(root / "pontivar");
    { std::ofstream(root / "pontivar") << "x"; }
    error.clear();
    EXPECT_EQ(plat::GetUserFolder(error), "");
    EXPECT_FALSE(error.empty());
}

TEST_F(UserFolderTest, ARelativeCacheHomeFallsBackToHome) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CACHE_HOME", "relative/path", 1);
    std::string error;
    std::string folder = plat::GetUserFolder(error);
    EXPECT_EQ(folder, (root / ".cache" / "pontivar").string() + "/") << error;
    if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
