#include "platform/qt_services.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_read.h"
#include "platform/window/canvas.h"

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

std::string QtSettingsStore::location(const std::string& app) const {
    return QFile::encodeName(settingsPath(app)).toStdString();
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

using WarningAnswer = ConfirmBox::WarningAnswer;

// Keys that are only on the way to another (Shift before Shift+F12).
bool onlyAModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// While a warning is up, the first key pressed in any window of the program
// answers it, as its text says: F12 leaves, any other key goes on. A key
// pressed while the notice is being said, before the box has the focus, is
// not lost in the game's window. Clicks outside the box are held back, and
// the game's window closed by the desktop answers as the box's would.
class WarningWatch : public QObject {
public:
    explicit WarningWatch(QMessageBox& box) : box_(box) {}
    WarningAnswer answer;

    void answerWith(WarningAnswer given) {
        if (answered()) return;
        answer = given;
        box_.done(QMessageBox::Ok);
    }
    bool answered() const { return answer.kind != WarningAnswer::Unanswered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (onlyAModifier(key->key())) return false;
                answerWith(key->key() == Qt::Key_F12
                               ? WarningAnswer{WarningAnswer::F12, shiftState(key->modifiers())}
                               : WarningAnswer{WarningAnswer::GoOn, 0});
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return !inTheBox(watched);
            case QEvent::Close:
                // The box's own close comes from its buttons as well: the
                // box's watch tells the desktop's apart.
                if (inTheBox(watched) || !isShownWindow(watched)) return false;
                answerWith({WarningAnswer::Closed, 0});
                event->ignore();
                return true;
            default:
                return false;
        }
    }

private:
    bool inTheBox(QObject* watched) const {
        if (watched == box_.windowHandle()) return true;
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && (widget == &box_ || box_.isAncestorOf(widget));
    }
    static bool isShownWindow(QObject* watched) {
        if (const auto* window = qobject_cast<QWindow*>(watched)) return window->isVisible();
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->isWindow() && widget->isVisible();
    }

    QMessageBox& box_;
};

// Tells the desktop closing the box (a second Alt+F4 lands on it) from its
// buttons and keys, which close it too: theirs is eaten by the box before
// it comes here.
// A box hidden by any means ends the wait for it.
class BoxClosedWatch : public QObject {
public:
    BoxClosedWatch(WarningWatch& watch, QEventLoop& wait) : watch_(watch), wait_(wait) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && !watch_.answered()) {
            watch_.answer = {WarningAnswer::Closed, 0};
        } else if (event->type() == QEvent::Hide) {
            wait_.quit();
        }
        return false;
    }

private:
    WarningWatch& watch_;
    QEventLoop& wait_;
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
    // Above the game's window, but not modal: a modal box would have the
    // window system drop the keys pressed in the game's window before the box
    // has the focus. The watch answers those, and holds back the rest.
    QMessageBox box(QMessageBox::Warning, QString(), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::NonModal);
    sizeText(box, textPoints_);
    WarningWatch watch(box);
    QEventLoop answered;
    BoxClosedWatch closed(watch, answered);
    box.installEventFilter(&closed);
    qApp->installEventFilter(&watch);
    HoldGate::Scope held(gate_);
    gate_.aboutToHold();
    box.show();
    box.raise();
    box.activateWindow();
    // A box ended from outside (the program closing) ends here unanswered.
    if (box.isVisible()) answered.exec();
    qApp->removeEventFilter(&watch);
    box.removeEventFilter(&closed);
    if (!watch.answered() && box.clickedButton() != nullptr)
        watch.answer.kind = WarningAnswer::GoOn;
    return watch.answer;
}

}  // namespace plat
