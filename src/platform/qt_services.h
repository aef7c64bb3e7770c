#pragma once

#include <string>

#include "platform/files/settings_store.h"
#include "platform/window/confirm_box.h"
#include "platform/window/hold_gate.h"
#include "platform/window/text_measurer.h"

namespace plat {

// Text measured with Qt's font metrics at 96 dots per inch (15 twips a pixel),
// the resolution the game's layouts are drawn for. Needs a QGuiApplication.
class QtTextMeasurer : public TextMeasurer {
public:
    TextSize measure(const std::string& text, const std::string& fontName, float fontSize,
                     bool bold) const override;
};

// QSettings under $XDG_CONFIG_HOME, one file per application name. What is
// not a regular file in the file's place (a pipe, a device) is never read,
// and gives way to the file when a setting is saved.
class QtSettingsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& fallback) override;
    std::string location(const std::string& app) const override;
    bool SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
};

// The OK/Cancel question as a modal message box.
class QtConfirmBox : public ConfirmBox {
public:
    explicit QtConfirmBox(HoldGate& gate) : gate_(gate) {}
    bool ask(const std::string& text) override;
    void notify(const std::string& text) override;
    WarningAnswer warn(const std::string& text) override;
    void setTextSize(float points) override { textPoints_ = points; }

private:
    HoldGate& gate_;
    float textPoints_ = 0;
};

}  // namespace plat
