/*
 * Builds the help pages as pictures. helpPageBlocks turns a help text into text and bullet blocks,
 * readHelpText loads that text, and helpPagePicture paints the page. Each page has a green ground,
 * a heading with a shadow and a white panel. fittingTextSize searches for the largest font size at
 * which layOut fits the panel, layOut places wrapped lines, bullet dots and key caps, and
 * drawLayout paints them. Page 0 goes through drawCover instead, which centres its lines under a
 * title and adds two fans of aces. When no size from 32 to 92 fits, the page fails with an error
 * rather than shrinking further.
 */
#include "pic_help.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPen>
#include <QRegularExpression>
#include <QStringList>

#include <array>

#include "pic_cards.h"
#include "pic_keys.h"
#include "pic_paint.h"

namespace pic {

namespace {

// The game lays its key pictures over the lowest sixth of the page.
constexpr qreal kKeyBandTop = kHelpHeight * 5.0 / 6.0;
// The panel runs from the heading's bottom to 60 above the key band, so y 300 to about 1711.67, a
// height of about 1411.67, and x 110 to 2725.
constexpr qreal kHeadingBottom = 300;
const QRectF kPanel(110, kHeadingBottom, kHelpWidth - 220, kKeyBandTop - 60 - kHeadingBottom);
constexpr qreal kPadding = 70;

// Smaller than this the page, shrunk to a screen, is no longer easy to read.
constexpr int kSmallestText = 32;
// Upper bound of the size search: a short text stops at this size rather than growing to fill the
// panel.
constexpr int kLargestText = 92;

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

// One wrapped line and the point its text is drawn from, relative to the layout's top left.
struct Line {
    QString text;
    QPointF baseline;
};

// The dot drawn before a bullet's first line.
struct Bullet {
    QPointF centre;
    qreal radius;
};

// A key cap drawn beside a paragraph that opens with a function key, with that key as its legend.
struct Cap {
    QRectF box;
    QString key;
};

// Everything layOut places, in coordinates from the text box's top left; height is how far down
// the lowest line or cap reaches.
struct Layout {
    std::vector<Line> lines;
    std::vector<Bullet> bullets;
    std::vector<Cap> caps;
    qreal height = 0;
};

// Greedy word wrap: as many words on a line as fit `width`.
QStringList wrap(const QString& text, const QFontMetricsF& fm, qreal width) {
    // A word wider than `width` still gets a line of its own, because a word moves on only when
    // the line already holds something; empty or all-space text gives no lines.
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Places the blocks top to bottom within `width`. Every gap and size scales with the font height,
// so a larger font gives a taller layout, which the binary search in fittingTextSize assumes.
Layout layOut(const std::vector<HelpBlock>& blocks, const QFont& font, qreal width) {
    const QFontMetricsF fm(font);
    const qreal lineHeight = fm.height() * 1.22;
    const qreal paragraphGap = lineHeight * 0.55;
    const qreal bulletIndent = fm.height() * 1.3;
    const qreal capWidth = fm.height() * 2.7;
    // A cap is 1.9 lines tall, taller than a one-line paragraph, which is why paragraphBottom is
    // tracked.
    const qreal capHeight = lineHeight * 1.9;
    const qreal capColumn = capWidth + fm.height() * 0.7;

    Layout layout;
    qreal y = 0;
    // paragraphBottom is the lower edge of the current paragraph's cap; the next paragraph starts
    // below it even when this paragraph's text was shorter than the cap.
    qreal paragraphBottom = 0;
    // The indent is kept for every block of a paragraph that has a cap, so bullets under a
    // function key also line up beside the cap.
    qreal indent = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const HelpBlock& block = blocks[i];
        if (block.opensParagraph) {
            y = std::max(y, paragraphBottom);
            // No gap above the first paragraph, so the layout starts at 0.
            if (i > 0) y += paragraphGap;
            indent = 0;
            if (!block.key.isEmpty()) {
                // The cap's top sits 0.2 of a line above the first line's text band, so the cap
                // straddles that line.
                layout.caps.push_back(
                    {QRectF(0, y + (lineHeight - fm.height()) / 2 - lineHeight * 0.2, capWidth,
                            capHeight),
                     block.key});
                paragraphBottom = layout.caps.back().box.bottom();
                indent = capColumn;
            }
        }
        qreal left = indent;
        if (block.kind == HelpBlock::Kind::Bullet) {
            left += bulletIndent;
            // The dot sits 45% of the way into the bullet indent, centred on the first line's
            // height.
            layout.bullets.push_back(
                {QPointF(indent + bulletIndent * 0.45, y + lineHeight / 2), fm.height() * 0.13});
        }
        for (const QString& text : wrap(block.text, fm, width - left)) {
            // The baseline centres capital letters in the line: a lineHeight of 60 and a capHeight
            // of 22 give a baseline 41 below the line's top.
            layout.lines.push_back({text, QPointF(left, y + (lineHeight + fm.capHeight()) / 2)});
            y += lineHeight;
        }
    }
    // A cap can reach below the last line, so the height takes whichever is lower.
    layout.height = std::max(y, paragraphBottom);
    return layout;
}

// The largest text size at which the blocks fit the box, or 0 when even the
// smallest readable size does not.
int fittingTextSize(const std::vector<HelpBlock>& blocks, QSizeF box) {
    // low starts one below the smallest size, meaning nothing fits yet; throughout the search low
    // fits or is that sentinel, and every size above high is known not to fit.
    int low = kSmallestText - 1;
    int high = kLargestText;
    while (low < high) {
        // Rounding mid up keeps low moving when high is low + 1. From 31 and 92 the first try is
        // 62: a fit sets low to 62, otherwise high becomes 61. Only the height is tested, because
        // wrapping takes care of the width.
        const int mid = (low + high + 1) / 2;
        if (layOut(blocks, sansFont(mid), box.width()).height <= box.height())
            low = mid;
        else
            high = mid - 1;
    }
    return low >= kSmallestText ? low : 0;
}

// Draws the lines, then the dots, then the caps, all shifted by origin; save and restore keep the
// translation, pen and brush from reaching the caller.
void drawLayout(QPainter& p, const Layout& layout, const QFont& font, QPointF origin) {
    p.save();
    p.translate(origin);
    p.setFont(font);
    p.setPen(Qt::black);
    for (const Line& line : layout.lines) p.drawText(line.baseline, line.text);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const Bullet& b : layout.bullets) p.drawEllipse(b.centre, b.radius, b.radius);
    for (const Cap& cap : layout.caps) drawKeyCap(p, cap.box, greyCap(), KeyMark::Legend, cap.key);
    p.restore();
}

void drawPage(QPainter& p, int page, const QRectF& panel) {
    const QString heading = helpHeading(page);
    QFont font = sansFont(1);
    // The heading is fitted to a box 2575 by 260 at a size of at most 170. It is drawn first in
    // dark green, 5 right and 6 down, as a shadow, then in white on top.
    font.setPixelSize(fittingPixelSize(heading, font, QSizeF(kHelpWidth - 260, 260), 170));
    drawCentred(p, QRectF(0, 20, kHelpWidth, kHeadingBottom - 40).translated(5, 6), heading, font,
                QColor(0, 70, 30));
    drawCentred(p, QRectF(0, 20, kHelpWidth, kHeadingBottom - 40), heading, font, Qt::white);

    // A shadow under the panel lifts it off the page.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 92, 40));
    // The shadow is painted first, offset 14 by 16, so the white panel covers all of it except a
    // rim at the lower right.
    p.drawRoundedRect(panel.translated(14, 16), 28, 28);
    p.setPen(QPen(QColor(24, 24, 24), 9));
    p.setBrush(Qt::white);
    p.drawRoundedRect(panel, 28, 28);
}

// Four aces fanned out round `pivot`, which lies below their lower edges.
void drawAceFan(QPainter& p, QPointF pivot, qreal cardHeight) {
    // scale maps the card's own drawing size onto cardHeight, and the width follows at the same
    // ratio.
    const qreal scale = cardHeight / kCardHeight;
    static const std::array<Suit, 4> kSuits = {Suit::Spades, Suit::Hearts, Suit::Clubs,
                                               Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(pivot);
        // The cards turn -18, -6, 6 and 18 degrees about the pivot. Each card is centred on it,
        // with its lower edge a quarter of a card height above it, so the fan opens upward.
        p.rotate(-18 + i * 12);
        p.translate(-kCardWidth * scale / 2, -cardHeight * 1.25);
        p.scale(scale, scale);
        drawCardFace(p, 1, kSuits[static_cast<std::size_t>(i)]);
        p.restore();
    }
}

bool drawCover(QPainter& p, const std::vector<HelpBlock>& blocks, std::string& error) {
    // The cover's panel is only 860 tall, which leaves room below it for the ace fans.
    const QRectF panel(kPanel.left(), kPanel.top(), kPanel.width(), 860);
    drawPage(p, 0, panel);
    const QRectF inside = panel.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    const qreal titleCap = 190;
    fillText(p, QStringLiteral("Pontivar"), serifFont(20), inside.center().x(),
             inside.top() + 40 + titleCap, titleCap, inside.width(), QColor(0, 100, 44));

    // The text box starts 130 below the title's cap height and runs to the panel's inner bottom.
    const QRectF textBox(inside.left(), inside.top() + titleCap + 130, inside.width(),
                         inside.bottom() - inside.top() - titleCap - 130);
    const int size = fittingTextSize(blocks, textBox.size());
    if (size == 0) {
        error = "the cover's text does not fit its page";
        return false;
    }
    const QFont font = sansFont(size);
    const Layout layout = layOut(blocks, font, textBox.width());
    // The cover sentence is short: each line centred under the title.
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetricsF fm(font);
    // The block is centred vertically in the text box. Only the lines are drawn, each recentred by
    // its own width: the layout's x positions, bullet dots and caps are not used here.
    const qreal top = textBox.top() + (textBox.height() - layout.height) / 2;
    for (const Line& line : layout.lines) {
        p.drawText(QPointF(textBox.center().x() - fm.horizontalAdvance(line.text) / 2,
                           top + line.baseline.y()),
                   line.text);
    }
    p.restore();

    // As large as the room between the panel and the key band allows.
    const qreal cardHeight = 430;
    // The pivots sit 20 above the key band, at a fifth and at four fifths of the width; with cards
    // 430 tall, the cards' lower edges lie 127.5 above the band.
    const qreal pivotY = kKeyBandTop - 20;
    drawAceFan(p, QPointF(kHelpWidth * 0.2, pivotY), cardHeight);
    drawAceFan(p, QPointF(kHelpWidth * 0.8, pivotY), cardHeight);
    return true;
}

}  // namespace

