#include "platform/window/picture_cache.h"

#include <QPainter>

#include "platform/files/file_read.h"
#include "platform/files/resources.h"

namespace plat {

namespace {

qsizetype kilobytes(const QImage& image) {
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

// Stretched exactly as the painter stretches a picture drawn straight into
// `box` on the window: the smooth filter's sample points depend on where the
// box lies, so the picture is drawn at that very place (on an image as large
// as the box's bottom right corner, of which only the box is ever touched)
// and cut out.
QImage stretched(const QImage& source, const QRect& box, qreal pixelRatio) {
    const QSize corner = (QSizeF(box.right() + 1, box.bottom() + 1) * pixelRatio).toSize();
    QImage canvas(corner, source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
    if (canvas.isNull()) return {};
    canvas.setDevicePixelRatio(pixelRatio);
    {
        QPainter p(&canvas);
        p.setClipRect(box);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(box, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(box, source);
    }
    const QRect pixels((QPointF(box.topLeft()) * pixelRatio).toPoint(),
                       (QSizeF(box.size()) * pixelRatio).toSize());
    QImage out = canvas.copy(pixels);
    out.setDevicePixelRatio(pixelRatio);
    return out;
}

// A picture shown larger than its file is drawn from its embedded larger twin,
// averaged down to the box, rather than stretched up blurred; null when it is
// not shown larger or has no twin.
QImage fromTwin(const std::string& path, QSize file, const QRect& box, qreal pixelRatio) {
    const QSize shown = (QSizeF(box.size()) * pixelRatio).toSize();
    if (shown.width() <= file.width() && shown.height() <= file.height()) return {};
    const std::string twin = highResolutionPicture(path);
    if (twin.empty()) return {};
    const QImage large(QString::fromStdString(twin));
    if (large.isNull()) return {};
    // Premultiplied first: averaging down is ten times faster so.
    QImage out = large.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(pixelRatio);
    return out;
}

// The picture in `file`. One on disk goes through our own reader, so that a
// pipe or a device in a picture's place cannot hold the painting for ever.
QImage readPicture(const QString& file) {
    if (file.startsWith(':')) return QImage(file);  // embedded in the program
    constexpr size_t kLargestPictureBytes = 64 << 20;
    const std::optional<std::string> bytes =
        readSmallFile(file.toStdString(), kLargestPictureBytes);
    if (!bytes) return {};
    return QImage::fromData(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

}  // namespace

QImage PictureCache::source(const QString& file, std::int64_t fileTime) {
    if (Entry* hit = sources_.object(file); hit != nullptr && hit->fileTime >= fileTime) {
        return hit->image;
    }
    // An unreadable file is kept too (as a null picture), so that it is not
    // tried again on every paint.
    QImage image = readPicture(file);
    if (!image.isNull()) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    // A picture larger than the whole cache is used from this copy only.
    sources_.insert(file, new Entry{fileTime, image}, kilobytes(image));
    return image;
}

QImage PictureCache::at(const std::string& path, std::int64_t fileTime, const QRect& box,
                        qreal pixelRatio) {
    if (path.empty() || box.isEmpty()) return {};
    const QString file = QString::fromStdString(path);
    const QString key = QStringLiteral("%1|%2,%3,%4x%5@%6")
                            .arg(file)
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(pixelRatio);
    if (Entry* hit = stretched_.object(key); hit != nullptr && hit->fileTime >= fileTime) {
        return hit->image;
    }
    const QImage read = source(file, fileTime);
    QImage image;
    if (!read.isNull()) {
        image = fromTwin(path, read.size(), box, pixelRatio);
        if (image.isNull()) image = stretched(read, box, pixelRatio);
    }
    stretched_.insert(key, new Entry{fileTime, image}, kilobytes(image));
    return image;
}

}  // namespace plat
