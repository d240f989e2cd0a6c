/*
 * Checks, without a window, how a list of names is read from '#'-separated text and written back.
 * Reading splits the text into pieces and then appends the defaults missing among them; writing
 * puts a hash after each item. Fixed tables pin down the edge cases, and a seeded random run
 * checks the general rules: pieces stay in front, no default is lost, and reading back what was
 * written changes nothing unless the list ends in an empty item.
 */
#include "ChainText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Items = std::vector<wxString>;

// The order matters, because results are compared item by item and missing defaults follow this
// order.
const Items finishingNames = {"master distort", "master filter", "master flanger", "master phaser", "master reverb",
                              "master aux",     "compress",      "loudness",       "enhance",       "eq",
                              "normalize",      "pitch",         "match bpm",      "declick",       "gate"};

struct ParseCase {
    const char* text;
    Items items;
};

} // namespace

TEST(ChainText, PiecesComeFirstThenMissingDefaultsInDefaultOrder)
{
    const Items defaults = {"p", "q", "r"};
    // Trailing empty pieces are dropped, so "r##" reads as r alone, yet "#" and "##" both leave
    // one empty item. Empty pieces before a name stay: "##r" gives two. The final hash is
    // optional, as "p#q" shows.
    const ParseCase cases[] = {
        {"", {"p", "q", "r"}},
        {"r#p#", {"r", "p", "q"}},
        {"r#r#s#", {"r", "r", "s", "p", "q"}},
        {"#r#", {"", "r", "p", "q"}},
        {"r##", {"r", "p", "q"}},
        {"##", {"", "p", "q", "r"}},
        {"#", {"", "p", "q", "r"}},
        {"R#", {"R", "p", "q", "r"}},
        {"p#q", {"p", "q", "r"}},
        {"##r", {"", "", "r", "p", "q"}},
        {"q#p#r#", {"q", "p", "r"}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(chainItemsFromText(c.text, defaults), c.items) << "text \"" << c.text << "\"";
}

TEST(ChainText, DefaultsRepeatedInTheirOwnListAreEachAppended)
{
    // Only pieces of the text count as present, not defaults already appended.
    EXPECT_EQ(chainItemsFromText("x#", {"p", "p"}), (Items{"x", "p", "p"}));
    // One p in the text accounts for both default entries named p.
    EXPECT_EQ(chainItemsFromText("p#", {"p", "p"}), (Items{"p"}));
}

TEST(ChainText, WritesEveryItemFollowedByHash)
{
    EXPECT_EQ(chainTextOf({}), "");
    EXPECT_EQ(chainTextOf({"eq", "gate"}), "eq#gate#");
    EXPECT_EQ(chainTextOf({"", "eq"}), "#eq#");
    // A leading empty item survives the round trip; a trailing one is dropped.
    EXPECT_EQ(splitChainText(chainTextOf({"", "eq"})), (Items{"", "eq"}));
    EXPECT_EQ(splitChainText(chainTextOf({"eq", ""})), (Items{"eq"}));
}

TEST(ChainText, FinishingChainKeepsAllFifteenNames)
{
    EXPECT_EQ(chainItemsFromText("", finishingNames), finishingNames);

    Items expected = {"gate", "eq", "gate"};
    for (const wxString& name : finishingNames)
        if (name != "gate" && name != "eq")
            expected.push_back(name);
    const Items items = chainItemsFromText("gate#eq#gate#", finishingNames);
    EXPECT_EQ(items, expected);
    // Three pieces from the text plus the 13 names other than gate and eq.
    EXPECT_EQ(items.size(), 16u);
    EXPECT_EQ(chainItemsFromText(chainTextOf(items), finishingNames), items);
}

TEST(ChainText, NonAsciiNamesRoundTrip)
{
    // The two bytes form one UTF-8 character, and the hex escape ends at 'l' because that is not a
    // hex digit.
    const Items items = {wxString::FromUTF8("h\xC3\xA4ll"), "eq"};
    EXPECT_EQ(splitChainText(chainTextOf(items)), items);
}

TEST(ChainText, RandomTextsKeepEveryDefaultAndSplitIdempotently)
{
    const Items defaults = {"p", "q", "pq"};
    // The hash is listed twice to make empty pieces frequent. The array has no terminating zero,
    // so sizeof gives exactly the five choices.
    const char alphabet[] = {'p', 'q', '#', '#', 'x'};
    unsigned state = 12345;
    // A fixed seed gives the same texts on each run. The shift discards the low bits, which repeat
    // quickly in a generator of this kind.
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 2000; ++round) {
        wxString text;
        const unsigned length = next() % 12;
        for (unsigned i = 0; i < length; ++i)
            text += alphabet[next() % sizeof alphabet];
        const Items pieces = splitChainText(text);
        const Items items = chainItemsFromText(text, defaults);
        // This must stop the test on failure, since std::equal below reads as many items as there
        // are pieces.
        ASSERT_GE(items.size(), pieces.size());
        EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), items.begin())) << text;
        for (const wxString& name : defaults)
            EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << name << " missing for " << text;
        for (const wxString& piece : pieces)
            EXPECT_EQ(piece.Find('#'), wxNOT_FOUND) << text;
        // Writing the items and reading them back changes nothing, unless the
        // list ends in empty items, which the text form cannot keep.
        if (!items.empty() && !items.back().empty()) {
            EXPECT_EQ(chainItemsFromText(chainTextOf(items), defaults), items) << text;
        }
    }
}