std::vector<HelpBlock> helpPageBlocks(const QString& text, bool keepLastParagraph) {
    // Carriage returns are dropped so that CRLF files split the same way, and the first line, the
    // spoken title, is removed.
    QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (!lines.isEmpty()) lines.removeFirst();

    std::vector<QStringList> paragraphs;
    bool inParagraph = false;
    for (const QString& line : lines) {
        // Any run of whitespace-only lines ends a paragraph, so repeated blank lines make no empty
        // paragraph.
        if (isBlank(line)) {
            inParagraph = false;
            continue;
        }
        if (!inParagraph) paragraphs.emplace_back();
        paragraphs.back() << line;
        inParagraph = true;
    }
    if (!paragraphs.empty() && !keepLastParagraph) paragraphs.pop_back();

    // F10 to F12 are tried before F1 to F9, and the word boundary stops "F1" from matching the
    // start of "F10".
    static const QRegularExpression functionKey(QStringLiteral("^(F(?:1[0-2]|[1-9]))\\b"));
    std::vector<HelpBlock> blocks;
    for (const QStringList& paragraph : paragraphs) {
        // `first` marks where this paragraph's blocks begin; a block opens the paragraph only when
        // it is the first one pushed since then.
        const std::size_t first = blocks.size();
        for (const QString& raw : paragraph) {
            const QString line = raw.trimmed();
            if (line.startsWith(QStringLiteral(", "))) {
                // A trimmed line starting with ", " becomes a bullet: "  , stand," gives "stand"
                // once the trailing comma is chopped below.
                blocks.push_back(
                    {HelpBlock::Kind::Bullet, line.mid(2).trimmed(), blocks.size() == first, {}});
                continue;
            }
            // A text line goes on with the block before it; after a bullet,
            // only when it is indented as that bullet's second line.
            const bool continues =
                blocks.size() > first && (blocks.back().kind == HelpBlock::Kind::Text ||
                                          (!raw.isEmpty() && raw.front().isSpace()));
            if (continues) {
                // Merged lines are joined with a single space, because each line was trimmed.
                blocks.back().text += QLatin1Char(' ') + line;
            } else {
                blocks.push_back({HelpBlock::Kind::Text, line, blocks.size() == first, {}});
            }
        }
        for (std::size_t i = first; i < blocks.size(); ++i) {
            QString& item = blocks[i].text;
            // The comma that makes the voice pause after an item is no use to
            // the eye.
            if (blocks[i].kind == HelpBlock::Kind::Bullet &&
                (item.endsWith(QLatin1Char(',')) || item.endsWith(QLatin1Char(';')))) {
                item.chop(1);
            }
        }
        // Each paragraph holds a non-blank line and its first line always pushes a block, so
        // blocks[first] exists. Only an opening text block gets a key: "F9 deals" gives the key
        // "F9", and the text keeps "F9".
        HelpBlock& opening = blocks[first];
        const QRegularExpressionMatch m = functionKey.match(opening.text);
        if (opening.kind == HelpBlock::Kind::Text && m.hasMatch()) opening.key = m.captured(1);
    }
    return blocks;
}

