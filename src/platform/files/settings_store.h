#pragma once

#include <string>

namespace plat {

// The per-user settings store, keyed by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string GetSetting(const std::string& app, const std::string& section,
                                   const std::string& key, const std::string& fallback) = 0;
    // Where the application's settings are kept: for the log and the eye.
    virtual std::string location(const std::string& app) const = 0;
    // False when the value could not be stored.
    virtual bool SaveSetting(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& value) = 0;
};

}  // namespace plat
