/*
 * Tests the update check from the version text on the server to the dialog or message that
 * results, and then the update dialog by itself. For the check, a modal driver copies the dialog's
 * texts while it is open and closes it, after which the test compares the copies. When the check
 * fails no dialog opens, and the recorder holds the message instead.
 */
#include "CommunityGuiTestSupport.h"
#include "CommunityServerFixture.h"
#include "UpdateCommand.h"
#include "UpdateDialog.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

using communitytest::click;
using communitytest::ModalDriver;

namespace {

// Copies of what the dialog showed, so they can be compared after the command has returned. If ran
// is false no dialog opened and the texts are empty.
struct Seen {
    wxString title, message, label, url;
    bool ran = false;
};

// The inherited dialog pointer stays null here, since the command creates its own dialogs;
// TearDown then has only the parent to destroy.
class UpdateCheckTest : public communitytest::DialogTest<UpdateDialog> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Only the version address is on the test server. The other two are just shown in the
        // dialog, as the link's target and in its label.
        addresses = {server->baseUrl() + "/version", "https://example.org/download", "example.org"};
    }
    // Runs the command and reads the dialog it shows, if any.
    Seen check()
    {
        Seen seen;
        ModalDriver<UpdateDialog> driver([&](UpdateDialog& d) {
            seen.title = d.GetTitle();
            // A dialog has a message or a link, so either pointer may be null.
            if (d.messageText)
                seen.message = d.messageText->GetLabel();
            if (d.link) {
                seen.label = d.link->GetLabel();
                seen.url = d.link->GetURL();
            }
            EXPECT_EQ(d.GetParent(), parent);
            click(d.okButton);
        });
        checkForUpdates(parent, addresses);
        seen.ran = driver.ran;
        return seen;
    }

    UpdateAddresses addresses;
};

} // namespace

TEST_F(UpdateCheckTest, NewerLatestAndUnreadableBodies)
{
    // 1170 is newer than the installed version and is shown as 1.1.7, while 1160 further down is
    // not newer.
    server->setVersionBody("1170");
    Seen seen = check();
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.title, "update available");
    EXPECT_EQ(seen.label, "download version 1.1.7 from example.org");
    EXPECT_EQ(seen.url, "https://example.org/download");
    EXPECT_TRUE(seen.message.empty());

    // A line break after the number is accepted.
    server->setVersionBody("1170\n");
    EXPECT_EQ(check().label, "download version 1.1.7 from example.org");

    server->setVersionBody("1160");
    seen = check();
    EXPECT_EQ(seen.title, "no update available");
    EXPECT_EQ(seen.message, "the currently installed version is already the latest version");
    EXPECT_TRUE(seen.label.empty());
    EXPECT_TRUE(recorder.messages.empty());

    struct Case {
        const char* body;
        const char* text;
    } failures[] = {{"116", "unexpected file format"}, {"", "unexpected file format"}};
    for (const Case& c : failures) {
        server->setVersionBody(c.body);
        // Cleared so that the message checked below belongs to this body and not to the one
        // before.
        recorder.messages.clear();
        EXPECT_FALSE(check().ran) << c.body;
        EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't check for updates"), wxString(c.text)));
        EXPECT_EQ(recorder.messages.back().parent, parent);
    }

    // A 404 gives the same text as a server that can't be reached.
    server->setBehaviour("/version", {CommunityTestServer::Fault::Status, 404, 0, 0});
    EXPECT_FALSE(check().ran);
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't check for updates"), wxString("check internet connection")));

    addresses.versionUrl = deadAddress() + "/version";
    // Needed here because the expected text equals the previous one; without it an old message
    // would pass the check.
    recorder.messages.clear();
    EXPECT_FALSE(check().ran);
    EXPECT_EQ(recorder.last().second, "check internet connection");
}

TEST(UpdateDialog, ShowsAMessageOrALink)
{
    // Given both a message and an address, the dialog shows the message and creates no link.
    UpdateDialog message(nullptr, "no update available", "latest", "label", "https://x.org/");
    ASSERT_NE(message.messageText, nullptr);
    EXPECT_EQ(message.link, nullptr);
    EXPECT_EQ(message.messageText->GetName(), "staticText");
    EXPECT_EQ(message.GetName(), "dialog");
    // With the cancel id, the Escape key closes the dialog as well.
    EXPECT_EQ(message.okButton->GetId(), wxID_CANCEL);
    EXPECT_EQ(message.okButton->GetLabel(), "OK");
    EXPECT_EQ(message.okButton->GetName(), "button");

    UpdateDialog link(nullptr, "update available", "", "download here", "https://x.org/");
    EXPECT_EQ(link.messageText, nullptr);
    ASSERT_NE(link.link, nullptr);
    EXPECT_EQ(link.link->GetName(), "hyperlink");
    EXPECT_EQ(link.link->GetURL(), "https://x.org/");

    // A label without an address makes no link, so both pointers stay null.
    UpdateDialog neither(nullptr, "t", "", "label", "");
    EXPECT_EQ(neither.messageText, nullptr);
    EXPECT_EQ(neither.link, nullptr);
}
