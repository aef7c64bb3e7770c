/*
 * Tests of the F2 strategy hint and the F4 Hi-Lo count, driven by key presses through the game
 * fixture. AdviceTest::hintFor writes a hand straight into hand 1's row and the shoe, puts the
 * dealer's up card in shoe slot 20, presses F2 and returns the last prompt spoken. The advice
 * cases check the spoken words against basic strategy and the bust-chance sentence. The count
 * cases fill the shoe's first slots and set shoePosition to the number dealt before pressing F4.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class AdviceTest : public GameTest {
protected:
    // Hand 1 holds these cards (their total and softness as the turn keeps
    // them) against the dealer's up card; F2 is pressed.
    std::string hintFor(std::vector<std::string> cards, const char* up) {
        // F2 answers only on the player's turn; NoAdviceOutsideThePlayersTurn shows it staying
        // silent while betting.
        settle(PlayerTurn);
        Blackjack& g = game();
        // The popup is hidden first because F2 on a shown popup hides it instead of advising, as
        // the popup test below checks.
        g.ctl.lstMenu2->Visible = false;
        g.table.currentHand = 1;
        HandRow& row = g.table.hands[1];
        // Cleared so that a longer hand from an earlier case leaves no cards in higher columns;
        // cardCount takes the highest non-zero column as the card count.
        row.fill(0);
        bool ace = false;
        for (size_t i = 0; i < cards.size(); ++i) {
            g.table.shoe[i + 1] = cards[i];
            // Column i+1 points at shoe slot i+1, since shoe slots start at 1.
            row[i + 1] = static_cast<int>(i) + 1;
            std::string code = cards[i];
            const char r = code[0];
            // The rank is the code's first character: 'A' counts 1, '1' (the start of "10") and
            // the court letters count 10, and a digit counts itself. For example, "10s" gives 10
            // and "7h" gives 7.
            row[0] += r == 'A' ? 1 : (r == '1' || r == 'J' || r == 'Q' || r == 'K') ? 10 : r - '0';
            ace = ace || r == 'A';
        }
        // Soft when an ace is held and the total with aces as 1 is at most 11, so one ace can
        // count 11 without busting. A and 7 give 8, which is soft.
        g.table.isSoft[1] = ace && row[0] <= 11;
        // Slot 20 lies past every hand laid here, so the up card never overwrites a player's card.
        g.table.shoe[20] = up;
        g.table.dealerHand[1] = 20;
        h->key(vk::F2);
        // The pump has taken the phrase already; Space would repeat it.
        return g.flow.lastPrompt;
    }
};

const std::string kSays = "Blackjack strategy says you should ";

// Pair hands, including any two ten-valued cards, end without the trailing ". " that the other
// totals carry. Doubling and surrender appear only on two cards: 10,4,2 against 9 hits, but 10,6
// against 9 surrenders. Totals 12 and 16 add 31 and 62 percent, 11 adds "zero", and 9 or 10 add
// nothing.
TEST_F(AdviceTest, BasicStrategyByCardsAndUpCard) {
    const struct {
        std::vector<std::string> cards;
        const char* up;
        std::string speech;
    } cases[] = {
        {{"8s", "8h"}, "10c", kSays + "split"},
        {{"Ks", "Qh"}, "6c", kSays + "stand on this total"},
        {{"9s", "9h"}, "7c", kSays + "stand on this total"},
        {{"5s", "5h"}, "Ac", kSays + "hit on this total"},
        {{"5s", "5h"}, "9c", kSays + "double on this total"},
        {{"4s", "4h"}, "5c", kSays + "split"},
        {{"4s", "4h"}, "Ac", kSays + "hit on this total"},
        {{"5s", "4h"}, "2c", kSays + "hit on this total. "},
        {{"5s", "4h"}, "7c", kSays + "hit on this total. "},
        {{"5s", "4h"}, "3c", kSays + "double on this total. "},
        {{"2s", "3h", "4d"}, "5c", kSays + "hit on this total. "},
        {{"10s", "6h"},
         "9c",
         kSays + "surrender on this total. Your chances of going bust are 62 percent. "},
        {{"10s", "4h", "2d"},
         "9c",
         kSays + "hit on this total. Your chances of going bust are 62 percent. "},
        {{"10s", "2h"},
         "4c",
         kSays + "stand on this total. Your chances of going bust are 31 percent. "},
        {{"6s", "5h"}, "8c", kSays + "double on this total. Your chances of going bust are zero. "},
        {{"6s", "5h"}, "Ac", kSays + "hit on this total. Your chances of going bust are zero. "},
        {{"4s", "6h"}, "5c", kSays + "double on this total. "},
        {{"As", "7h"}, "9c", kSays + "hit on this total. "},
        {{"As", "7h"}, "6c", kSays + "double on this total. "},
        {{"As", "7h"}, "7c", kSays + "stand on this total. "},
    };
    for (const auto& c : cases) {
        // The failure message streams cards[0] and cards[1], so every case holds at least two
        // cards.
        EXPECT_EQ(hintFor(c.cards, c.up), c.speech) << c.cards[0] << c.cards[1] << " v " << c.up;
        EXPECT_EQ(game().flow.lastPrompt, c.speech);
    }
}

TEST_F(AdviceTest, ThePopupShowsTheAdviceWithoutTheBustChanceAndAKeyHidesIt) {
    // 10 and 2 against 4: the speech carries a bust chance, but the popup shows only the advice
    // sentence.
    hintFor({"10s", "2h"}, "4c");
    const plat::Control& list = *game().ctl.lstMenu2;
    ASSERT_TRUE(list.Visible);
    EXPECT_EQ(list.items, Phrases{kSays + "stand on this total. "});
    // The popup sits 150 below the selection shape's top and is centred on the picture box to
    // within one unit.
    EXPECT_FLOAT_EQ(list.Top, game().ctl.shpSel->Top + 150);
    EXPECT_NEAR(list.Left + list.Width / 2, game().ctl.picbox->Width / 2.0, 1);
    h->key(vk::F2);
    EXPECT_FALSE(list.Visible) << "F2 again hides it";
    hintFor({"10s", "2h"}, "4c");
    h->key(vk::F4);
    EXPECT_FALSE(list.Visible) << "F4 hides it without counting";
    hintFor({"10s", "2h"}, "4c");
    h->key(vk::Left);
    EXPECT_FALSE(list.Visible) << "any other key hides it";
}

TEST_F(AdviceTest, NoAdviceOutsideThePlayersTurn) {
    settle(Betting);
    // A marker prompt, so a silent F2 can be told apart from one that spoke.
    game().flow.lastPrompt = "Place your bets";
    h->key(vk::F2);
    EXPECT_FALSE(game().ctl.lstMenu2->Visible);
    EXPECT_EQ(game().flow.lastPrompt, "Place your bets");
}

// Hi-Lo: 2 to 6 count +1, 7 to 9 count 0, tens and aces count -1. In the first case 2, 5, K, 7 and
// 3 give +1+1-1+0+1 = +2. Cards left is deckCount * 52 minus shoePosition: 52 - 5 = 47 and 104 - 2
// = 102. A single card left switches to the "There is only 1 card left" wording.
TEST_F(AdviceTest, TheHiLoCountOverTheCardsDealt) {
    const struct {
        std::vector<std::string> dealt;
        int decks;
        std::string speech;
        Phrases popup;
    } cases[] = {
        {{"2s", "5h", "Kd", "7c", "3h"},
         1,
         "The high low - card counting score - is plus 2\t, there are 47 cards left",
         {" The Hi-Lo Score is: +2   ", " Cards left: 47"}},
        {{"As", "Kh", "Qd", "7c"},
         1,
         "The high low - card counting score - is minus3\t, there are 48 cards left",
         {" The Hi-Lo Score is: -3   ", " Cards left: 48"}},
        {{"8s", "9h"},
         2,
         "The high low - card counting score - is zero\t, there are 102 cards left",
         {" The Hi-Lo Score is: 0   ", " Cards left: 102"}},
        {std::vector<std::string>(14, "4c"),
         1,
         "The high low - card counting score - is plus 10\t, there are 38 cards left",
         {" The Hi-Lo Score is: +10   ", " Cards left: 38"}},
        {std::vector<std::string>(51, "8c"),
         1,
         "The high low - card counting score - is zero\tThere is only 1 card left",
         {" The Hi-Lo Score is: 0   ", " Cards left: 1"}},
    };
    for (const auto& c : cases) {
        settle(Betting);
        game().ctl.lstMenu2->Visible = false;
        game().table.deckCount = c.decks;
        for (size_t i = 0; i < c.dealt.size(); ++i) game().table.shoe[i + 1] = c.dealt[i];
        // shoePosition is the last card dealt, so it equals the number of cards laid in.
        game().table.shoePosition = static_cast<int>(c.dealt.size());
        h->key(vk::F4);
        EXPECT_EQ(game().flow.lastPrompt, c.speech);
        EXPECT_EQ(game().ctl.lstMenu2->items, c.popup);
    }
}

TEST_F(AdviceTest, BeforeAnyShoeNothingHasBeenDealt) {
    settle(OpeningScreen);
    game().table.deckCount = 2;
    // kShoeSize marks a shoe still to be made: the count reads 0 and all 104 cards of two decks
    // are left.
    game().table.shoePosition = kShoeSize;
    h->key(vk::F4);
    // The title screen answers every key with its prompt; the count is on the popup.
    EXPECT_EQ(game().ctl.lstMenu2->items,
              (Phrases{" The Hi-Lo Score is: 0   ", " Cards left: 104"}));
}

}  // namespace
