/*
 * Runs the client's preset, rating, upload, passcode and version calls against a local test server
 * and checks the exact request lines as well as the returned texts. The fixture starts a fresh
 * server for each fixture-based test, so users, presets and recorded requests do not carry over.
 * Within a test, a fault or fixed answer set for a path comes before the server's own handling and
 * stays until it is replaced or cleared. Tests that point the client at another address do so
 * last, because their server is out of its reach from then on.
 */
#include "CommunityRequests.h"
#include "CommunityServerFixture.h"
#include "PasscodeRequest.h"
#include "PercentEncoding.h"
#include "PresetStateText.h"
#include "ProgramFolders.h"
#include "UpdateCheck.h"

namespace {

using Fault = CommunityTestServer::Fault;

// A machine state whose shared part escapes to exactly n characters.
wxString stateOfEscapedLength(size_t n)
{
    // The file pair is not part of the shared text, so only "|k=" counts at first and escapes to
    // the seven characters of "_P_k_E_".
    wxString state = "fileIn=/loops/my loop.wav|k=";
    const size_t fixed = presetstate::sharedStateOf(state).length(); // "_P_k_E_"
    // Lower-case letters need no escape, so each adds exactly one character: for n = 100 the loop
    // appends 93. An n below 7 cannot be reached and trips the check below.
    for (size_t i = fixed; i < n; ++i)
        state += wxUniChar('a' + i % 26);
    EXPECT_EQ(presetstate::sharedStateOf(state).length(), n);
    return state;
}

} // namespace

TEST(PercentEncoding, ReservedCharactersAndUtf8)
{
    // Letters, digits and "_-.~" stay as they are. Other characters are escaped byte by byte from
    // their UTF-8 form, so a four-byte character gives four escapes.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"beat one", "beat%20one"},
        {"_P_-.~AZaz09", "_P_-.~AZaz09"},
        {"a&b=c#d?e/f%g+h", "a%26b%3Dc%23d%3Fe%2Ff%25g%2Bh"},
        {"\xC3\xA9", "%C3%A9"},
        {"\xE2\x98\x85", "%E2%98%85"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncode(wxString::FromUTF8(c.in)), c.out) << c.in;
}

class CommunityRequestsTest : public CommunityServerTest {};

TEST_F(CommunityRequestsTest, PresetListArrivesAsItIs)
{
    // The list shows the rating sum, 9, and then the number of votes, 2, not an average. The state
    // is not part of the list.
    server->addPreset({"beat one", "ann", "Amen_Break.wav", "|sliceNo=8", 9, 2});
    wxString list = "old";
    ASSERT_TRUE(fetchPresetList(&list));
    EXPECT_EQ(list, "beat one,ann,Amen_Break.wav,9,2,%");
    EXPECT_EQ(server->lastRequestLine(), line("/presets"));

    server->setAnswer("/presets", "!service down"); // never refused: handed on as the list
    ASSERT_TRUE(fetchPresetList(&list));
    EXPECT_EQ(list, "!service down");

    // The fixed answer is still set for this path, but the fault is played first. The failed fetch
    // must also empty the list that the last call filled.
    server->setBehaviour("/presets", {Fault::Status, 404, 0, 0});
    EXPECT_FALSE(fetchPresetList(&list));
    EXPECT_TRUE(list.empty());
}

TEST_F(CommunityRequestsTest, RatingRequestLineAndAnswers)
{
    // Unescaped, the "&", "#" and "=" in these values would split or end the query, so a correct
    // vote also proves the escaping.
    server->addUser("ann & co", "p#ss=1");
    server->addPreset({"beat one/two", "bob", "a.wav", "|sliceNo=8", 0, 0});
    wxString error;
    ASSERT_TRUE(ratePreset(4, "beat one/two", "ann & co", "p#ss=1", &error)) << error;
    EXPECT_EQ(server->lastRequestLine(),
              line("/rate?rating=4&preset=beat%20one%2Ftwo&user=ann%20%26%20co&passcode=p%23ss%3D1"));
    EXPECT_EQ(server->presets()[0].votes, 1);
    EXPECT_EQ(server->presets()[0].ratingSum, 4);

    // the server's refusal becomes the error text
    EXPECT_FALSE(ratePreset(5, "beat one/two", "ann & co", "wrong", &error));
    EXPECT_EQ(error, "wrong user name or passcode");
    // A lone "!" is still a refusal, only with no text after the mark, so the call fails with an
    // empty error.
    server->setAnswer("/rate", "!");
    EXPECT_FALSE(ratePreset(5, "beat one/two", "ann & co", "p#ss=1", &error));
    EXPECT_EQ(error, "");
    // An empty body means accepted. The fixed answer is given before any credentials are checked,
    // which is why the unknown user "y" passes.
    server->setAnswer("/rate", "");
    EXPECT_TRUE(ratePreset(5, "x", "y", "z", &error));

    server->clearBehaviours();
    // The server announces 100 bytes and sends 50. That failure comes after connecting and reads
    // differently from the one for an unusable address further down.
    server->setBehaviour("/rate", {Fault::CutShort, 0, 0, 100});
    EXPECT_FALSE(ratePreset(5, "x", "y", "z", &error));
    EXPECT_EQ(error, "can't open stream");
    unsetenv("VRANKER_COMMUNITY_URL");
    // The address is looked up again for the next request, so the change takes effect at once.
    setenv("VRANKER_COMMUNITY_URL", "not an address", 1);
    EXPECT_FALSE(ratePreset(5, "x", "y", "z", &error));
    EXPECT_EQ(error, "can't connect");
}

