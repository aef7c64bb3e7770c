#pragma once

#include <string>

namespace plat {

// Size of a text in twips.
struct TextSize {
    float width = 0;
    float height = 0;
};

// Measures text as the screen will draw it, so that labels that fit their
// caption and layouts that centre text agree with what is painted.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Lines end at CR LF, LF or a lone CR; the width is
    // the widest line, the height one font height per line.
    virtual TextSize measure(const std::string& text, const std::string& fontName, float fontSize,
                             bool bold) const = 0;
};

}  // namespace plat
