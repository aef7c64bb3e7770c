#include "platform/qt_services.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>

namespace plat {

namespace {

constexpr int kDotsPerMeterAt96Dpi = 3780;
constexpr float kTwipsPerPixel = 15;

const QImage& device96() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
        i.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
        return i;
    }();
    return image;
}

}  // namespace

TextSize QtTextMeasurer::measure(const std::string& text, const std::string& fontName,
                                 float fontSize, bool bold) const {
    QFont font(QString::fromStdString(fontName));
    font.setPointSizeF(fontSize > 0 ? fontSize : 1);
    font.setBold(bold);
    QFontMetricsF fm(font, &device96());
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace('\r', '\n');
    const QStringList lines = all.split('\n');
    qreal width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    return {static_cast<float>(width) * kTwipsPerPixel,
            static_cast<float>(fm.height() * lines.size()) * kTwipsPerPixel};
}

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section,
                                        const std::string& key, const std::string& fallback) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(app));
    QVariant v = s.value(QString::fromStdString(section + "/" + key));
    if (!v.isValid()) return fallback;
    return v.toString().toStdString();
}

bool QtSettingsStore::SaveSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(app));
    s.setValue(QString::fromStdString(section + "/" + key), QString::fromStdString(value));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool QtConfirmBox::ask(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    return box.exec() == QMessageBox::Ok;
}

void QtConfirmBox::notify(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString(), QString::fromStdString(text), QMessageBox::Ok);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    box.exec();
}

SingleInstance::SingleInstance(const std::string& folder)
    : lock_(std::make_unique<QLockFile>(QString::fromStdString(folder + "pontivar.lock"))) {
    lock_->setStaleLockTime(0);
    locked_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace plat
