/*
 * Tests saycard, which turns a card code into spoken words and upper-cases the caller's string in
 * place. The table covers every rank and suit and shows that an unknown character drops its words.
 */
#include <gtest/gtest.h>

#include "speech/card_words.h"

TEST(CardWords, NamesEveryRankAndSuitAndUpperCasesTheCallersCode) {
    struct Case {
        const char* code;
        const char* words;
        const char* codeAfter;
    } cases[] = {
        {"10h", "Ten of hearts ", "10H"},
        {"As", "Ace of spades ", "AS"},
        {"kd", "King of diamonds ", "KD"},
        {"AS", "Ace of spades ", "AS"},
        {"2c", "Two of clubs ", "2C"},
        {"3h", "Three of hearts ", "3H"},
        {"4d", "Four of diamonds ", "4D"},
        {"5s", "Five of spades ", "5S"},
        {"6c", "Six of clubs ", "6C"},
        {"7h", "Seven of hearts ", "7H"},
        {"8d", "Eight of diamonds ", "8D"},
        {"9s", "Nine of spades ", "9S"},
        {"Jc", "Jack of clubs ", "JC"},
        {"qh", "Queen of hearts ", "QH"},
        // Unknown characters contribute nothing; the code is still upper-cased.
        {"7x", "Seven of ", "7X"},
        {"xh", "hearts ", "XH"},
    };
    // The code is copied into a mutable string so that the in-place upper-casing can be checked
    // after the call.
    for (const Case& c : cases) {
        std::string code = c.code;
        EXPECT_EQ(saycard(code), c.words) << c.code;
        EXPECT_EQ(code, c.codeAfter) << c.code;
    }
}

TEST(CardWords, CodesTooShortGiveNothingAndStayUnchanged) {
    // Even "q" comes back lower-case, so upper-casing happens only once a code is long enough to
    // be read.
    for (const char* c : {"", "q", "Q"}) {
        std::string code = c;
        EXPECT_EQ(saycard(code), "");
        EXPECT_EQ(code, c);
    }
}
