/*
 * Tests how the service addresses are stored and looked up. Scrambling cuts a text into blocks as
 * long as the key and reorders each block by the sorted order of the key's letters; unscrambling
 * puts them back. The later tests go through the built-in table and then replace its base address
 * with an environment variable, which they set or clear themselves.
 */
#include "CommunityEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The output starts as "stale", so a match also proves that unscramble replaces old content, even
// for an empty address.
std::string roundTrip(const std::string& address, const std::string& key)
{
    std::string out = "stale";
    CommunityEndpoints::unscramble(CommunityEndpoints::scramble(address, key), key, &out);
    return out;
}

} // namespace

TEST(CommunityEndpoints, UnscrambleRestoresEveryLength)
{
    // Repeated letters need the same tie-break in both directions, or their positions would be
    // swapped on the way back.
    const std::string key = "breakbeatchops"; // 14 letters, some repeated
    const std::string address = "https://community.example.org/some/longer/path/for/blocks/";
    // The address has 58 characters, so the lengths run from empty through texts shorter than the
    // key to whole blocks at 14, 28, 42 and 56.
    for (size_t n = 0; n <= address.size(); ++n) {
        const std::string part = address.substr(0, n);
        EXPECT_EQ(roundTrip(part, key), part) << n << (n % key.size() == 0 ? " (whole blocks)" : "");
        EXPECT_EQ(CommunityEndpoints::scramble(part, key).size(), n);
    }
    // bytes above 0x7F travel as signed values and come back the same
    const std::string high = "http://h\xC3\xA9st/\xFF\x80";
    EXPECT_EQ(roundTrip(high, key), high);
}

TEST(CommunityEndpoints, StoredTextListsEachBlockInTheKeysOrder)
{
    // "cab" sorts as a, b, c: positions 1, 2, 0 of each block; the last,
    // shorter block follows the prefix "ca"
    EXPECT_EQ(CommunityEndpoints::scramble("ABCDEFGH", "cab"), "BCAEFDHG");
    std::string out;
    CommunityEndpoints::unscramble("BCAEFDHG", "cab", &out);
    EXPECT_EQ(out, "ABCDEFGH");
    // shorter than the key: one block ordered by the key's prefix
    CommunityEndpoints::unscramble(CommunityEndpoints::scramble("XY", "ba"), "ba", &out);
    EXPECT_EQ(out, "XY");
    // The "a" at position 1 sorts before the "b" at position 0, so Y comes first.
    EXPECT_EQ(CommunityEndpoints::scramble("XY", "ba"), "YX");
}

TEST(CommunityEndpoints, TheBuiltInTableHasSixKeyWordsAndTheDefaultAddresses)
{
    // A base address left in the environment would take the place of the built-in ones.
    unsetenv(CommunityEndpoints::BASE_URL_VARIABLE);
    CommunityEndpoints endpoints;
    for (int entry = 0; entry < CommunityEndpoints::ENTRY_COUNT; ++entry) {
        const std::string key = CommunityEndpoints::TABLE[entry].key;
        EXPECT_GE(key.size(), 12u);
        EXPECT_LE(key.size(), 16u);
        for (char c : key)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << key;
        for (int other = 0; other < entry; ++other)
            EXPECT_NE(key, CommunityEndpoints::TABLE[other].key);
        const std::string address = endpoints.getEndpoint(entry);
        // the stored text is not the address itself
        EXPECT_NE(std::string(CommunityEndpoints::TABLE[entry].stored), address);
        // Scrambling only moves characters, so the length stays the same.
        EXPECT_EQ(std::string(CommunityEndpoints::TABLE[entry].stored).size(), address.size());
        const std::string path = CommunityEndpoints::PATHS[entry];
        // Without this the subtraction below could wrap around on a short address.
        ASSERT_GT(address.size(), path.size());
        EXPECT_EQ(address.substr(address.size() - path.size()), path);
    }
    EXPECT_TRUE(endpoints.getEndpoint(6).empty());
    EXPECT_TRUE(endpoints.getEndpoint(-1).empty());
}

TEST(CommunityEndpoints, EachGetterNamesItsEntryAndTheEnvironmentMovesTheBase)
{
    // The slashes at the end are dropped before the path is added: "svc//" and "/share" give
    // "svc/share".
    setenv(CommunityEndpoints::BASE_URL_VARIABLE, "http://127.0.0.1:8080/svc//", 1);
    CommunityEndpoints e;
    EXPECT_EQ(e.getShareUrl(), "http://127.0.0.1:8080/svc/share");
    EXPECT_EQ(e.getPresetListUrl(), "http://127.0.0.1:8080/svc/presets");
    EXPECT_EQ(e.getNewUserUrl(), "http://127.0.0.1:8080/svc/newuser");
    EXPECT_EQ(e.getRequestPasscodeUrl(), "http://127.0.0.1:8080/svc/passcode");
    EXPECT_EQ(e.getDownloadUrl(), "http://127.0.0.1:8080/svc/download");
    EXPECT_EQ(e.getRatingUrl(), "http://127.0.0.1:8080/svc/rate");
    // The same object follows the change, so the variable is read on each call and not once in the
    // constructor.
    setenv(CommunityEndpoints::BASE_URL_VARIABLE, "", 1);
    EXPECT_EQ(e.getShareUrl().find("127.0.0.1"), std::string::npos); // empty: the built-in table
    unsetenv(CommunityEndpoints::BASE_URL_VARIABLE);
}
