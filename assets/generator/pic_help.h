#pragma once

// The help pages: the written text of each help text on a page the game
// shows full-screen while the voice reads the same text.

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace pic {

inline constexpr int kHelpPages = 9;
inline constexpr int kHelpWidth = 2835;
inline constexpr int kHelpHeight = 2126;

struct HelpBlock {
    enum class Kind { Text, Bullet };
    Kind kind = Kind::Text;
    QString text;
    bool opensParagraph = false;
    // "F1" to "F12" when the paragraph opens with that function key.
    QString key;
};

// What a help text shows: all but its first line (the title the voice
// speaks) and its last paragraph (the spoken way on), unless
// `keepLastParagraph`. The lines of a spoken list, those opening with ", ",
// become bullet points.
std::vector<HelpBlock> helpPageBlocks(const QString& text, bool keepLastParagraph = false);

// helpDir/helpN.txt as text; false, with `error`, when it cannot be read.
bool readHelpText(const std::string& helpDir, int page, QString& text, std::string& error);

QString helpHeading(int page);

// The page, 2835 x 2126; page 0 is the cover. False, with `error`, when the
// text does not fit the page at a size that can still be read.
bool helpPagePicture(int page, const std::vector<HelpBlock>& blocks, QImage& picture,
                     std::string& error);

}  // namespace pic
