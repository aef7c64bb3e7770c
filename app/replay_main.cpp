// pontivar-replay: plays a script of keys and clicks against the real game,
// with a voice, sounds, box and clock that only write down what they are
// given, and prints what the player would have heard.
#include <QGuiApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "harness/harness.h"
#include "harness/replay_script.h"
#include "platform/files/user_folder.h"
#include "platform/qt_services.h"

namespace {

int usage() {
    std::cerr << "usage: pontivar-replay [--screen WxH] SCRIPT\n";
    return 2;
}

// The number must fill each side of the 'x'. "800x600" parses, but "800x600px" fails the height
// check: used is 3 of its 5 characters. Any exception from stoi, such as a value out of range or
// no digits, also counts as failure.
bool parseScreen(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(s.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(s.substr(x + 1), &used);
        if (used != s.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    // Both bounds are inclusive: each side from 320 or 240 up to 16384.
    return w >= 320 && h >= 240 && w <= 16384 && h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    harness::Options options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A "--screen" given last has no value. It then falls through to the final else and ends
        // with usage.
        if (a == "--screen" && i + 1 < argc) {
            if (!parseScreen(argv[++i], options.screenWidth, options.screenHeight)) return usage();
        } else if (scriptPath.empty() && !a.empty() && a[0] != '-') {
            scriptPath = a;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();
    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "pontivar-replay: cannot read " << scriptPath << "\n";
        return 2;
    }

    // Fonts are measured as on screen, without needing one.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Made only after the variable is set, since the application reads it as it is constructed.
    QGuiApplication app(argc, argv);

    std::string folderError;
    options.userFolder = plat::GetUserFolder(folderError);
    // An empty folder means failure, and folderError says why. Status 1 tells a setup failure
    // apart from usage's 2.
    if (options.userFolder.empty()) {
        std::cerr << "pontivar-replay: " << folderError << "\n";
        return 1;
    }
    // Declared before the harness, so the store outlives the Harness that is given its address.
    plat::QtSettingsStore settings;
    options.settings = &settings;

    harness::Harness h(options);
    // Each transcript event is printed as one line on standard output as soon as it happens.
    h.transcript.onEvent = [](const harness::Transcript::Event& e) {
        std::cout << harness::formatEvent(e) << '\n';
    };
    try {
        h.start();
    } catch (const StartupError& e) {
        std::cerr << "pontivar-replay: " << e.what() << "\n";
        return 1;
    }
    // The script runner's result is the program's status. Output is flushed before the harness,
    // store and application are destroyed on return.
    int status = harness::runScript(script, std::cout, std::cerr, h);
    std::cout.flush();
    return status;
}
