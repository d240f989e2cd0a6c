/*
 * Drives the rating dialog against the test server and checks its layout, its field checks, the
 * requests it sends and the values it hands back. Each test starts with a dialog that is shown but
 * not modal, so a click returns at once and the dialog can still be examined. The dialog holds
 * pointers to strings of the fixture, which makes a write-back visible as a change there. Controls
 * must be filled before the click; the outcome is then read from the recorder, the server's
 * request log and whether the dialog is still shown.
 */
#include "CommunityGuiTestSupport.h"
#include "CommunityServerFixture.h"
#include "RateDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using communitytest::click;

namespace {

// The strings the dialog points to are members here, so they outlive it: DialogTest::TearDown
// destroys the dialog before the fixture's members go.
class RateDialogTest : public communitytest::DialogTest<RateDialog> {
protected:
    void SetUp() override
    {
        // Must come first, since it creates the server and the parent frame used below.
        DialogTest::SetUp();
        server->addUser("ann", "pc1");
        server->addPreset({"beat one", "bob", "a.wav", "|sliceNo=8", 0, 0});
        // "beat one" goes in twice, once as the window caption and once through the title pointer
        // as the preset to rate. The server knows a preset of that name, so a rating can succeed.
        showDialog(new RateDialog(parent, "beat one", &title, &author, &passcode, &email));
    }
    void fill(const wxString& user, const wxString& code)
    {
        // ChangeValue sets the text without sending a text event, so no handler runs before the
        // click.
        dialog->userText->ChangeValue(user);
        dialog->passcodeText->ChangeValue(code);
    }
    void rate() { click(dialog->FindWindow(wxID_OK)); }

    // "kept" marks author and passcode: as long as a test still finds it there, the dialog has not
    // written that field back.
    wxString title = "beat one", author = "kept", passcode = "kept", email = "me@x.org";
};

} // namespace

TEST_F(RateDialogTest, LayoutFieldsAndOrder)
{
    EXPECT_EQ(dialog->GetTitle(), "beat one");
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
    ASSERT_EQ(dialog->ratingCombo->GetCount(), 5u);
    // Item i stands for the rating i + 1, so index 0 is one star and index 4 is five.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->ratingCombo->GetString(i), RateDialog::ratingStars(i + 1));
    EXPECT_EQ(RateDialog::ratingStars(1), wxString::FromUTF8("\u2605\u2606\u2606\u2606\u2606"));
    // A rating outside 1 to 5 gets three filled stars, the same text as a rating of 3.
    for (int outside : {0, 6, -3})
        EXPECT_EQ(RateDialog::ratingStars(outside), wxString::FromUTF8("\u2605\u2605\u2605\u2606\u2606"));
    EXPECT_EQ(dialog->ratingCombo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog->ratingCombo->GetHint(), "rate...");
    // GTK hides the hint of the focused combo box: the entry shows the prompt itself.
    EXPECT_EQ(dialog->ratingCombo->GetValue(), "rate...");
    EXPECT_TRUE(dialog->ratingCombo->HasFlag(wxCB_READONLY));
    EXPECT_EQ(dialog->comboFont->GetPointSize(), 8);

    EXPECT_EQ(dialog->userText->GetValue(), "kept");
    EXPECT_EQ(dialog->passcodeText->GetValue(), "kept");
    EXPECT_EQ(dialog->emailText->GetValue(), "me@x.org");
    EXPECT_TRUE(dialog->passcodeText->HasFlag(wxTE_PASSWORD));
    EXPECT_FALSE(dialog->userText->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog->ratingCombo->GetSize().x, 400);
    EXPECT_EQ(dialog->userText->GetSize().x, 400);
    EXPECT_EQ(dialog->emailText->GetSize().x, 240);
    EXPECT_EQ(dialog->requestPasscodeButton->GetSize().x, 150);
    // Compared with the text field instead of a number, because the height of a control depends on
    // the platform's theme.
    EXPECT_EQ(dialog->requestPasscodeButton->GetSize().y, dialog->emailText->GetSize().y);
    EXPECT_EQ(dialog->requestPasscodeButton->GetId(), 0);
    EXPECT_EQ(dialog->requestPasscodeButton->GetLabel(), "request passcode");
    EXPECT_EQ(dialog->userLabel->GetLabel(), "user");
    EXPECT_EQ(dialog->passcodeLabel->GetLabel(), "passcode");
    EXPECT_EQ(dialog->emailLabel->GetLabel(), "email");
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "&rate preset");
    EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->GetLabel(), "&cancel");

    std::vector<wxWindow*> order;
    // Creation order is also the order in which Tab moves through the controls, so cancel is
    // reached before the OK button.
    communitytest::focusOrder(dialog, &order);
    const std::vector<wxWindow*> expected = {dialog->ratingCombo, dialog->userText,
                                             dialog->passcodeText, dialog->emailText,
                                             dialog->requestPasscodeButton,
                                             dialog->FindWindow(wxID_CANCEL), dialog->FindWindow(wxID_OK)};
    EXPECT_EQ(order, expected);
}

