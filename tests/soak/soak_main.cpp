// pontivar-soak: plays the whole game with seeded random keys, clicks and box
// answers, game after game, and checks it after every step. A failing seed
// leaves the replay of its failing session behind.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "soak/soak_run.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only under AddressSanitizer with its interface header present. It enables the death callback
// below, which names the session folder when the sanitizer ends the process.
#define PONTIVAR_SOAK_DEATH_NOTE 1
#endif

namespace {

// Exit status 2 tells bad arguments apart from a failing seed, which gives 1.
int usage() {
    std::cerr << "usage: pontivar-soak [--seconds N] [--steps N] [--seed S ...] [--out DIR]\n"
                 "       pontivar-soak --check FOLDER\n";
    return 2;
}

// The first character must be a digit. That refuses text that strtoull would otherwise take, such
// as "-3", " 5" or "+5". All of the text must be consumed, so "12x" is refused.
bool wholeNumber(const char* text, unsigned long long& value) {
    char* end = nullptr;
    if (text == nullptr || *text < '0' || *text > '9') return false;
    value = std::strtoull(text, &end, 10);
    return *end == '\0';
}

#ifdef PONTIVAR_SOAK_DEATH_NOTE
// Where the seed being played writes its session, for the note a sanitizer
// leaves when it ends the process.
std::string& sessionFolder() {
    // Static storage, because the sanitizer calls the death callback with no arguments and it must
    // still find the folder.
    static std::string folder;
    return folder;
}

// Runs as the sanitizer ends the process. The seed's folder then still holds the script written up
// to the line that led there.
void deathNote() {
    std::fprintf(stderr,
                 "pontivar-soak: the session that led here is in %s; its replay.sh plays it\n",
                 sessionFolder().c_str());
}
#endif

// Exits 0 when the replayed folder shows no fault, and 1 with the script line after which one
// showed.
int check(const std::string& folder) {
    const soak::CheckResult r = soak::checkFolder(folder);
    if (r.fault.empty()) {
        std::cout << folder << ": no fault\n";
        return 0;
    }
    std::cout << folder << ": line " << r.line << ": " << r.fault << "\n";
    return 1;
}

}  // namespace

// Runs every seed for a share of the time budget, prints one line per seed, and exits 1 if any
// seed failed.
int main(int argc, char** argv) {
    double seconds = 60;
    long steps = 0;
    std::vector<unsigned long long> seeds;
    std::string out = "soak-failures";
    std::string checkFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long long n = 0;
        // A zero count falls through to usage, so "--steps 0" is refused rather than read as no
        // limit.
        if (a == "--seconds" && i + 1 < argc && wholeNumber(argv[i + 1], n) && n > 0) {
            seconds = static_cast<double>(n);
            ++i;
        } else if (a == "--steps" && i + 1 < argc && wholeNumber(argv[i + 1], n) && n > 0) {
            steps = static_cast<long>(n);
            ++i;
        } else if (a == "--seed" && i + 1 < argc && wholeNumber(argv[i + 1], n)) {
            // One or more seeds after it.
            while (i + 1 < argc && wholeNumber(argv[i + 1], n)) {
                seeds.push_back(n);
                ++i;
            }
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--check" && i + 1 < argc) {
            checkFolder = argv[++i];
        } else {
            return usage();
        }
    }

    // Fonts are measured as on screen, without needing one.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    // --check wins over the other options, which are parsed but not used.
    if (!checkFolder.empty()) return check(checkFolder);

    // With no seed given, one random seed is played. It is printed in the result line, so a
    // failure can be played again with --seed.
    if (seeds.empty()) seeds.push_back(std::random_device{}());
    std::error_code ec;
    // The replay runner is looked for beside this program. Where /proc/self/exe cannot be
    // resolved, the bare name is used and left to the PATH lookup that replay.sh does.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::string replay =
        ec ? std::string("pontivar-replay") : (self.parent_path() / "pontivar-replay").string();
    // Made absolute so that the folders printed and written into the notes point to the same place
    // from any working directory.
    out = std::filesystem::absolute(out).string();

#ifdef PONTIVAR_SOAK_DEATH_NOTE
    __sanitizer_set_death_callback(deathNote);
#endif

    int failed = 0;
    for (unsigned long long seed : seeds) {
        soak::RunOptions options;
        options.seed = seed;
        // The time is shared out evenly: 60 seconds over 3 seeds gives 20 each. The step limit is
        // not shared, and each seed may take up to maxSteps.
        options.seconds = seconds / static_cast<double>(seeds.size());
        options.maxSteps = steps;
        options.outDir = out;
        options.replayProgram = replay;
#ifdef PONTIVAR_SOAK_DEATH_NOTE
        // Set before the seed plays, so a sanitizer that ends the process partway names this
        // seed's folder.
        sessionFolder() = out + "/seed-" + std::to_string(seed);
#endif
        const soak::RunResult r = soak::runSeed(options);
        const soak::Stats& s = r.stats;
        std::cout << "seed " << seed << ": " << r.steps << " steps, " << r.sessions << " sessions, "
                  << s.rounds << " rounds, " << s.games << " new games, the longest "
                  << s.longestGame << " rounds: " << (r.failed ? "FAILED" : "passed") << "\n";
        if (r.failed) {
            ++failed;
            std::cout << "  " << r.failure << "\n"
                      << "  the failing session is in " << r.folder
                      << " (see failure.txt; replay.sh plays it; pontivar-soak --check " << r.folder
                      << " checks it)\n"
                      << "  played again from its files, "
                      << (r.reproduced ? "the same fault showed" : "it did not show the same fault")
                      << "\n";
        }
        std::cout.flush();
    }
    std::error_code ignored;
    // Removing a folder that is not empty fails, and the error is ignored. The output folder
    // therefore stays only when some seed left its failing session in it.
    std::filesystem::remove(out, ignored);  // only when empty
    return failed == 0 ? 0 : 1;
}
