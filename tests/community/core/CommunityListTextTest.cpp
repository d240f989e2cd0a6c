/*
 * Tests the text functions behind the community list: rating texts, splitting the server's answer
 * into records, and sort keys. They work on plain strings, so no window or server is needed.
 * Unusable numbers and incomplete records must give a defined result, not an error.
 */
#include "CommunityListText.h"

#include <gtest/gtest.h>

using namespace communitylist;

namespace {
const wxString STARS5 = wxString::FromUTF8("\u2605\u2605\u2605\u2605\u2605");
const wxString STARS4 = wxString::FromUTF8("\u2605\u2605\u2605\u2605\u2606");
const wxString STARS3 = wxString::FromUTF8("\u2605\u2605\u2605\u2606\u2606");
const wxString STARS2 = wxString::FromUTF8("\u2605\u2605\u2606\u2606\u2606");
const wxString STARS1 = wxString::FromUTF8("\u2605\u2606\u2606\u2606\u2606");
const wxString NO_STARS = wxString::FromUTF8("\u2606\u2606\u2606\u2606\u2606");
} // namespace

TEST(CommunityListText, RatingTexts)
{
    // Sum and votes arrive as text, and the stars show their rounded average. No votes means no
    // filled star, while an average outside 1 to 5 shows three. Only the leading number counts: "
    // 8x" and "2abc" read as 8 and 2, which makes 4.
    struct Case {
        const char* sum;
        const char* votes;
        wxString text;
    } cases[] = {
        {"4", "2", STARS2 + " (2 votes)"},
        {"5", "2", STARS3 + " (2 votes)"}, // 2.5 rounds away from zero
        {"5", "1", STARS5 + " (1 vote)"},
        {"1", "1", STARS1 + " (1 vote)"},
        {"0", "0", NO_STARS + " (0 votes)"},
        {"0", "3", STARS3 + " (3 votes)"},   // average 0
        {"-8", "2", STARS3 + " (2 votes)"},  // negative
        {"30", "2", STARS3 + " (2 votes)"},  // above five
        {" 8x", "2abc", STARS4 + " (2 votes)"},
        {"nine", "", NO_STARS + " (0 votes)"},
        {"99999999999999", "1", STARS3 + " (1 vote)"}, // beyond int, clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(ratingText(c.sum, c.votes), c.text) << c.sum << "/" << c.votes;
    EXPECT_EQ(ratingStars(4), STARS4);
    for (int outside : {0, 6, -1, -100})
        EXPECT_EQ(ratingStars(outside), STARS3) << outside;
    EXPECT_FALSE(hasVotes("0"));
    // Text without a number counts as zero votes.
    EXPECT_FALSE(hasVotes("none"));
    EXPECT_TRUE(hasVotes(" 3"));
}

TEST(CommunityListText, RecordsNeedFiveFields)
{
    EXPECT_TRUE(parseCommunityList("").empty());
    EXPECT_TRUE(parseCommunityList("%%").empty());
    // The second record ends in an empty field, which does not count, so it has four fields.
    EXPECT_TRUE(parseCommunityList("a,b,c%a,b,c,d,%").empty());
    EXPECT_TRUE(parseCommunityList("!database down").empty());
    // The comma after the fifth field does no harm, and the lone "x" is skipped without stopping
    // the parse.
    auto records = parseCommunityList("t,u,s.wav,4,2,%x%t2,u2,s2,1,1");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<wxString>{"t", "u", "s.wav", "4", "2"}));
    EXPECT_EQ(records[1][0], "t2");
    // an empty field counts when a non-empty one follows
    records = parseCommunityList(",u,s,1,1");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], "");
}

TEST(CommunityListText, SortKeysIgnoreCaseAndPutPrefixesFirst)
{
    // By plain character codes "Beta" would come before "alpha", as capitals precede small
    // letters.
    EXPECT_LT(sortKey("alpha"), sortKey("Beta"));
    EXPECT_LT(sortKey("Beta"), sortKey("zed"));
    EXPECT_LT(sortKey("be"), sortKey("Beta"));
    EXPECT_EQ(sortKey("ABC"), sortKey("abc"));
    EXPECT_LT(sortKey(STARS5), sortKey(STARS4)); // the filled star comes first
    // beyond the basic plane: two code units, before U+E000 as UTF-16 orders it
    EXPECT_EQ(utf16Units(wxString::FromUTF8("\U0001F600")).size(), 2u);
    // U+1F600 becomes the units D83D and DE00, and D83D is below E000. Compared by code point the
    // order would be the reverse.
    EXPECT_LT(utf16Units(wxString::FromUTF8("\U0001F600")), utf16Units(wxString::FromUTF8("\uE000")));
}
