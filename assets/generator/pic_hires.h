#pragma once

// High-resolution twins of the pictures that the table shows larger than
// their files on big screens: the card faces and back, the result marks, the
// seat badges, the decision buttons and the key pictures. They are embedded
// as HIRES/<NAME>.png beside the pictures of the same name, never written to
// the player's folder; the window draws from them instead of stretching the
// small file.

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace pic {

struct HighResolutionPicture {
    std::string name;  // the picture's own name: "AS", "CARDBACK", "TICK", "CL-0" ...
    qreal scale;       // times the picture's own width and height
    std::function<QImage()> draw;
};

const std::vector<HighResolutionPicture>& highResolutionPictures();

// Draws the twin and writes it as outDir/HIRES/<name>.png; false, with
// `error`, when it cannot be written.
bool writeHighResolutionPicture(const std::string& outDir, const HighResolutionPicture& picture,
                                std::string& error);

}  // namespace pic
