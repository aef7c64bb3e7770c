#pragma once

// Every picture of the game but the help pages, by the name it is carried
// under, with the way it is drawn and written.

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "pic_gif_writer.h"

namespace pic {

struct PictureEntry {
    std::string name;  // "CARDS/AS", "IMAGES/TICK", "DESIGN/SPLASH" ...: folder, name
    std::function<QImage()> draw;
    GifLook look;
};

const std::vector<PictureEntry>& pictureCatalogue();

// The GIF bytes of the catalogue picture `name`; false, with `error`, for a
// name the catalogue does not hold or a picture giflib refuses.
bool renderPictureGif(const std::string& name, QByteArray& gif, std::string& error);

}  // namespace pic