TEST_F(CommunityRequestsTest, DownloadRequestLineAndAnswers)
{
    // The server sends this state without its leading bar, as
    // "Amen_Break.wav,sliceNo=8|mapGrid=01#10#". The client puts "fileIn=", its own samples
    // directory and the bar back.
    server->addPreset({"beat #1", "ann lee", "Amen_Break.wav", "|sliceNo=8|mapGrid=01#10#", 0, 0});
    wxString state = "untouched", error;
    ASSERT_TRUE(downloadPreset("beat #1", "ann lee", &state, &error));
    EXPECT_EQ(server->lastRequestLine(), line("/download?title=beat%20%231&author=ann%20lee"));
    EXPECT_EQ(state, "fileIn=" + getSamplesDir() + "Amen_Break.wav|sliceNo=8|mapGrid=01#10#");
    EXPECT_TRUE(error.empty());

    // The flag "says" tells whether the failure comes with a text. A refusal and an answer with
    // too few fields leave the error empty; an answer that gives no valid state sets the message.
    struct Case {
        const char* answer;
        bool says;
    } bad[] = {{"!unknown preset", false}, {"a.wav", false}, {"a.wav,sliceNo", true}, {"..,sliceNo=8", true}};
    for (const Case& c : bad) {
        server->setAnswer("/download", c.answer);
        // Both texts are reset for each case, so a value left by an earlier case cannot pass for
        // this one's result.
        state = "untouched";
        error.clear();
        EXPECT_FALSE(downloadPreset("beat #1", "ann lee", &state, &error)) << c.answer;
        EXPECT_EQ(state, "untouched") << c.answer;
        EXPECT_EQ(error, c.says ? wxString(INVALID_DOWNLOAD_MESSAGE) : wxString()) << c.answer;
    }
    server->clearBehaviours();
    server->setBehaviour("/download", {Fault::Status, 500, 0, 0});
    EXPECT_FALSE(downloadPreset("beat #1", "ann lee", &state, &error));
    EXPECT_EQ(state, "untouched");
}

TEST_F(CommunityRequestsTest, UploadCutsTheEscapedStateInto36Fields)
{
    server->addUser("ann", "pc");
    wxString error;
    const wxString state = "fileIn=/home/ann/loops/My Loop.wav|sliceNo=8|mapGrid=01#10#|a=b c";
    ASSERT_TRUE(uploadPreset("my beat", "/home/ann/loops/My Loop.wav", state, "ann", "pc", &error)) << error;
    // "_P_sliceNo_E_8_P_mapGrid_E_01_H_10_H__P_a_E_b c": 47 characters, c = 1
    const std::string line0 = server->lastRequestLine();
    // Of the sample's path only the file name is sent. The first fields hold one character each,
    // which cuts even the escape "_P_" across three fields.
    const std::string expectedStart =
        "GET /share?title=my%20beat&sample=My%20Loop.wav&author=ann&passcode=pc&state1=_&state2=P&state3=_&state4=s";
    EXPECT_EQ(line0.substr(0, expectedStart.size()), expectedStart);
    // Fields 1 to 35 take 35 of the 47 characters and field 36 takes the other 12, "H__P_a_E_b c".
    // Percent encoding follows the cut, so "%20" is not split between fields.
    const std::string expectedEnd = "&state35=_&state36=H__P_a_E_b%20c HTTP/1.1";
    EXPECT_EQ(line0.substr(line0.size() - expectedEnd.size()), expectedEnd);

    // the service joins the fields and undoes the escapes: list and download round-trip
    ASSERT_EQ(server->presets().size(), 1u);
    EXPECT_EQ(server->presets()[0].state, "|sliceNo=8|mapGrid=01#10#|a=b c");
    EXPECT_EQ(server->presets()[0].sample, "My Loop.wav");
    wxString list, back;
    ASSERT_TRUE(fetchPresetList(&list));
    EXPECT_EQ(list, "my beat,ann,My Loop.wav,0,0,%");
    ASSERT_TRUE(downloadPreset("my beat", "ann", &back));
    // The uploader's directory is gone: the state that comes back names the samples directory of
    // the machine that downloads.
    EXPECT_EQ(back, "fileIn=" + getSamplesDir() + "My Loop.wav|sliceNo=8|mapGrid=01#10#|a=b c");

    EXPECT_FALSE(uploadPreset("my beat", "x.wav", state, "ann", "bad", &error));
    EXPECT_EQ(error, "wrong user name or passcode");
}

