/*
 * Checks what a fetch returns, which error text it sets and what it leaves in the buffer, for good
 * answers and for failures played by the test server. An unusable address gives "can't connect"
 * without a request, while failures once a request is tried give "can't open stream". The time and
 * size limits are shared by all fetchers; the fixture shortens them before each test and puts the
 * old ones back afterwards.
 */
#include "CommunityServerFixture.h"
#include "UrlFetcher.h"

#include <chrono>

namespace {

using Fault = CommunityTestServer::Fault;

class UrlFetcherTest : public CommunityServerTest {
protected:
    // Fetches a path of the server into a buffer that held text before.
    bool fetch(const std::string& path)
    {
        // Text from before lets a test tell a buffer that was emptied from one that was never
        // touched.
        body = "old text";
        return fetcher.fetch(wxString::FromUTF8(server->baseUrl() + path), &body);
    }
    UrlFetcher fetcher;
    wxString body;
};

} // namespace

TEST_F(UrlFetcherTest, ReadsTheWholeBodyByteByByte)
{
    // An empty body is a success, so callers must go by the return value and not by the length.
    server->setAnswer("/presets", "");
    ASSERT_TRUE(fetch("/presets"));
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(fetcher.getLastError().empty());

    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high += static_cast<char>(b);
    // Each byte becomes one character with the same number. The closing pair C3 A9 therefore stays
    // two characters and is not joined into one.
    server->setAnswer("/presets", high + "\xC3\xA9");
    ASSERT_TRUE(fetch("/presets"));
    ASSERT_EQ(body.length(), 128u + 2u); // a two-byte UTF-8 sequence gives two characters
    for (int b = 0x80; b <= 0xFF; ++b)
        EXPECT_EQ(body[b - 0x80].GetValue(), static_cast<unsigned>(b));
    EXPECT_EQ(body[128].GetValue(), 0xC3u);
    EXPECT_EQ(body[129].GetValue(), 0xA9u);
}

TEST_F(UrlFetcherTest, AddressesThatAreNoWebAddressFailBeforeConnecting)
{
    for (const char* url : {"", "not an address", "ftp://127.0.0.1/presets", "file:///etc/passwd",
                            "http://", "gopher://host/"}) {
        wxString buffer = "kept?";
        UrlFetcher f;
        EXPECT_FALSE(f.fetch(url, &buffer)) << url;
        EXPECT_EQ(f.getLastError(), "can't connect") << url;
        EXPECT_TRUE(buffer.empty()) << url;
    }
    EXPECT_TRUE(server->requestLines().empty());

    UrlFetcher f;
    // The address is good here, so the missing buffer alone makes the fetch fail.
    EXPECT_FALSE(f.fetch(server->baseUrl() + "/presets", nullptr));
    EXPECT_EQ(f.getLastError(), "invalid buffer");
}

TEST_F(UrlFetcherTest, FailuresLeaveTheBufferEmpty)
{
    // The values of a behaviour are fault, status, delay in milliseconds and bytes. The status
    // matters only for Fault::Status, so the 500 in the other rows has no effect. "Cut short"
    // announces 1000 bytes and sends 500.
    struct Case {
        const char* name;
        CommunityTestServer::Behaviour behaviour;
    } cases[] = {
        {"404", {Fault::Status, 404, 0, 0}},
        {"500", {Fault::Status, 500, 0, 0}},
        {"304 without a place to go", {Fault::Status, 304, 0, 0}},
        {"cut short", {Fault::CutShort, 500, 0, 1000}},
        {"over the cap", {Fault::TooLarge, 500, 0, shortLimits().maxBodyBytes + 1}},
        {"endless redirects", {Fault::RedirectLoop, 500, 0, 0}},
    };
    for (const Case& c : cases) {
        server->setBehaviour("/presets", c.behaviour);
        UrlFetcher f;
        wxString buffer = "old text";
        EXPECT_FALSE(f.fetch(server->baseUrl() + "/presets", &buffer)) << c.name;
        EXPECT_EQ(f.getLastError(), "can't open stream") << c.name;
        EXPECT_TRUE(buffer.empty()) << c.name;
    }
    // a body of exactly the cap still counts
    server->setBehaviour("/presets", {Fault::TooLarge, 500, 0, shortLimits().maxBodyBytes});
    // The cap is inclusive: 65536 bytes are accepted, while 65537 failed in the table above.
    ASSERT_TRUE(fetch("/presets"));
    EXPECT_EQ(body.length(), shortLimits().maxBodyBytes);
}

TEST_F(UrlFetcherTest, RedirectsAreFollowed)
{
    server->setVersionBody("1170");
    // The fault is set for "/version" alone, so the redirected request to "/moved/version" reaches
    // the normal handler and gets the body.
    server->setBehaviour("/version", {Fault::Redirect, 0, 0, 0});
    ASSERT_TRUE(fetch("/version"));
    EXPECT_EQ(body, "1170");
    const auto lines = server->requestLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], line("/moved/version"));
}

TEST_F(UrlFetcherTest, NoServerFails)
{
    body = "old";
    // The address is well formed and passes the address check, so the failure shows up only on
    // connecting.
    EXPECT_FALSE(fetcher.fetch(deadAddress() + "/presets", &body));
    EXPECT_EQ(fetcher.getLastError(), "can't open stream");
    EXPECT_TRUE(body.empty());
}

TEST_F(UrlFetcherTest, ASilentServerFailsAfterTheStallTime)
{
    // The server would answer after 5000 ms, but the stall limit is 1000 ms. Finishing in under
    // 4500 ms proves that the client gave up by itself.
    server->setBehaviour("/presets", {Fault::Slow, 0, 5000, 0});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch("/presets"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(fetcher.getLastError(), "can't open stream");
    EXPECT_LT(took, std::chrono::milliseconds(4500));
}

TEST_F(UrlFetcherTest, ABodyThatNeverEndsFailsAtTheDeadline)
{
    // A byte every 50 ms keeps the 1000 ms stall limit from striking, and some 16 bytes in 800 ms
    // are far below the size cap. Only the deadline can end this fetch.
    FetchLimits limits = shortLimits();
    limits.deadlineMs = 800;
    UrlFetcher::setLimits(limits);
    server->setBehaviour("/presets", {Fault::Drip, 0, 50, 0});
    EXPECT_FALSE(fetch("/presets"));
    EXPECT_EQ(fetcher.getLastError(), "can't open stream");
    EXPECT_TRUE(body.empty());
}
