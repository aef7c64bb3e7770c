#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kNextTopic = "Press function key F1 for the next topic.";

struct Page {
    int number;
    std::string title;
    std::string lastParagraph;
    int length;  // in characters once the build has made every line end CR LF
};

const Page kPages[] = {
    {0, "Tove rik Pontivar.",
     "There are 8 pages of help. Press function key F1 to toggle through them.", 102},
    {1, "Page 1. Introduction.", kNextTopic, 1098},
    {2, "Page 2. Rules of the game.", kNextTopic, 1330},
    {3, "Page 3. Playing the game.", kNextTopic, 1784},
    {4, "Page 4. Insurance.", kNextTopic, 1267},
    {5, "Page 5. European and American versions.", kNextTopic, 1243},
    {6, "Page 6. Function Keys.", kNextTopic, 1035},
    {7, "Page 7. Basic strategy and tips.", kNextTopic, 1193},
    {8, "Page 8. Advanced strategies: Card Counting.", "Press function key F1 for the first topic.",
     1749},
};

// Names a failing case in the test's output.
void PrintTo(const Page& page, std::ostream* out) {
    *out << "help" << page.number << ".txt";
}

std::string readPage(int number) {
    std::ifstream in(std::string(PONTIVAR_HELP_DIR) + "/help" + std::to_string(number) + ".txt",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Paragraphs without the final line end.
std::vector<std::string> paragraphs(const std::string& text) {
    std::string body = text;
    if (!body.empty() && body.back() == '\n') body.pop_back();
    return split(body, "\n\n");
}

class HelpPage : public ::testing::TestWithParam<Page> {
protected:
    void SetUp() override {
        text = readPage(GetParam().number);
        ASSERT_FALSE(text.empty()) << "help" << GetParam().number << ".txt is missing or empty";
    }
    std::string text;
};

TEST_P(HelpPage, OpensWithItsTitleAndEndsWithTheNextKeyPress) {
    EXPECT_EQ(text.substr(0, text.find('\n')), GetParam().title);
    EXPECT_EQ(paragraphs(text).back(), GetParam().lastParagraph);
}

TEST_P(HelpPage, HoldsOnlyPrintableAsciiAndLineFeeds) {
    // The build turns every LF into CR LF and stores single-byte text: a CR
    // here would double, and a TAB or anything beyond ASCII may not survive.
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c != '\n' && (byte < 0x20 || byte > 0x7E);
    });
    if (bad != text.end()) {
        ADD_FAILURE() << "character " << static_cast<int>(static_cast<unsigned char>(*bad))
                      << " at offset " << bad - text.begin();
    }
}

TEST_P(HelpPage, SeparatesParagraphsByOneEmptyLine) {
    EXPECT_EQ(text.back(), '\n') << "the last line has no line end";
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << "more than one empty line in a row";
    EXPECT_FALSE(text.ends_with("\n\n")) << "an empty line at the end";
    // A line of blanks looks like a paragraph break but is not one.
    for (const std::string& line : split(text, "\n")) {
        const bool blanks = !line.empty() && line.find_first_not_of(' ') == std::string::npos;
        EXPECT_FALSE(blanks) << "a line of only blanks";
    }
    EXPECT_GE(paragraphs(text).size(), 2u);
}

TEST_P(HelpPage, IsAboutAsLongAsItsPlace) {
    // As the build stores it: every line end CR LF, none after the last line.
    std::string stored = text;
    while (!stored.empty() && stored.back() == '\n') stored.pop_back();
    const auto lineEnds = std::count(stored.begin(), stored.end(), '\n');
    const double length = static_cast<double>(stored.size() + lineEnds);
    EXPECT_NEAR(length, GetParam().length, 0.15 * GetParam().length);
}

TEST_P(HelpPage, WritesSignsAsWords) {
    // The voice may read "+1" as "1" and "-1" as "dash 1"; "plus 1" and
    // "minus 1" cannot be misheard.
    EXPECT_EQ(text.find('+'), std::string::npos);
    for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        const bool beforeDigit =
            at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1]));
        EXPECT_FALSE(beforeDigit) << "a minus sign at offset " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Help, HelpPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return "Page" + std::to_string(info.param.number);
                         });

TEST(HelpTexts, PlayingPagePausesBeforeEachFirstChoice) {
    // Lines starting ", " make the voice pause before each choice.
    const std::vector<std::string> lines = split(readPage(3), "\n");
    for (const char* choice : {"Hit", "Stand", "Surrender", "Double", "Split"}) {
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(std::string(", ") + choice, 0) == 0;
        });
        EXPECT_TRUE(listed) << choice << " has no line of its own starting with \", \"";
    }
}

TEST(HelpTexts, FunctionKeyPageGivesEachKeyItsOwnParagraph) {
    // The help picture puts a key cap beside each paragraph that opens with
    // a key's name.
    std::vector<std::string> keys;
    for (const std::string& paragraph : paragraphs(readPage(6))) {
        if (paragraph.size() < 2 || paragraph[0] != 'F' ||
            !std::isdigit(static_cast<unsigned char>(paragraph[1])))
            continue;
        keys.push_back(paragraph.substr(0, paragraph.find_first_not_of("F0123456789")));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"F1", "F9", "F12", "F2", "F4", "F8"}));
}

}  // namespace
