/*
 * Moves what a start of the game reads between three places: the player's folder, a replay folder
 * laid out as XDG cache and config homes, and memory as StartFiles. readStartFiles captures what a
 * session starts from and writeStartFiles lays it out for the replay runner. readStartHome reads
 * that layout back, and restoreStartFiles puts the two files into a player's folder again. A file
 * held as nothing is removed rather than written, so a missing file comes back as missing and not
 * as an empty one.
 */
#include "soak/session_files.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/saved_files.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

// The replay runner's folder under XDG_CACHE_HOME, and where QSettings keeps
// an application's settings under XDG_CONFIG_HOME.
std::string cacheFolder(const std::string& home) {
    // File names are appended straight onto this path, so it ends in a slash.
    return home + "/cache/pontivar/";
}

std::string configFile(const std::string& home, const std::string& app) {
    return home + "/config/" + app + ".conf";
}

// Makes the file at path match bytes: written when present, deleted when absent. A failed
// deletion, such as of a file that was never there, is not reported, so only a failed write
// returns false.
bool putOrRemove(const std::optional<std::string>& bytes, const std::string& path,
                 std::string& error) {
    if (bytes) return writeWholeFile(path, *bytes, error);
    std::error_code ec;
    fs::remove(path, ec);
    return true;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Nothing means the file could not be opened. An existing empty file gives an empty string,
    // and whatWasLeft relies on that to tell emptied files from missing ones.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    // Checked after close, so the failure of the open, the write or the final flush all land here.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

StartFiles readStartFiles(const std::string& userFolder,
                          const std::map<std::string, std::string>& settings) {
    StartFiles files;
    files.savedGame = readWholeFile(userFolder + kSavedGameFile);
    files.preferences = readWholeFile(userFolder + kPreferencesFile);
    files.settings = settings;
    return files;
}

bool writeStartFiles(const StartFiles& files, const std::string& home, std::string& error) {
    std::error_code ec;
    const std::string cache = cacheFolder(home);
    fs::create_directories(cache, ec);
    fs::create_directories(home + "/config", ec);
    if (ec) {
        error = "cannot make " + home + ": " + ec.message();
        return false;
    }
    // The game refuses a folder that others may read.
    fs::permissions(cache, fs::perms::owner_all, ec);
    if (!putOrRemove(files.savedGame, cache + kSavedGameFile, error) ||
        !putOrRemove(files.preferences, cache + kPreferencesFile, error)) {
        return false;
    }
    // Each settings key is split at its first slash into the application, which names the .conf
    // file, and the rest. For example, "Tovrik/R58/Voice" goes to Tovrik.conf as key "R58/Voice",
    // which QSettings stores as Voice in section [R58]. Keys with no slash have no file and are
    // dropped.
    std::map<std::string, std::map<std::string, std::string>> byApp;
    for (const auto& [key, value] : files.settings) {
        const size_t slash = key.find('/');
        if (slash == std::string::npos) continue;
        byApp[key.substr(0, slash)][key.substr(slash + 1)] = value;
    }
    for (const auto& [app, values] : byApp) {
        const std::string path = configFile(home, app);
        // QSettings merges into an existing file, so the old one is deleted first; otherwise keys
        // from an earlier layout would survive.
        fs::remove(path, ec);
        QSettings conf(QString::fromStdString(path), QSettings::IniFormat);
        for (const auto& [key, value] : values) {
            conf.setValue(QString::fromStdString(key), QString::fromStdString(value));
        }
        // sync writes the file now, so that status reports a failed write before this returns.
        conf.sync();
        if (conf.status() != QSettings::NoError) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

StartFiles readStartHome(const std::string& home) {
    StartFiles files;
    const std::string cache = cacheFolder(home);
    files.savedGame = readWholeFile(cache + kSavedGameFile);
    files.preferences = readWholeFile(cache + kPreferencesFile);
    std::error_code ec;
    // A missing config folder sets ec and yields no entries, leaving settings empty. Every .conf
    // file is read back under its stem, which undoes the split made by writeStartFiles.
    for (const auto& entry : fs::directory_iterator(home + "/config", ec)) {
        if (entry.path().extension() != ".conf") continue;
        const std::string app = entry.path().stem().string();
        QSettings conf(QString::fromStdString(entry.path().string()), QSettings::IniFormat);
        for (const QString& key : conf.allKeys()) {
            files.settings[app + "/" + key.toStdString()] =
                conf.value(key).toString().toStdString();
        }
    }
    return files;
}

bool restoreStartFiles(const StartFiles& files, const std::string& userFolder, std::string& error) {
    return putOrRemove(files.savedGame, userFolder + kSavedGameFile, error) &&
           putOrRemove(files.preferences, userFolder + kPreferencesFile, error);
}

}  // namespace soak
