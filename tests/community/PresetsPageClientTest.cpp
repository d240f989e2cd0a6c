// The settings notebook's presets page with the real community client
// against the test server: refresh, download and rate.
#include "CommunityClient.h"
#include "CommunityGuiTestSupport.h"
#include "CommunityServerFixture.h"
#include "ProgramFolders.h"
#include "RateDialog.h"
#include "SettingsTestSupport.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using communitytest::click;
using communitytest::ModalDriver;

namespace {

// Fixture with a settings book on a real client, so button presses send requests to the test
// server. The fake host records the states it is given, and messages collects what would otherwise
// be shown in a box.
class PresetsPageClientTest : public CommunityServerTest {
protected:
    void SetUp() override
    {
        CommunityServerTest::SetUp();
        server->addUser("me", "secret");
        // The space and the ampersand in the title matter: both need escaping in the download and
        // rating requests checked below.
        server->addPreset({"amen & co", "ann lee", "Amen_Break.wav", "|sliceNo=4|compressCutoff=55", 9, 2});
        server->addPreset({"quiet", "bob", "Four_Floor.wav", "|sliceNo=8", 0, 0});
        frame = new wxFrame(nullptr, wxID_ANY, "settings", wxPoint(0, 0), wxSize(700, 900));
        grid = new EffectsGrid(frame, wxID_ANY, settingstest::effectRowNames(), 16, 16, -1, false);
        book = new SettingsBook(frame, &host, wxID_ANY, grid, 333, settingstest::finishingNames(), &client);
        book->showMessage = [this](const wxString& caption, const wxString& text) {
            messages.emplace_back(caption, text);
        };
    }
    void TearDown() override
    {
        // Deleting the frame takes its children, the grid and the book, with it. That must happen
        // while host and client still exist, because the book was given pointers to both.
        delete frame;
        CommunityServerTest::TearDown();
    }
    void press(int id) { click(wxWindow::FindWindowById(id, book)); }

    settingstest::FakeHost host;
    CommunityClient client;
    std::vector<std::pair<wxString, wxString>> messages;
    wxFrame* frame = nullptr;
    EffectsGrid* grid = nullptr;
    SettingsBook* book = nullptr;
};

} // namespace

TEST_F(PresetsPageClientTest, RefreshDownloadAndRate)
{
    press(SettingsBook::ID_REFRESH);
    EXPECT_TRUE(messages.empty());
    wxListView* list = book->communityListView;
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "amen & co");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 1), "bob");
    EXPECT_EQ(book->communityPresets, server->listText());

    list->Select(0);
    list->Focus(0);
    press(SettingsBook::ID_DOWNLOAD);
    // The title's own ampersand travels as %26. Unescaped it would end the title parameter after
    // "amen ".
    EXPECT_EQ(server->lastRequestLine(), line("/download?title=amen%20%26%20co&author=ann%20lee"));
    ASSERT_EQ(host.states.size(), 1u);
    // The stored state begins with "|", so "fileIn=", the samples folder, the file name and that
    // state join into one complete machine state.
    EXPECT_EQ(host.states[0].first, "fileIn=" + getSamplesDir() + "Amen_Break.wav|sliceNo=4|compressCutoff=55");
    EXPECT_TRUE(host.states[0].second);

    // the rate dialog over the notebook, captioned with the row's title
    wxString caption;
    // The driver has to exist before the press: the rate dialog is modal, so the press returns
    // only once the driver's timer has acted on it.
    ModalDriver<RateDialog> driver([&](RateDialog& dialog) {
        caption = dialog.GetTitle();
        // Index 3 is the fourth item, sent as rating=4.
        dialog.ratingCombo->SetSelection(3);
        click(dialog.FindWindow(wxID_OK));
    });
    press(SettingsBook::ID_RATE);
    EXPECT_TRUE(driver.ran);
    EXPECT_EQ(caption, "amen & co");
    const auto lines = server->requestLines();
    // Guards the size() - 2 index below, which would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], line("/rate?rating=4&preset=amen%20%26%20co&user=me&passcode=secret"));
    EXPECT_EQ(lines.back(), line("/presets")); // the list is refreshed after a rating
    // AfterFirst drops the stars before the space. The preset began with 2 votes, so one more
    // makes 3.
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 3).AfterFirst(' '), "(3 votes)");
}

TEST_F(PresetsPageClientTest, FailuresLeaveTheListAndTheControls)
{
    press(SettingsBook::ID_REFRESH);
    wxListView* list = book->communityListView;
    list->Select(1);
    list->Focus(1);

    // a cancelled rating sends nothing and refreshes nothing
    server->clearRequests();
    ModalDriver<RateDialog> cancel([](RateDialog& dialog) { click(dialog.FindWindow(wxID_CANCEL)); });
    press(SettingsBook::ID_RATE);
    EXPECT_TRUE(cancel.ran);
    EXPECT_TRUE(server->requestLines().empty());

    // In this answer sliceNo has no "=" and no value, so the download succeeds but its state is
    // refused.
    server->setAnswer("/download", "Four_Floor.wav,sliceNo");
    // 77 is a marker: finding it again after the download shows that a refused state changes no
    // control.
    book->compressCutoff->SetValue(77);
    press(SettingsBook::ID_DOWNLOAD);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_pair(wxString("can't download"),
                                          wxString("the downloaded preset is not a valid machine state")));
    EXPECT_EQ(book->compressCutoff->GetValue(), 77);
    EXPECT_TRUE(host.states.empty());

    // The client already exists, yet the new address applies to its next requests. Messages add
    // up: one from above and two here make three.
    setenv("VRANKER_COMMUNITY_URL", deadAddress().c_str(), 1);
    press(SettingsBook::ID_REFRESH);
    press(SettingsBook::ID_DOWNLOAD);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], std::make_pair(wxString("can't refresh"), wxString("check internet connection")));
    EXPECT_EQ(messages[2], std::make_pair(wxString("can't download"), wxString("check internet connection")));
    // Both rows come from the first refresh; a failed one does not empty the list.
    EXPECT_EQ(list->GetItemCount(), 2);
}
