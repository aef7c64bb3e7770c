#pragma once

#include <map>
#include <optional>
#include <string>

namespace soak {

// What a start of the game reads from outside: the saved game and the
// preferences in the player's folder, and the voice settings. A session of
// the soak is replayed from exactly these.
struct StartFiles {
    std::optional<std::string> savedGame;
    std::optional<std::string> preferences;
    // As the harness's settings in memory hold them: "Tovrik/R58/Voice".
    std::map<std::string, std::string> settings;
};

StartFiles readStartFiles(const std::string& userFolder,
                          const std::map<std::string, std::string>& settings);

// Lays the files out under `home` as the replay runner finds them when
// XDG_CACHE_HOME is home/cache and XDG_CONFIG_HOME is home/config.
bool writeStartFiles(const StartFiles& files, const std::string& home, std::string& error);

// The files laid out under `home`, read back.
StartFiles readStartHome(const std::string& home);

// Puts the two files into the player's folder (removing those not given).
bool restoreStartFiles(const StartFiles& files, const std::string& userFolder, std::string& error);

// The whole of a small file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace soak
