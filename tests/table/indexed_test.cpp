#include <gtest/gtest.h>

#include <stdexcept>

#include "table/indexed.h"
#include "table/table_state.h"

namespace {

// The seats count from 1; a slip to 0 or past the dealer is a fault that
// must not land in the next array.
TEST(Indexed, CountsFromOneAndRefusesAnythingOutside) {
    BySeat<int> chips{10, 20, 30, 40};
    EXPECT_EQ(chips[1], 10);
    EXPECT_EQ(chips[4], 40);
    EXPECT_THROW(chips[0], std::out_of_range);
    EXPECT_THROW(chips[5], std::out_of_range);
    EXPECT_THROW(chips[-1], std::out_of_range);
    EXPECT_THROW(chips[static_cast<size_t>(-1)], std::out_of_range) << "a wrapped size_t";

    TableState t;
    t.isSoft[kDealer] = true;
    EXPECT_TRUE(t.isSoft[5]);
    EXPECT_THROW(t.insured[kDealer], std::out_of_range) << "the dealer takes no insurance";
    t.tally[2][3] = 7;
    EXPECT_THROW(t.tally[2][0], std::out_of_range);
}

}  // namespace
