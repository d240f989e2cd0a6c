/*
 * Drives the community preset list through a real main window, with the server fixture answering
 * its requests. One test follows a preset from the server into the list and then into the window,
 * where its loop and slice count must arrive and be rendered. The other points the client at a
 * dead address and expects one message and an unchanged list. Both replace the notebook's
 * showMessage hook, so no message box can block the run.
 */
#include "FrameTestSupport.h"

#include "CommunityServerFixture.h"
#include "ProgramFolders.h"

#include <wx/listctrl.h>
#include <wx/spinctrl.h>

namespace {

// A main window whose community client talks to a test server of ours.
class FrameCommunityTest : public CommunityServerTest {
protected:
    void SetUp() override
    {
        // The server fixture comes up before the window is built and goes down after the window is
        // destroyed, so the window never outlives the service it talks to.
        CommunityServerTest::SetUp();
        frametest::freshXdg("community");
        frame = new vrankerFrame(nullptr, "vranker");
        frame->Show();
        wxYield();
    }
    void TearDown() override
    {
        frametest::destroyFrame(frame);
        CommunityServerTest::TearDown();
    }
    vrankerFrame* frame = nullptr;
};

} // namespace

TEST_F(FrameCommunityTest, RefreshAndDownloadThroughTheWindow)
{
    server->addPreset({"four floor eight", "dj test", "Four_Floor.wav",
                       "|sliceNo=8|mapGrid=10000000#01000000#00100000#00010000#00001000#00000100#00000010#00000001#",
                       9, 2});
    SettingsBook* book = frame->getSettingsBook();
    // No message is expected on this path, so one that does appear fails the test with its own
    // text.
    book->showMessage = [](const wxString& caption, const wxString& text) {
        ADD_FAILURE() << caption.utf8_str() << ": " << text.utf8_str();
    };
    book->refreshCommunityList();
    EXPECT_EQ(server->lastRequestLine(), line("/presets"));
    // An assertion rather than an expectation, because the lines below read and select row 0.
    ASSERT_EQ(book->communityListView->GetItemCount(), 1);
    EXPECT_EQ(book->communityListView->GetItemText(0, 0), "four floor eight");

    book->communityListView->Select(0);
    book->downloadCommunityPreset();
    EXPECT_EQ(frame->getInputFile(), getSamplesDir() + "Four_Floor.wav");
    EXPECT_EQ(frame->getSliceNoCtrl()->GetValue(), 8);
    EXPECT_TRUE(frame->isLoopLoaded());
    EXPECT_EQ(frame->undoHistory().size(), 1u); // the download opened its loop afresh
    EXPECT_TRUE(frame->renderControl().hasOutputFor(frame->getMachineState()));
}

TEST_F(FrameCommunityTest, AnUnreachableServiceLeavesTheListAsItWas)
{
    SettingsBook* book = frame->getSettingsBook();
    const int rows = book->communityListView->GetItemCount();
    // The window already exists here, so the refresh has to pick up the changed address when it
    // makes its request.
    setenv("VRANKER_COMMUNITY_URL", deadAddress().c_str(), 1);
    wxString shown;
    book->showMessage = [&](const wxString& caption, const wxString& text) { shown = caption + ": " + text; };
    book->refreshCommunityList();
    EXPECT_EQ(shown, "can't refresh: check internet connection");
    EXPECT_EQ(book->communityListView->GetItemCount(), rows);
}
