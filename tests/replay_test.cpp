/*
 * Runs the replay program through a shell, with its cache and config folders pointed into a
 * temporary folder of the test's own. Standard output comes back through a pipe and standard error
 * through a file, and the exit status is checked with them. Every script in the scripts folder
 * must print exactly its transcript. Bad script lines and bad arguments must end with status 2.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// status stays -1 when popen fails or when the program ends other than by exiting, such as by a
// signal.
struct ReplayRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the replay program with its own private cache and config folders.
class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        // The random seed and the fixture's address together give each test object a folder of its
        // own.
        home = fs::temp_directory_path() /
               ("pontivar-replay-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(home);
    }
    ~ReplayTest() override { fs::remove_all(home); }

    ReplayRun replay(const std::string& args) {
        // Paths are wrapped in single quotes, but args is pasted as it is, so callers quote their
        // own paths (writeScript returns its path quoted). Standard error goes to a file because
        // popen reads only standard output.
        std::string command = "XDG_CACHE_HOME='" + (home / "cache").string() +
                              "' XDG_CONFIG_HOME='" + (home / "config").string() + "' '" +
                              PONTIVAR_REPLAY + "' " + args + " 2>'" + (home / "stderr").string() +
                              "'";
        ReplayRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        // pclose gives a wait status, and WEXITSTATUS is only meaningful when WIFEXITED holds.
        int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.err = readFile(home / "stderr");
        return run;
    }

    std::string writeScript(const std::string& text) {
        fs::path p = home / "script.txt";
        // The temporary stream is closed at the end of this statement, so the script is on disk
        // before replay reads it.
        std::ofstream(p) << text;
        return "'" + p.string() + "'";
    }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path home;
};

TEST_F(ReplayTest, ScriptsReplayToTheirTranscripts) {
    const fs::path dir = PONTIVAR_SCRIPTS;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".script") continue;
        fs::path expected = entry.path();
        expected.replace_extension(".transcript");
        ReplayRun run = replay("'" + entry.path().string() + "'");
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.err;
        EXPECT_EQ(run.out, readFile(expected)) << entry.path();
        ++checked;
        // Cache and config are cleared between scripts, so each script starts as on a fresh
        // install.
        fs::remove_all(home / "cache");
        fs::remove_all(home / "config");
    }
    // Fails when the folder holds no .script file at all, so an empty or wrong folder cannot pass.
    EXPECT_GT(checked, 0);
}

TEST_F(ReplayTest, BadScriptLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* line;
    } cases[] = {{"key Hyper+F1"}, {"key F13"}, {"tick many"}, {"click lblNothing(2)"},
                 {"answer Maybe"}, {"dance"},   {"wait 5"},    {"layout now"}};
    for (const Case& c : cases) {
        ReplayRun run = replay(writeScript(std::string("# first\n\ntick 1\n") + c.line + "\n"));
        EXPECT_EQ(run.status, 2) << c.line << "\n" << run.err;
        EXPECT_NE(run.err.find(std::string("line 4: ")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    }
}

TEST_F(ReplayTest, UsageErrors) {
    EXPECT_EQ(replay("").status, 2);
    // A malformed screen size, then a script path that does not exist.
    EXPECT_EQ(replay("--screen 12 x").status, 2);
    EXPECT_EQ(replay("'" + (home / "missing").string() + "'").status, 2);
}

TEST_F(ReplayTest, TheScreenSizeCanBeChosen) {
    ReplayRun run = replay("--screen 1024x768 " + writeScript("tick 2\nwait\n"));
    EXPECT_EQ(run.status, 0) << run.out;
    // rfind from position 0 returns 0 only when the output begins with the greeting.
    EXPECT_EQ(run.out.rfind("say: Pontivar, from Tovrik Software.", 0), 0u) << run.out;
}

}  // namespace
