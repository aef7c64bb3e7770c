/*
 * Checks the table of 151 resource files and what start-up does with them in the player's folder.
 * Each file must be written byte for byte from the resource that LoadResData returns, and stale
 * files or links left by an earlier start must be replaced. A start that cannot write throws
 * StartupError and removes the files it wrote, while the player's other files stay. Resource
 * lookups ignore case and refuse names that are empty or climb out with "../".
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "flow/resource_files.h"
#include "harness/harness.h"
#include "platform/files/resources.h"
#include "player_folder.h"

namespace {

namespace fs = std::filesystem;

// The lock file is left out, so the set holds only resource files and the player's own files.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename() != "pontivar.lock") names.insert(e.path().filename().string());
    }
    return names;
}

TEST(ResourceFiles, The151FilesInTheirOrder) {
    const auto& files = resourceFiles();
    ASSERT_EQ(files.size(), 151u);
    auto name = [&](size_t i) { return files[i].name + files[i].extension; };
    // Cards rank by rank, spades, hearts, clubs, diamonds; then the rest by family.
    const std::pair<size_t, const char*> expected[] = {
        {0, "As.gif"},       {1, "Ah.gif"},        {3, "Ad.gif"},        {36, "10s.gif"},
        {51, "Kd.gif"},      {52, "cardback.gif"}, {55, "draw.gif"},     {56, "1.gif"},
        {60, "opt1a.gif"},   {61, "opt1b.gif"},    {69, "opt5b.gif"},    {70, "f1-0.gif"},
        {71, "f1-1.gif"},    {78, "f0-0.gif"},     {90, "fNP-0.gif"},    {93, "fEH-1.gif"},
        {94, "hard-4.gif"},  {111, "hard-21.gif"}, {112, "soft-11.gif"}, {121, "soft-20.gif"},
        {122, "bj.gif"},     {123, "help0.gif"},   {131, "help8.gif"},   {132, "card.wav"},
        {133, "1-1.wav"},    {136, "1-4.wav"},     {148, "4-4.wav"},     {149, "limit.wav"},
        {150, "ripple.wav"},
    };
    // The cards come first, 13 ranks of 4 suits each, so index = rank × 4 + suit. For example, 10s
    // is rank 9, suit 0, which gives 36, and Kd is 12 × 4 + 3 = 51.
    for (const auto& [index, file] : expected) EXPECT_EQ(name(index), file) << index;
    std::set<std::string> unique;
    for (size_t i = 0; i < files.size(); ++i) unique.insert(name(i));
    // 151 distinct names among 151 entries means no two entries share a name.
    EXPECT_EQ(unique.size(), 151u);
}

TEST(ResourceFiles, StartUpWritesEachFileByteForByteAsItsResource) {
    harness::Harness h;
    h.start();
    std::set<std::string> expected;
    for (const ResourceFile& f : resourceFiles()) {
        expected.insert(f.name + f.extension);
        // Resources are looked up by type and name, without the extension.
        std::optional<std::string> bytes = plat::LoadResData(f.type, f.name);
        ASSERT_TRUE(bytes.has_value()) << f.name;
        // Requiring more than 40 bytes makes an empty or near-empty resource fail here.
        EXPECT_GT(bytes->size(), 40u) << f.name;
        EXPECT_EQ(readFile(h.folder() + f.name + f.extension), *bytes) << f.name;
    }
    // Nothing but the resource files is left in the folder.
    EXPECT_EQ(filesIn(h.folder()), expected);
    // The decision pictures are on their buttons, normal and highlighted.
    EXPECT_EQ(h.form->ctl.imgOption(0).Picture, h.folder() + "opt1a.gif");
    // Each decision has a normal and a highlighted picture, so ten buttons hold opt1a through
    // opt5b.
    EXPECT_EQ(h.form->ctl.imgOption(9).Picture, h.folder() + "opt5b.gif");
}

TEST(ResourceFiles, ResourcesAreFoundWhateverTheCase) {
    auto a = plat::LoadResData("images", "fNP-0");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(plat::LoadResData("IMAGES", "fnp-0"), a);
    EXPECT_EQ(plat::LoadResData("Cards", "10h"), plat::LoadResData("CARDS", "10H"));
    EXPECT_FALSE(plat::LoadResData("images", "nothing").has_value());
    EXPECT_FALSE(plat::LoadResData("images", "../TEXT/HELP0").has_value());
    EXPECT_FALSE(plat::LoadResData("images", "").has_value());
}

TEST(ResourceFiles, WhatAnEarlierStartLeftIsReplacedWhole) {
    harness::Harness h;
    fs::path folder = h.folder();
    // A longer stale file, and a link planted where a file goes.
    std::ofstream(folder / "As.gif", std::ios::binary) << std::string(500000, 'x');
    std::ofstream(folder / "elsewhere.txt") << "keep me";
    // card.wav is a link to elsewhere.txt. Start-up must replace the link itself, not write
    // through it, so elsewhere.txt keeps its text.
    fs::create_symlink(folder / "elsewhere.txt", folder / "card.wav");
    h.start();
    EXPECT_EQ(readFile(folder / "As.gif"), plat::LoadResData("cards", "AS").value());
    EXPECT_FALSE(fs::is_symlink(folder / "card.wav"));
    EXPECT_EQ(readFile(folder / "card.wav"), plat::LoadResData("effects", "card").value());
    EXPECT_EQ(readFile(folder / "elsewhere.txt"), "keep me");
}

TEST(ResourceFiles, AFolderThatCannotBeWrittenStopsStartUpWithAClearMessage) {
    // Root ignores permission bits, so a folder set to 0500 would not stop its writes. A non-empty
    // directory under a file's name is used instead.
    if (geteuid() == 0) {
        // Root writes anywhere; a file where a folder entry should be a file
        // that cannot be replaced stands in for the read-only folder.
        harness::Harness h;
        fs::create_directory(fs::path(h.folder()) / "As.gif");
        // With a file inside, the directory cannot be removed and replaced by a file.
        fs::create_directory(fs::path(h.folder()) / "As.gif" / "inside");
        try {
            h.start();
            FAIL() << "start-up went on";
        } catch (const StartupError& e) {
            EXPECT_NE(std::string(e.what()).find("As.gif"), std::string::npos) << e.what();
        }
        return;
    }
    harness::Harness h;
    // 0500 allows reading and entering but not writing. 0700 is restored so the harness can clear
    // the folder afterwards.
    chmod(h.folder().c_str(), 0500);
    EXPECT_THROW(h.start(), StartupError);
    chmod(h.folder().c_str(), 0700);
}

// A start that cannot go on (a full disk, a folder in the way) takes away
// what it wrote, and nothing else: the player's saved files stay.
TEST(ResourceFiles, AStartThatCannotGoOnLeavesNoneOfItsFilesBehind) {
    harness::Harness h;
    const fs::path folder = h.folder();
    const auto& files = resourceFiles();
    // Files before index 100 are written first, so the failed start has files of its own to take
    // away.
    const size_t failing = 100;
    const fs::path blocked = folder / (files[failing].name + files[failing].extension);
    fs::create_directories(blocked / "inside");
    // A player's file with CR LF line ends, which must survive unchanged.
    std::ofstream(folder / "tovrikblackjackgame.tmp") << "146\r\n";
    std::ofstream(folder / "notes.txt") << "mine";
    EXPECT_THROW(h.start(), StartupError);
    // Only the blocking directory and the player's two files remain, so the hundred resource files
    // written before the failure were removed.
    EXPECT_EQ(filesIn(h.folder()), (std::set<std::string>{blocked.filename().string(),
                                                          "tovrikblackjackgame.tmp", "notes.txt"}));
    EXPECT_TRUE(fs::exists(blocked / "inside"));
    EXPECT_EQ(readFile(folder / "tovrikblackjackgame.tmp"), "146\r\n");
}

}  // namespace
