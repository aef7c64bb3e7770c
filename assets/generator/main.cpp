// Makes every picture, sound and help text the game carries, from nothing but
// this code and the help texts, so that each byte can be rebuilt and reviewed.
//
// usage: pontivar-assets OUTDIR HELPDIR
// Writes the files under OUTDIR and OUTDIR/assets.qrc listing them.
//
// usage: pontivar-assets --icons ICONDIR NAME
// Writes the desktop's icons, which are installed beside the program, under
// ICONDIR/hicolor as NAME.png.
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "desktop_icons.h"
#include "help_texts.h"
#include "pictures.h"
#include "sounds.h"

namespace fs = std::filesystem;

namespace {

// Every file under the folders the game embeds, in a stable order.
std::vector<std::string> listFiles(const fs::path& outDir) {
    std::vector<std::string> files;
    for (const char* type : {"CARDS", "IMAGES", "EFFECTS", "TEXT", "DESIGN", "HIRES"}) {
        fs::path dir = outDir / type;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files.push_back(std::string(type) + "/" + entry.path().filename().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool writeQrc(const fs::path& outDir, std::string& error) {
    std::ostringstream qrc;
    qrc << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const std::string& f : listFiles(outDir)) {
        // Resources are looked up by type and name alone, without extension.
        std::string alias = f.substr(0, f.find('.', f.find('/')));
        qrc << "  <file alias=\"" << alias << "\">" << (outDir / f).string() << "</file>\n";
    }
    qrc << "</qresource>\n</RCC>\n";
    std::ofstream out(outDir / "assets.qrc", std::ios::binary | std::ios::trunc);
    out << qrc.str();
    if (!out) {
        error = "cannot write " + (outDir / "assets.qrc").string();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
    if (argc != 3 && !icons) {
        std::cerr << "usage: pontivar-assets OUTDIR HELPDIR\n"
                     "       pontivar-assets --icons ICONDIR NAME\n";
        return 2;
    }
    // Fonts are drawn the same way everywhere, without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::string error;
    if (icons) {
        if (!writeDesktopIcons(argv[2], argv[3], error)) {
            std::cerr << "pontivar-assets: " << error << "\n";
            return 1;
        }
        return 0;
    }

    const fs::path outDir = argv[1];
    const std::string helpDir = argv[2];
    std::error_code ec;
    for (const char* type : {"CARDS", "IMAGES", "EFFECTS", "TEXT", "DESIGN", "HIRES"}) {
        fs::create_directories(outDir / type, ec);
    }

    if (!writeHelpTexts(outDir.string(), helpDir, error) ||
        !writePictures(outDir.string(), helpDir, error) || !writeSounds(outDir.string(), error) ||
        !writeQrc(outDir, error)) {
        std::cerr << "pontivar-assets: " << error << "\n";
        return 1;
    }
    return 0;
}
