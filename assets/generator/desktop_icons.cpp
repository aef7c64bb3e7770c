/*
 * Checks that the fonts are installed, then, for each size in pic::kDesktopIconSizes, paints the
 * icon and encodes it as PNG into memory before writing it with pic::writeFile. The first failure
 * ends the run, and sizes already written stay on disk.
 */
#include "desktop_icons.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <system_error>

#include "pic_desktop_icon.h"
#include "pic_gif_writer.h"
#include "pic_paint.h"

bool writeDesktopIcons(const std::string& iconDir, const std::string& name, std::string& error) {
    if (!pic::fontsInstalled(error)) return false;
    for (int size : pic::kDesktopIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(iconDir) / "hicolor" / (side + "x" + side) / "apps";
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, and a folder that already
        // exists is no error.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
        QByteArray png;
        // Encoding goes into memory, so only a fully encoded image reaches writeFile.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Straight alpha, as a PNG holds it.
        const QImage icon = pic::desktopIconPicture(size).convertToFormat(QImage::Format_ARGB32);
        if (!icon.save(&buffer, "PNG")) {
            error = "cannot encode the " + side + " pixel icon as PNG";
            return false;
        }
        if (!pic::writeFile((folder / (name + ".png")).string(), png, error)) return false;
    }
    return true;
}