TEST_F(CommunityRequestsTest, UploadFieldLengthsAndTheRefusalAt3492)
{
    server->addUser("ann", "pc");
    wxString error;
    // With 100 characters, fields 1 to 35 hold 2 each and the last holds 30. With 3491 they hold
    // 96 and 131; one more character would make 36 * 97.
    for (size_t n : {size_t(100), size_t(3491)}) {
        ASSERT_TRUE(uploadPreset("t", "a.wav", stateOfEscapedLength(n), "ann", "pc", &error)) << n << error;
        const std::string target = server->lastRequestLine();
        const size_t c = n / 36;
        for (int field = 1; field <= 36; ++field) {
            // The "&" and "=" belong to the key, as a search for "state1" alone would also find
            // "state10".
            const std::string key = "&state" + std::to_string(field) + "=";
            const size_t at = target.find(key);
            ASSERT_NE(at, std::string::npos) << n << " " << key;
            const size_t from = at + key.size();
            // A value ends at the next "&" or at the blank before "HTTP/1.1". These states hold
            // just letters and underscores, so the length on the wire equals the length of the
            // cut.
            const size_t to = target.find_first_of("& ", from);
            EXPECT_EQ(to - from, field < 36 ? c : n - 35 * c) << n << " field " << field;
        }
        EXPECT_EQ(target.find("&state37="), std::string::npos);
    }
    // Both uploads used the same title and author, so the second replaced the first and index 0
    // holds the longer state.
    EXPECT_EQ(server->presets()[0].state.size(), 3491u - 4u); // "_P_" and "_E_" undone

    // Forgets the two uploads above, so the last check of this test counts just what the refused
    // calls might send.
    server->clearRequests();
    error.clear();
    EXPECT_EQ(shareRefusal(stateOfEscapedLength(3491)), "");
    EXPECT_FALSE(uploadPreset("t", "a.wav", stateOfEscapedLength(3492), "ann", "pc", &error));
    EXPECT_EQ(error, "the machine state is too long to share: 3492 characters, "
                     "the community service takes at most 3491");
    // A state with nothing after its file pair has an empty shared part and is refused before the
    // request.
    EXPECT_FALSE(uploadPreset("t", "a.wav", "fileIn=/a.wav", "ann", "pc", &error));
    EXPECT_EQ(error, "the machine state holds no settings to share");
    EXPECT_TRUE(server->requestLines().empty()); // nothing was sent
}

TEST_F(CommunityRequestsTest, ShortStatesGetOneFieldPerCharacterAndAnEmptyOne)
{
    server->addUser("ann", "pc");
    wxString error;
    ASSERT_TRUE(uploadPreset("t", "a.wav", "fileIn=a.wav|ab=1", "ann", "pc", &error)); // "_P_ab_E_1"
    const std::string target = server->lastRequestLine();
    // The text searched for runs on into " HTTP/1.1", which proves that the empty state10 is the
    // last field.
    EXPECT_NE(target.find("&state1=_&state2=P&state3=_&state4=a&state5=b&state6=_&state7=E&state8=_"
                          "&state9=1&state10= HTTP/1.1"),
              std::string::npos)
        << target;
}

