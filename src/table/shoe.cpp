/*
 * Builds and deals the shoe. shuffleShoe stacks one shuffledDeck once per deck, cuts the stack
 * into packets sized by packetSizes, riffles each with ripple, joins them and cuts at cutPoint;
 * between these steps the cards travel as TAB-led text split apart by pieces. takeCard hands out
 * slot positions one by one and lays a fresh shuffled deck after the used cards when the shoe runs
 * dry, tracking that extension with reserveEnd and reshuffleDue. rank and holdsItsDecks read card
 * codes, whose first character gives the value.
 */
#include "table/shoe.h"

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "platform/rounding.h"

namespace {

// The pieces of a TAB-led text after its empty leading one.
std::vector<std::string> pieces(const std::string& c) {
    std::vector<std::string> out;
    // Text before the first TAB is dropped, so "\tAs\t10h" gives "As" and "10h", and text with no
    // TAB gives nothing.
    if (c.empty()) return out;
    size_t start = c.find('\t');
    while (start != std::string::npos) {
        size_t next = c.find('\t', start + 1);
        out.push_back(
            c.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
    }
    return out;
}

int draw(plat::RandomSource& random, int n) {
    // For Rnd() in [0, 1) this is 0 to n - 1.
    return static_cast<int>(std::floor(random.Rnd() * n));
}

}  // namespace

int rank(std::string& x) {
    if (x.empty()) return 0;
    for (char& ch : x) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const char f = x.front();
    int value = 0;
    if (f >= '1' && f <= '9') value = f - '0';
    // The ten is the only code starting with "1", so "10h" is 10; "qs" becomes "QS" and is 10.
    if (f == '1') value = 10;
    if (f == 'A') value = 1;
    if (f == 'J' || f == 'Q' || f == 'K') value = 10;
    return value;
}

namespace {

// The 52 cards of a deck in their building order: spades, clubs, diamonds,
// hearts, each from ace to king. Slot 0 is unused.
std::vector<std::string> orderedDeck() {
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    static const char* const kSuits[] = {"s", "c", "d", "h"};
    std::vector<std::string> deck(53);
    for (int k = 1; k <= 52; ++k) {
        // k runs suit by suit: k 1 is "As", 13 is "Ks", 14 is "Ac".
        deck[static_cast<size_t>(k)] = std::string(kRanks[(k - 1) % 13]) + kSuits[(k - 1) / 13];
    }
    return deck;
}

std::string lowerCase(std::string code) {
    for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return code;
}

}  // namespace

std::vector<std::string> shuffledDeck(plat::RandomSource& random) {
    std::vector<std::string> pool = orderedDeck();
    std::vector<std::string> order(53);
    for (int i = 1; i <= 52; ++i) {
        const int n = 53 - i;
        // Picks one of the n cards still in slots 1 to n, then moves slot n's card into the picked
        // slot so the untaken cards stay in slots 1 to n - 1.
        const int j = draw(random, n) + 1;
        order[static_cast<size_t>(i)] = pool[static_cast<size_t>(j)];
        pool[static_cast<size_t>(j)] = pool[static_cast<size_t>(n)];
    }
    return order;
}

std::vector<long> packetSizes(int n, plat::RandomSource& random) {
    std::vector<long> sizes;
    long start = 1;
    for (int p = 1; p <= 6; ++p) {
        // For n = 312 each packet is 52 - 5 plus up to 10, so 47 to 57 after rounding.
        long size = plat::CInt(n / 6.0 - 5 + 10 * random.Rnd());
        if (p == 6) size = n - start + 1;
        sizes.push_back(size);
        start += size;
    }
    return sizes;
}

long cutPoint(int n, plat::RandomSource& random) {
    // Whole percents 70 to 89 of n: for n = 312 at 70 percent, 218.4 rounds to 218.
    return plat::CInt((std::floor(20 * random.Rnd()) + 70) * n / 100.0);
}

std::string ripple(const std::string& c, plat::RandomSource& random) {
    const std::vector<std::string> cards = pieces(c);
    const int n = static_cast<int>(cards.size());
    if (n == 0) return "";
    // With 5 cards h is 2: the left half is card 1 alone and the right half cards 2 to 5; with 1
    // card the left half is empty.
    const int h = std::max(n / 2, 1);
    // Left half: cards 1 to h - 1; right half: cards h to n (1-based).
    int left = 1;
    int right = h;
    std::string result;
    for (int pick = 0; pick < n; ++pick) {
        int side = draw(random, 2);
        // Once a half is used up every pick comes from the other half.
        if (left > h - 1) side = 1;
        if (right > n) side = 0;
        const int card = side == 0 ? left++ : right++;
        result += '\t';
        result += cards[static_cast<size_t>(card - 1)];
    }
    return result;
}

void shuffleShoe(TableState& table, plat::RandomSource& random) {
    table.dealerHand.fill(0);
    for (int h = 1; h <= 4; ++h) {
        table.hands[h].fill(0);
        table.splitFirstHalf[h].fill(0);
        table.splitSecondHalf[h].fill(0);
    }

    const std::vector<std::string> order = shuffledDeck(random);

    const int N = table.deckCount * 52;
    // The stack is long enough for packets that claim more slots than the
    // shoe holds; those slots are empty and drop out when restacked.
    std::vector<std::string> stack(static_cast<size_t>(N) + 1 + 6 * 64);
    // Every deck of the shoe starts in the same shuffled order; only the riffles and the cut mix
    // them.
    for (int d = 1; d <= table.deckCount; ++d) {
        for (int i = 1; i <= 52; ++i)
            stack[static_cast<size_t>((d - 1) * 52 + i)] = order[static_cast<size_t>(i)];
    }

    std::vector<std::string> packets(7);
    long start = 1;
    const std::vector<long> sizes = packetSizes(N, random);
    for (int p = 1; p <= 6; ++p) {
        std::string& packet = packets[static_cast<size_t>(p)];
        for (long slot = start; slot <= start + sizes[static_cast<size_t>(p) - 1] - 1; ++slot) {
            packet += '\t';
            packet += stack[static_cast<size_t>(slot)];
        }
        start += sizes[static_cast<size_t>(p) - 1];
    }

    for (int p = 1; p <= 6; ++p) {
        for (int r = 0; r < 8; ++r)
            packets[static_cast<size_t>(p)] = ripple(packets[static_cast<size_t>(p)], random);
    }

    std::vector<std::string> restacked(1);
    for (int p = 1; p <= 6; ++p) {
        for (const std::string& card : pieces(packets[static_cast<size_t>(p)])) {
            // Empty codes come from packet slots past the shoe's cards and are dropped.
            if (!card.empty()) restacked.push_back(card);
        }
    }

    const long c = cutPoint(N, random);
    // The cards below the cut go on top: with N 312 and c 218, slots 1 to 94 get restacked cards
    // 219 to 312, and slots 95 to 312 get cards 1 to 218.
    for (long i = 1; i <= N - c; ++i)
        table.shoe[static_cast<size_t>(i)] = restacked[static_cast<size_t>(c + i)];
    for (long i = 1; i <= c; ++i)
        table.shoe[static_cast<size_t>(N - c + i)] = restacked[static_cast<size_t>(i)];

    // Position 0 means no card dealt yet; reserveEnd 0 means no fresh deck laid in.
    table.shoePosition = 0;
    table.reshuffleDue = false;
    table.reserveEnd = 0;
}

bool holdsItsDecks(const TableState& table) {
    if (table.deckCount < 1 || table.deckCount > 6) return false;
    std::map<std::string, int> count;
    for (int i = 1; i <= table.deckCount * 52; ++i)
        ++count[lowerCase(table.shoe[static_cast<size_t>(i)])];
    // Each of the 52 cards as often as there are decks leaves no room for
    // anything else in the shoe's slots.
    const std::vector<std::string> deck = orderedDeck();
    for (int k = 1; k <= 52; ++k) {
        const auto found = count.find(lowerCase(deck[static_cast<size_t>(k)]));
        if (found == count.end() || found->second != table.deckCount) return false;
    }
    return true;
}

TakenCard takeCard(TableState& table, plat::RandomSource& random) {
    TakenCard taken;
    const int n = table.deckCount * 52;
    // While a fresh deck laid in at slot 1 waits, dry means that deck is used up; otherwise both
    // the shoe and any deck laid after it must be used up.
    const bool dry = table.reshuffleDue ? table.shoePosition >= table.reserveEnd
                                        : table.shoePosition >= std::max(n, table.reserveEnd);
    if (dry) {
        taken.freshDeck = true;
        const std::vector<std::string> deck = shuffledDeck(random);
        int first = table.shoePosition + 1;
        // The fresh deck normally follows the last card dealt: with one deck, after position 52 it
        // fills slots 53 to 104 when those fit within kShoeSize, the position becomes 53 and
        // reserveEnd 104.
        if (first + 51 > kShoeSize) {
            // No room after the shoe: the first slots held earlier rounds'
            // cards, none of them on the table any more.
            first = 1;
            table.reshuffleDue = true;
        }
        for (int i = 0; i < 52; ++i) {
            table.shoe[static_cast<size_t>(first + i)] = deck[static_cast<size_t>(i) + 1];
        }
        // One short of the deck's first slot, so the increment below deals that slot.
        table.shoePosition = first - 1;
        table.reserveEnd = first + 51;
    }
    table.shoePosition += 1;
    taken.position = table.shoePosition;
    return taken;
}