TEST_F(RateDialogTest, FieldChecksAndWhatIsWrittenBack)
{
    // Only the user name is missing here, which shows that one empty field is enough for a
    // refusal.
    fill("", "pc1");
    rate();
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't rate preset"),
                                              wxString("please fill in the user and passcode fields")));
    EXPECT_EQ(recorder.messages.back().parent, parent); // owned by the dialog's parent
    EXPECT_EQ(author, "kept");

    // 33 is one above the limit of 32. Both checks run before the write-back, so author is still
    // "kept" afterwards.
    fill(wxString('u', 33), "pc1");
    rate();
    EXPECT_EQ(recorder.last().second,
              "the title, user and passcode fields should be no longer than 32 characters");
    EXPECT_EQ(author, "kept");

    // no rating: the user name and passcode are already the main window's
    fill("ann", "pc1");
    rate();
    EXPECT_EQ(recorder.last().second, "rating required");
    EXPECT_EQ(author, "ann");
    EXPECT_EQ(passcode, "pc1");
    EXPECT_EQ(email, "me@x.org"); // only the passcode button writes it
    // Covers all three attempts above: each was refused in the dialog, before a request was made.
    EXPECT_TRUE(server->requestLines().empty());
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(RateDialogTest, TheFirstItemRatesOneAndTheLastFive)
{
    fill("ann", "pc1");
    dialog->ratingCombo->SetSelection(0);
    EXPECT_EQ(dialog->ratingCombo->GetValue(), RateDialog::ratingStars(1)); // the prompt gives way
    rate();
    EXPECT_EQ(server->lastRequestLine(), line("/rate?rating=1&preset=beat%20one&user=ann&passcode=pc1"));
    EXPECT_FALSE(dialog->IsShown()); // success ends the dialog
    EXPECT_TRUE(recorder.messages.empty());

    // Success only hid the dialog, as it is not modal. The object still exists and can be shown
    // and used a second time.
    dialog->Show();
    dialog->ratingCombo->SetSelection(4);
    rate();
    EXPECT_EQ(server->lastRequestLine(), line("/rate?rating=5&preset=beat%20one&user=ann&passcode=pc1"));
    // The preset starts at a sum of 0, so the ratings 1 and 5 add up to 6.
    EXPECT_EQ(server->presets()[0].ratingSum, 6);
}

TEST_F(RateDialogTest, ARefusedRatingKeepsTheDialogOpenWithItsChoice)
{
    // The passcode passes the dialog's own checks, so this refusal comes from the server.
    fill("ann", "wrong");
    dialog->ratingCombo->SetSelection(2);
    rate();
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't rate preset"), wxString("wrong user name or passcode")));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->ratingCombo->GetSelection(), 2);
    // The fields are written back before the server answers, so even a refused passcode reaches
    // the caller's string.
    EXPECT_EQ(passcode, "wrong");

    setenv("VRANKER_COMMUNITY_URL", deadAddress().c_str(), 1);
    rate();
    EXPECT_EQ(recorder.last().second, "can't open stream");
    EXPECT_TRUE(dialog->IsShown());

    // a title over 32 characters can never be rated
    title = wxString('t', 33);
    // This dialog lives on the stack and is never shown; its OK button works all the same. It
    // leaves scope before TearDown destroys the parent, which would otherwise delete it as a
    // child.
    RateDialog longTitle(parent, title, &title, &author, &passcode, &email);
    longTitle.ratingCombo->SetSelection(0);
    longTitle.userText->ChangeValue("ann");
    longTitle.passcodeText->ChangeValue("pc1");
    click(longTitle.FindWindow(wxID_OK));
    // User and passcode are short enough here, so the 33 characters of the title cause the
    // refusal.
    EXPECT_EQ(recorder.last().second,
              "the title, user and passcode fields should be no longer than 32 characters");
}

TEST_F(RateDialogTest, RequestPasscodeButton)
{
    // Both fields are unusable, and the message names the user: that check comes before the one on
    // the e-mail address.
    dialog->userText->ChangeValue("");
    dialog->emailText->ChangeValue("bad");
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't request passcode"), wxString("user name required")));
    EXPECT_TRUE(server->requestLines().empty());

    dialog->userText->ChangeValue("new one");
    dialog->emailText->ChangeValue("n@x.org");
    // The refusal above has already left a message, so success is shown by an unchanged count and
    // not by an empty recorder.
    const size_t before = recorder.messages.size();
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.messages.size(), before); // success shows nothing
    EXPECT_EQ(email, "n@x.org");
    EXPECT_EQ(author, "kept"); // the OK button writes the user name, not this one
    EXPECT_EQ(server->issuedPasscode("new one"), "pc-new one");
    EXPECT_TRUE(dialog->IsShown());

    // The same name again: the first click registered it on the server, so this one is turned
    // down.
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.last().second, "user name already in use");

    // A failing server is reported under the dialog's main caption, "can't rate preset", while the
    // missing user name above came under "can't request passcode".
    server->setBehaviour("/passcode", {CommunityTestServer::Fault::Status, 500, 0, 0});
    dialog->userText->ChangeValue("third");
    click(dialog->requestPasscodeButton);
    EXPECT_EQ(recorder.last(), std::make_pair(wxString("can't rate preset"), wxString("can't connect to server")));
}