TEST_F(CommunityRequestsTest, PasscodeRequestChecksThenRegistersThenAsks)
{
    const wxString caption = "can't rate preset";
    wxString email = "old@x";
    // The first row breaks both rules and gets the user name message, so the name is checked
    // before the address.
    struct Case {
        const char* user;
        const char* email;
        const char* message;
    } refused[] = {
        {"", "bad", "user name required"},
        {"ann", "a@", "valid email address required"},
        {"ann", "no-at-sign.example.org", "valid email address required"},
        {"ann", "", "valid email address required"},
    };
    for (const Case& c : refused) {
        PasscodeOutcome outcome = requestPasscode(c.user, c.email, &email, caption);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.caption, "can't request passcode");
        EXPECT_EQ(outcome.message, c.message) << c.user << "/" << c.email;
    }
    // A refused address is not stored: the caller's text changes only after both checks have
    // passed.
    EXPECT_EQ(email, "old@x");
    EXPECT_TRUE(server->requestLines().empty());

    PasscodeOutcome outcome = requestPasscode("ann lee", "ann+1@example.org", &email, caption);
    EXPECT_TRUE(outcome.sent) << outcome.message;
    EXPECT_EQ(email, "ann+1@example.org");
    ASSERT_EQ(server->requestLines().size(), 2u);
    // Registration must come first, since the server issues a passcode only to a known user whose
    // address matches. The plus sign is sent as %2B because a bare one in a query is commonly read
    // as a blank.
    EXPECT_EQ(server->requestLines()[0], line("/newuser?email=ann%2B1%40example.org&user=ann%20lee"));
    EXPECT_EQ(server->requestLines()[1], line("/passcode?email=ann%2B1%40example.org&user=ann%20lee"));
    EXPECT_EQ(server->issuedPasscode("ann lee"), "pc-ann lee");

    // three at signs pass; the name is now taken, and nothing more is sent
    server->clearRequests();
    outcome = requestPasscode("ann lee", "@@@", &email, caption);
    EXPECT_EQ(outcome.message, "user name already in use");
    EXPECT_EQ(email, "@@@"); // written before the request
    EXPECT_EQ(server->requestLines().size(), 1u);
    // This refusal carries no text, yet the message below is the same, so the wording is the
    // client's own.
    server->setAnswer("/newuser", "!");
    outcome = requestPasscode("blanks are a name", "b@x", &email, caption);
    EXPECT_EQ(outcome.message, "user name already in use");
    server->setAnswer("/newuser", ""); // empty: accepted
    // The name check asks only for a text that is not empty, so three blanks pass.
    EXPECT_TRUE(requestPasscode("   ", "b@x", &email, caption).sent);

    // the passcode request fails: the dialog's own caption
    server->setBehaviour("/passcode", {Fault::Status, 503, 0, 0});
    // The empty fixed answer for "/newuser" still holds, so registration succeeds and only the
    // second request fails.
    outcome = requestPasscode("carl", "c@x", &email, caption);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.caption, caption);
    EXPECT_EQ(outcome.message, "can't connect to server");

    // no service: the URL reader's text, and no passcode request
    setenv("VRANKER_COMMUNITY_URL", deadAddress().c_str(), 1);
    outcome = requestPasscode("dora", "d@x", &email, caption);
    EXPECT_EQ(outcome.caption, "can't request passcode");
    EXPECT_EQ(outcome.message, "can't open stream");
}

TEST_F(CommunityRequestsTest, UpdateCheckBodies)
{
    // The first four characters are compared with the program's code, 1160: 1161 is newer, 1160
    // and 1159 are not. Anything after them is ignored, fewer than four give UnexpectedFormat, and
    // "abcd" counts as newer.
    struct Case {
        const char* body;
        UpdateVerdict verdict;
    } cases[] = {
        {"1170", UpdateVerdict::Newer},  {"1160", UpdateVerdict::Latest},
        {"1159", UpdateVerdict::Latest}, {"0999", UpdateVerdict::Latest},
        {"1161", UpdateVerdict::Newer},  {"2000", UpdateVerdict::Newer},
        {"abcd", UpdateVerdict::Newer},  {"116", UpdateVerdict::UnexpectedFormat},
        {"", UpdateVerdict::UnexpectedFormat}, {"1170\n", UpdateVerdict::Newer},
        {"1170\r\nrest of the file", UpdateVerdict::Newer},
    };
    const std::string url = server->baseUrl() + "/version";
    for (const Case& c : cases) {
        server->setVersionBody(c.body);
        wxString code;
        EXPECT_EQ(checkVersion(url, &code), c.verdict) << c.body;
        if (c.verdict == UpdateVerdict::Newer || c.verdict == UpdateVerdict::Latest) {
            EXPECT_EQ(code, wxString(c.body).substr(0, 4));
        }
    }
    server->setBehaviour("/version", {Fault::Status, 404, 0, 0});
    // NotRead means that no body arrived. An empty body that did arrive is UnexpectedFormat, as in
    // the table above.
    EXPECT_EQ(checkVersion(url, nullptr), UpdateVerdict::NotRead);
    EXPECT_EQ(checkVersion(deadAddress() + "/version", nullptr), UpdateVerdict::NotRead);
    EXPECT_EQ(checkVersion("ftp://x/version", nullptr), UpdateVerdict::NotRead);
    // The label puts dots between the first three digits and leaves out the fourth.
    EXPECT_EQ(downloadLinkLabel("1170", "example.org"), "download version 1.1.7 from example.org");
    // The verdicts in the table depend on this code, so a new program version means new rows as
    // well. The std::string makes the check compare text, not pointers.
    EXPECT_EQ(std::string(PROGRAM_VERSION_CODE), "1160");
}
