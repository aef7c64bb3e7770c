#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/hilo_count.h"

namespace {

// A table whose shoe starts with these cards, dealt up to the position; the
// slots after it hold kings that must not count.
TableState dealt(const std::vector<std::string>& cards, int position, int decks = 1) {
    TableState table;
    table.deckCount = decks;
    for (int i = 1; i <= kShoeSize; ++i) table.shoe[i] = "Kh";
    for (size_t i = 0; i < cards.size(); ++i) table.shoe[static_cast<int>(i) + 1] = cards[i];
    table.shoePosition = position;
    return table;
}

TEST(HiLoCount, CountsTheCardsDealtAndTheCardsLeft) {
    const struct {
        const char* name;
        std::vector<std::string> cards;
        int position;
        int decks;
        int score;
        int left;
    } cases[] = {
        {"2 to 6 up, tens and aces down", {"2s", "5h", "Kd", "7c", "3h"}, 5, 1, 2, 47},
        {"an ace and court cards", {"As", "kh", "Qd", "7c"}, 4, 1, -3, 48},
        {"sevens to nines count nothing", {"7s", "8h", "9d"}, 3, 2, 0, 101},
        {"only the dealt part of the shoe", {"4s", "4h", "4d"}, 2, 1, 2, 50},
        {"nothing dealt yet", {}, 0, 3, 0, 156},
        {"fourteen low cards stop at plus 10", std::vector<std::string>(14, "6c"), 14, 1, 10, 38},
        {"twelve tens stop at minus 10", std::vector<std::string>(12, "10c"), 12, 1, -10, 40},
        {"one card left", std::vector<std::string>(51, "8c"), 51, 1, 0, 1},
        {"a fresh deck laid in past the shoe leaves none", std::vector<std::string>(60, "8c"), 60,
         1, 0, 0},
    };
    for (const auto& c : cases) {
        const TableState table = dealt(c.cards, c.position, c.decks);
        const HiLoCount count = hiLoCount(table);
        EXPECT_EQ(count.score, c.score) << c.name;
        EXPECT_EQ(count.cardsLeft, c.left) << c.name;
    }
}

TEST(HiLoCount, BeforeTheFirstShoeNothingHasBeenDealt) {
    // The position holds the mark of a shoe to remake; the slots hold nothing.
    TableState table;
    table.deckCount = 2;
    EXPECT_EQ(table.shoePosition, kShoeSize);
    HiLoCount count = hiLoCount(table);
    EXPECT_EQ(count.score, 0);
    EXPECT_EQ(count.cardsLeft, 104);

    // Six decks fill the shoe: there the mark is a shoe dealt to its end.
    table = dealt(std::vector<std::string>(kShoeSize, "2d"), kShoeSize, 6);
    count = hiLoCount(table);
    EXPECT_EQ(count.score, 10);
    EXPECT_EQ(count.cardsLeft, 0);
}

TEST(HiLoCount, LeavesTheShoeAsItWas) {
    const TableState table = dealt({"as", "10h", "qd"}, 3);
    EXPECT_EQ(hiLoCount(table).score, -3);
    EXPECT_EQ(table.shoe[1], "as");
    EXPECT_EQ(table.shoe[3], "qd");
}

}  // namespace
