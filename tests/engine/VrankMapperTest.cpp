/*
 * Checks a mapper that rearranges slices in place: position i receives the input slice numbered
 * map[i], and -1 asks for silence. Slices may repeat or drop out, but their number stays the same.
 */
#include "VrankMapper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Slice = std::vector<double>;
using Mapper = VrankGridMapper<Slice>;

// Slice k holds k + 1 samples, each of value k, unless lengths are given.
std::vector<Slice> numberedSlices(size_t n)
{
    std::vector<Slice> s;
    for (size_t k = 0; k < n; ++k)
        s.emplace_back(k + 1, static_cast<double>(k));
    return s;
}

} // namespace

TEST(VrankGridMapper, ArrangesByIndex)
{
    const struct { std::vector<int> map; std::vector<int> want; } cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 3}},
        {{3, 2, 1, 0}, {3, 2, 1, 0}},
        {{3, 3, 3, 3}, {3, 3, 3, 3}},
        {{1, 0, 1, 2, 7, 9}, {1, 0, 1, 2}}, // positions past the slices are ignored
    };
    for (const auto& c : cases) {
        auto slices = numberedSlices(4);
        const auto input = slices;
        Mapper(c.map).map(slices);
        ASSERT_EQ(slices.size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(slices[i], input[c.want[i]]) << "position " << i;
    }
}

TEST(VrankGridMapper, SilentSlicesAreAsLongAsTheFirstRoundedUpToEven)
{
    std::vector<Slice> slices = {Slice(2049, 5.0), Slice(3000, 6.0), Slice(10, 7.0)};
    Mapper({-1, 1, -1}).map(slices);
    ASSERT_EQ(slices.size(), 3u);
    // The first slice's 2049 samples round up to 2050. That length also applies at position 2,
    // although the slice replaced there had only 10.
    EXPECT_EQ(slices[0], Slice(2050, 0.0));
    EXPECT_EQ(slices[1], Slice(3000, 6.0));
    EXPECT_EQ(slices[2], Slice(2050, 0.0));

    std::vector<Slice> even = {Slice(2048, 1.0), Slice(4, 1.0)};
    Mapper({-1, -1}).map(even);
    EXPECT_EQ(even[0].size(), 2048u);
    EXPECT_EQ(even[1].size(), 2048u);
}

TEST(VrankGridMapper, BadMapThrowsAndLeavesSlicesUntouched)
{
    // With three slices the valid entries are -1 to 2, and a map needs at least three. The first
    // two maps go wrong only at their last entry, so a mapper that had already moved slices before
    // noticing would be caught.
    const std::vector<std::vector<int>> bad = {{0, 1, 5}, {0, 1, 3}, {0, -2, 1}, {0, 1}, {}};
    for (const auto& map : bad) {
        auto slices = numberedSlices(3);
        const auto before = slices;
        EXPECT_THROW(Mapper(map).map(slices), std::out_of_range);
        EXPECT_EQ(slices, before);
    }
}