bool readHelpText(const std::string& helpDir, int page, QString& text, std::string& error) {
    // Page 3 reads helpDir/help3.txt, decoded as UTF-8.
    const QString path = QString::fromStdString(helpDir) + QStringLiteral("/help%1.txt").arg(page);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read the help text " + path.toStdString() + ": " +
                file.errorString().toStdString();
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

QString helpHeading(int page) {
    static const std::array<const char*, kHelpPages> kHeadings = {"Help",
                                                                  "1. Introduction",
                                                                  "2. Rules of the game",
                                                                  "3. Playing the game",
                                                                  "4. Insurance",
                                                                  "5. European / American",
                                                                  "6. Function keys",
                                                                  "7. Basic strategy and tips",
                                                                  "8. Card Counting"};
    // Pages outside 0 to 8 get an empty heading.
    return page >= 0 && page < kHelpPages ? QString::fromLatin1(kHeadings[page]) : QString();
}

bool helpPagePicture(int page, const std::vector<HelpBlock>& blocks, QImage& picture,
                     std::string& error) {
    picture = newPicture(kHelpWidth, kHelpHeight, QColor::fromRgb(kGreen));
    Painter p(&picture);
    if (page == 0) {
        // The cover's error is prefixed with the page so the caller can tell which page failed.
        if (!drawCover(p, blocks, error)) {
            error = "help page 0: " + error;
            return false;
        }
        return true;
    }
    drawPage(p, page, kPanel);
    // Insets of 70 at the sides and 56 at the top and bottom leave about 2475 by 1299.67 for the
    // text.
    const QRectF inside = kPanel.adjusted(kPadding, kPadding * 0.8, -kPadding, -kPadding * 0.8);
    const int size = fittingTextSize(blocks, inside.size());
    if (size == 0) {
        error = "help page " + std::to_string(page) +
                ": the text is too long to fit the page at a readable size";
        return false;
    }
    const QFont font = sansFont(size);
    drawLayout(p, layOut(blocks, font, inside.width()), font, inside.topLeft());
    return true;
}

}  // namespace pic
