#include "platform/qt_services.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/canvas.h"
#include "platform/file_read.h"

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
            static_cast<float>(fm.height()) * static_cast<float>(lines.size()) * kTwipsPerPixel};
}

namespace {

// Where QSettings keeps an application's user settings on Linux, named here
// so that the file can be looked at before QSettings opens it.
QString settingsPath(const std::string& app) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           QString::fromStdString(app) + ".conf";
}

// QSettings reads its file as soon as it is made: a pipe or a device there
// would hold the game before its window ever showed.
bool regularOrMissing(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// Whatever is in the place of a file about to be written gives way to it, a
// folder excepted.
bool makeWayForFile(const QString& path) {
    if (regularOrMissing(path)) return true;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    return unlink(name.constData()) == 0 || errno == ENOENT;
}

}  // namespace

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section,
                                        const std::string& key, const std::string& fallback) {
    const QString path = settingsPath(app);
    if (!regularOrMissing(path)) return fallback;
    QSettings s(path, QSettings::IniFormat);
    QVariant v = s.value(QString::fromStdString(section + "/" + key));
    if (!v.isValid()) return fallback;
    return v.toString().toStdString();
}

bool QtSettingsStore::SaveSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& value) {
    const QString path = settingsPath(app);
    // QSettings writes under a lock file of its own beside the file.
    if (!makeWayForFile(path) || !makeWayForFile(path + ".lock")) return false;
    QSettings s(path, QSettings::IniFormat);
    const QString name = QString::fromStdString(section + "/" + key);
    const QString text = QString::fromStdString(value);
    // The game keeps its settings at every round: a value already stored
    // costs no write and no flush.
    if (s.status() == QSettings::NoError && s.value(name).toString() == text) return true;
    s.setValue(name, text);
    s.sync();
    if (s.status() != QSettings::NoError) return false;
    // The file is flushed before it replaces the old one; the folder's entry
    // must reach the disk too, or a power cut may bring the old file back.
    syncFolderOf(QFile::encodeName(path).toStdString());
    return true;
}

namespace {

// Text, buttons and so the box itself as large as the game asks: the size is
// in pixels, so that it matches the table whatever resolution the screen claims.
void sizeText(QMessageBox& box, float points) {
    if (points <= 0) return;
    QFont font = box.font();
    font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)));
    box.setFont(font);
}

// Learns how a warning box was closed: F12, and the desktop closing the box
// itself, are the answers that mean leaving.
class WarningWatch : public QObject {
public:
    ConfirmBox::WarningAnswer answer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        using Answer = ConfirmBox::WarningAnswer;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F12) {
                answer = {Answer::F12, shiftState(key->modifiers())};
                if (auto* box = qobject_cast<QMessageBox*>(watched)) box->done(QMessageBox::Ok);
                return true;
            }
        } else if (event->type() == QEvent::Close) {
            // Its buttons and keys hide the box; only the desktop closes it.
            answer.kind = Answer::Closed;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool QtConfirmBox::ask(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    sizeText(box, textPoints_);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    return box.exec() == QMessageBox::Ok;
}

void QtConfirmBox::notify(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString(), QString::fromStdString(text), QMessageBox::Ok);
    sizeText(box, textPoints_);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    box.exec();
}

ConfirmBox::WarningAnswer QtConfirmBox::warn(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString(), QString::fromStdString(text), QMessageBox::Ok);
    sizeText(box, textPoints_);
    // Keys the focused button does not take reach the box itself.
    WarningWatch watch;
    box.installEventFilter(&watch);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    box.exec();
    box.removeEventFilter(&watch);
    // A box ended from outside (the program closing) was not answered.
    if (watch.answer.kind == WarningAnswer::Unanswered && box.clickedButton() != nullptr) {
        watch.answer.kind = WarningAnswer::GoOn;
    }
    return watch.answer;
}

}  // namespace plat
