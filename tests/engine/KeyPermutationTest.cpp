/*
 * Checks a block permutation driven by a key, from the sort order of the key's letters to the
 * permuted data. keyOrder sorts letter positions, inverseOrder turns that round, and apply reads
 * its input through the inverse, block by block. Some expected orders depend on how equal letters
 * happen to be sorted.
 */
#include "KeyPermutation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string permute(const std::string& key, const std::string& text)
{
    KeyPermutation<char> perm(key, std::vector<char>(text.begin(), text.end()));
    std::vector<char> out;
    perm.apply(out);
    return std::string(out.begin(), out.end());
}

} // namespace

TEST(KeyPermutation, PermutesBlocksByHandWorkedResults)
{
    struct Case {
        const char* key;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"cab", "ABCDEFGH", "CABFDEHG"}, // two full blocks, last block ordered by "ca"
        {"baa", "ABC", "CBA"},           // equal letters: the sort is not stable
        {"aaaa", "ABCD", "CDAB"},
        {"abc", "ABCDEFG", "ABCDEFG"},
        {"dcba", "ABCDEFGH", "DCBAHGFE"},
        {"dcba", "ABC", "CBA"},          // shorter than the key: ordered by "dcb"
        {"a", "ABCDE", "ABCDE"},
        {"", "ABCDE", "ABCDE"},          // an empty key leaves the data alone
        {"cab", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(permute(c.key, c.in), c.out) << "key \"" << c.key << "\" on " << c.in;
}

TEST(KeyPermutation, OrdersAndInverse)
{
    using KP = KeyPermutation<int>;
    EXPECT_EQ(KP::keyOrder("baa"), (std::vector<unsigned>{2, 1, 0}));
    EXPECT_EQ(KP::keyOrder("aaaa"), (std::vector<unsigned>{2, 3, 0, 1}));
    EXPECT_EQ(KP::inverseOrder({1, 2, 0}), (std::vector<unsigned>{2, 0, 1}));

    KP perm("cab", std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7});
    // Sorting "cab" gives {1, 2, 0}, whose inverse is {2, 0, 1}. The second block adds 3 to each
    // index, and the last two items use "ca" alone, giving {7, 6}.
    EXPECT_EQ(perm.inverse, (std::vector<uint32_t>{2, 0, 1, 5, 3, 4, 7, 6}));
}

TEST(KeyPermutation, ApplyReplacesDataSoItCanBeRepeated)
{
    KeyPermutation<bool> perm("ba", std::vector<bool>{true, false, false});
    std::vector<bool> out{true, true, true, true, true};
    perm.apply(out);
    EXPECT_EQ(out, (std::vector<bool>{false, true, false}));
    // apply also stores its result in data, so a second call permutes the permuted values.
    // Swapping a pair twice restores it.
    perm.apply(out);
    EXPECT_EQ(out, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(perm.data, out);
}
