#pragma once

#include <cstdint>
#include <string>

#include <QCache>
#include <QImage>
#include <QRect>
#include <QString>

namespace plat {

// Pictures as the table shows them: read from their file once, stretched to
// the box they are drawn in, and kept up to a limit, least recently used first
// out, so that a paint is a copy. A file is read again only when the game has
// loaded it again since it changed (or its picture was let go for room); the
// disk is never asked anything while painting.
class PictureCache {
public:
    PictureCache(qsizetype sourceKilobytes, qsizetype stretchedKilobytes)
        : sources_(sourceKilobytes), stretched_(stretchedKilobytes) {}

    // The picture of `path` stretched to `box` (on a device with `pixelRatio`
    // device pixels to one), as read from the file written at `fileTime` or
    // later (0: as read at any time); null when the file cannot be read as a
    // picture.
    QImage at(const std::string& path, std::int64_t fileTime, const QRect& box,
              qreal pixelRatio = 1);

    // How much may be kept of pictures as shown (as for a larger screen).
    void setShownLimit(qsizetype kilobytes) { stretched_.setMaxCost(kilobytes); }

private:
    struct Entry {
        std::int64_t fileTime;
        QImage image;
    };
    QImage source(const QString& file, std::int64_t fileTime);

    QCache<QString, Entry> sources_;    // as read, by file
    QCache<QString, Entry> stretched_;  // as drawn, by file and box
};

}  // namespace plat
