/*
 * Checks the share dialog and the command that opens it, from the typed fields to the preset the
 * server stores. Most tests use a dialog that is shown without being modal, with pointers to the
 * fixture's strings, so a click returns at once and write-backs can be compared. The last test
 * runs the command itself, whose dialog is modal and therefore needs a driver set up beforehand.
 * Results are read from the recorder, the server's requests and the server's presets.
 */
#include "CommunityGuiTestSupport.h"
#include "CommunityServerFixture.h"
#include "ShareCommand.h"
#include "ShareDialog.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using communitytest::click;
using communitytest::ModalDriver;

namespace {

// The state names its loop with a full local path. Only the part from the first "|" on is shared
// as the state, here "|sliceNo=8|mapGrid=01#10#".
const wxString STATE = "fileIn=/home/ann/elsewhere/My Loop.wav|sliceNo=8|mapGrid=01#10#";

// The dialog keeps pointers to the four strings at the end of this class, and TearDown destroys it
// before they go.
class ShareDialogTest : public communitytest::DialogTest<ShareDialog> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        server->addUser("ann", "pc1");
        // The path of the loop is passed separately from the state; the sample name in the request
        // is its last part.
        showDialog(new ShareDialog(parent, "share preset", &preset, &author, &passcode, &email,
                                   "/home/ann/elsewhere/My Loop.wav", STATE));
    }
    void fill(const wxString& title, const wxString& user, const wxString& code)
    {
        dialog->presetText->ChangeValue(title);
        dialog->userText->ChangeValue(user);
        dialog->passcodeText->ChangeValue(code);
    }
    void share() { click(dialog->FindWindow(wxID_OK)); }

    // The passcode starts empty, so a write-back shows as a change, and a test that shares has to
    // fill it in first.
    wxString preset = "my beat", author = "ann", passcode = "", email = "a@x.org";
};

} // namespace

TEST_F(ShareDialogTest, LayoutFieldsAndOrder)
{
    EXPECT_EQ(dialog->GetTitle(), "share preset");
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog->presetText->GetValue(), "my beat");
    EXPECT_EQ(dialog->userText->GetValue(), "ann");
    EXPECT_EQ(dialog->passcodeText->GetValue(), "");
    EXPECT_EQ(dialog->emailText->GetValue(), "a@x.org");
    EXPECT_TRUE(dialog->passcodeText->HasFlag(wxTE_PASSWORD));
    // The e-mail field is left out because it is narrower: it shares the 400 pixels with the
    // button, 240 for the field and 150 for the button.
    for (wxTextCtrl* field : {dialog->presetText, dialog->userText, dialog->passcodeText})
        EXPECT_EQ(field->GetSize().x, 400);
    EXPECT_EQ(dialog->emailText->GetSize().x, 240);
    EXPECT_EQ(dialog->requestPasscodeButton->GetSize(), wxSize(150, dialog->emailText->GetSize().y));
    EXPECT_EQ(dialog->presetLabel->GetLabel(), "preset");
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "&share preset");
    std::vector<wxWindow*> order;
    communitytest::focusOrder(dialog, &order);
    const std::vector<wxWindow*> expected = {dialog->presetText, dialog->userText, dialog->passcodeText,
                                             dialog->emailText, dialog->requestPasscodeButton,
                                             dialog->FindWindow(wxID_CANCEL), dialog->FindWindow(wxID_OK)};
    EXPECT_EQ(order, expected);
}

TEST_F(ShareDialogTest, FieldChecks)
{
    fill("my beat", "ann", ""); // an empty passcode
    share();
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't share preset"),
                                              wxString("please fill in the preset, user and passcode fields")));
    EXPECT_EQ(recorder.messages.back().parent, parent);

    // One character above the limit; the user name and passcode are valid, so the title alone is
    // refused.
    fill(wxString('t', 33), "ann", "pc1");
    share();
    EXPECT_EQ(recorder.last().second,
              "the preset, user and passcode fields should be no longer than 32 characters");
    // Field checks come before the write-back, so both strings still hold what the fixture gave
    // them.
    EXPECT_EQ(preset, "my beat"); // nothing written back
    EXPECT_EQ(passcode, "");
    EXPECT_TRUE(server->requestLines().empty());

    fill(wxString('t', 32), "ann", "pc1"); // 32 characters pass
    share();
    // The two messages are the refusals above; the accepted title of 32 characters adds none.
    EXPECT_EQ(recorder.messages.size(), 2u);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(preset, wxString('t', 32));
}

TEST_F(ShareDialogTest, ASharedPresetNamesItsLoopByFileNameAlone)
{
    fill("my beat", "ann", "pc1");
    share();
    EXPECT_TRUE(recorder.messages.empty());
    const std::string request = server->lastRequestLine();
    // rfind with position 0 can match only at the start, so this tests a prefix. The text after
    // "state1=" is left out and checked through the stored preset instead.
    EXPECT_EQ(request.rfind("GET /share?title=my%20beat&sample=My%20Loop.wav&author=ann&passcode=pc1&state1=", 0), 0u)
        << request;
    ASSERT_EQ(server->presets().size(), 1u);
    EXPECT_EQ(server->presets()[0].sample, "My Loop.wav");
    // Neither the "fileIn=" entry nor the local folder reaches the server; the state starts at its
    // first "|".
    EXPECT_EQ(server->presets()[0].state, "|sliceNo=8|mapGrid=01#10#");
    EXPECT_EQ(email, "a@x.org"); // "share preset" never writes the e-mail
}

TEST_F(ShareDialogTest, AFailedUploadKeepsTheDialogAndTheTypedFields)
{
    // These values pass the dialog's checks and are written back before the upload, which is why
    // the refused title and passcode turn up in the fixture's strings.
    fill("other", "ann", "wrong");
    share();
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't share preset"), wxString("wrong user name or passcode")));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(preset, "other");
    EXPECT_EQ(passcode, "wrong");

    setenv("VRANKER_COMMUNITY_URL", deadAddress().c_str(), 1);
    share();
    EXPECT_EQ(recorder.last().second, "can't open stream");
    click(dialog->FindWindow(wxID_CANCEL));
    EXPECT_EQ(preset, "other"); // a cancel keeps what was typed
}

TEST_F(ShareDialogTest, RequestPasscodeWritesTheEmailOnly)
{
    dialog->userText->ChangeValue("new user");
    dialog->emailText->ChangeValue("ab");
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.last().second, "valid email address required");
    dialog->emailText->ChangeValue("n@x.org");
    click(dialog->requestPasscodeButton);
    // The one message is the refusal of "ab"; the successful request adds none.
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(email, "n@x.org");
    // The user field holds "new user" by now, but requesting a passcode does not write it back.
    EXPECT_EQ(author, "ann");
    server->setBehaviour("/passcode", {CommunityTestServer::Fault::Status, 500, 0, 0});
    dialog->userText->ChangeValue("third");
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't share preset"), wxString("can't connect to server")));
}

TEST_F(ShareDialogTest, TheShareCommand)
{
    // shared: true, so the main window refreshes its list
    wxString title = "cmd beat", user = "ann", code = "pc1", mail = "";
    // The fixture's own ShareDialog is open as well, but it is not modal, so the driver passes
    // over it and waits for the one the command opens.
    ModalDriver<ShareDialog> ok([](ShareDialog& d) { click(d.FindWindow(wxID_OK)); });
    EXPECT_TRUE(runShareCommand(parent, STATE, "/x/My Loop.wav", &title, &user, &code, &mail));
    EXPECT_TRUE(ok.ran);
    EXPECT_EQ(server->presets().back().title, "cmd beat");

    // The first driver is still alive but has stopped its timer after its one run, so only this
    // one acts on the second dialog.
    ModalDriver<ShareDialog> cancel([](ShareDialog& d) { click(d.FindWindow(wxID_CANCEL)); });
    EXPECT_FALSE(runShareCommand(parent, STATE, "/x/My Loop.wav", &title, &user, &code, &mail));
    EXPECT_TRUE(cancel.ran);

    // a state too long for the service is refused before any dialog opens
    server->clearRequests();
    // The 3989 in the message counts the escaped state. Of 4000 characters, the 15 of
    // "fileIn=/x/a.wav" drop out, leaving 3985; "|" and "=" become three characters each, which
    // adds 4.
    wxString tooLong = "fileIn=/x/a.wav|k=";
    while (tooLong.length() < 4000)
        tooLong += "v";
    // Typed as wxDialog so that a modal dialog of whatever kind is caught, fails the test and is
    // ended instead of blocking it.
    ModalDriver<wxDialog> none([](wxDialog& d) {
        ADD_FAILURE() << "a dialog opened";
        d.EndModal(wxID_ABORT);
    });
    EXPECT_FALSE(runShareCommand(parent, tooLong, "/x/a.wav", &title, &user, &code, &mail));
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't share preset"),
                                              wxString("the machine state is too long to share: 3989 "
                                                       "characters, the community service takes at most 3491")));
    EXPECT_TRUE(server->requestLines().empty());
}
