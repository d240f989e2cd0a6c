// Every window the program shows, one after the other, shot from the X server
// into "screenshots/<width>x<height>" under the working folder: the main
// window in its normal and transport-only views (playing, with the help pane,
// with 32 slices), each notebook page and tree node that holds controls, the
// share and rate dialogs with their "new user" box, the update dialog in both
// forms and the about box. The pictures are for looking at; the checks ask
// that each window lies on the screen, that no control of a notebook page
// reaches past the page's side, that dialogs hold their sizers and keep their
// fields off box frames, and that the status fields show their whole texts.
#include "CommunityGuiTestSupport.h"
#include "FrameTestSupport.h"
#include "XScreenshot.h"

#include "RateDialog.h"
#include "ShareDialog.h"
#include "UpdateCommand.h"
#include "UpdateDialog.h"

#include <wx/display.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/treebook.h>

using communitytest::ModalDriver;

namespace {

wxString screenFolder()
{
    const wxSize screen = wxGetDisplaySize();
    return wxString::Format("screenshots/%dx%d", screen.x, screen.y);
}

void shot(const wxString& name)
{
    const wxString file = xshot::path(screenFolder().utf8_str(), (name + ".png").utf8_str());
    EXPECT_TRUE(xshot::root(file)) << file;
}

// A file-name form of a node label: "time/pitch" gives "time-pitch".
wxString slug(wxString text)
{
    text.Replace(" ", "-");
    text.Replace("/", "-");
    return text;
}

// Whether a window lies wholly on the screen.
bool onScreen(wxWindow* window)
{
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    return screen.Contains(window->GetScreenRect());
}

// Controls of a page that reach past its right edge: the page scrolls
// vertically, but a control cut at the side is cut for good.
void expectInsideHorizontally(wxScrolledWindow* page, const wxString& where)
{
    const int width = page->GetClientSize().x;
    for (wxWindow* child : page->GetChildren()) {
        if (!child->IsShown())
            continue;
        const wxRect r = child->GetRect();
        EXPECT_LE(r.GetRight(), width - 1) << where << ": " << wxString(child->GetClassInfo()->GetClassName())
                                           << " \"" << child->GetLabel() << "\" ends at " << r.GetRight()
                                           << " in a page " << width << " wide";
    }
}

// Controls inside a labelled box stay off its frame lines, which GTK draws
// at the box's edges without keeping its children clear of them. The
// children's origin lies below the box's label, inside its client size.
void expectClearOfBoxFrames(wxWindow* window, const wxString& where)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = wxDynamicCast(child, wxStaticBox)) {
            int top = 0, other = 0;
            box->GetBordersForSizer(&top, &other);
            const wxSize inside(box->GetClientSize().x, box->GetClientSize().y - top);
            for (wxWindow* control : box->GetChildren()) {
                const wxRect r = control->GetRect();
                EXPECT_TRUE(r.x >= 1 && r.GetRight() <= inside.x - 2 && r.GetBottom() <= inside.y - 2)
                    << where << ": \"" << control->GetLabel() << "\" at " << r.x << "," << r.y << " "
                    << r.width << "x" << r.height << " in the box \"" << box->GetLabel() << "\" of "
                    << inside.x << "x" << inside.y;
            }
        }
        expectClearOfBoxFrames(child, where);
    }
}

// Shoots the selected notebook page; a page taller than the pane is shot
// again scrolled to its end.
void shootPage(wxScrolledWindow* page, const wxString& name)
{
    shot(name);
    expectInsideHorizontally(page, name);
    if (page->GetVirtualSize().y > page->GetClientSize().y) {
        page->Scroll(0, page->GetVirtualSize().y);
        shot(name + "-end");
        page->Scroll(0, 0);
    }
}

class WindowShots : public CommunityServerTest {
protected:
    void SetUp() override
    {
        CommunityServerTest::SetUp();
        frametest::freshXdg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        frame = new vrankerFrame(nullptr, "vranker");
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        wxYield();
        ASSERT_TRUE(frame->isLoopLoaded());
        ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
        frame->DoCheckState();
        ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
        frame->DoCheckState();
    }
    void TearDown() override
    {
        frametest::destroyFrame(frame);
        CommunityServerTest::TearDown();
    }

    // Shoots a modal dialog of type D from inside its loop, then cancels it.
    template <typename D, typename Open>
    void shootModal(const wxString& name, Open open)
    {
        bool shown = false;
        ModalDriver<D> driver([&](D& dialog) {
            dialog.Raise();
            shot(name);
            shown = true;
            EXPECT_TRUE(onScreen(&dialog)) << name;
            expectClearOfBoxFrames(&dialog, name);
            if (wxSizer* sizer = dialog.GetSizer()) {
                EXPECT_GE(dialog.GetClientSize().x, sizer->GetMinSize().x) << name;
                EXPECT_GE(dialog.GetClientSize().y, sizer->GetMinSize().y) << name;
            }
            dialog.EndModal(wxID_CANCEL);
        });
        open();
        EXPECT_TRUE(shown) << name;
        for (const communitytest::Message& m : messages.messages)
            ADD_FAILURE() << name << ": " << m.caption << ": " << m.text;
        messages.messages.clear();
    }

    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Lets the media controls and timers run until pred holds.
    template <typename Pred>
    bool pumpUntil(Pred pred)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred() && std::chrono::steady_clock::now() < until) {
            wxYield();
            wxMilliSleep(5);
        }
        return pred();
    }

    // Each status field from first on shows its whole text. The bar writes
    // 2 pixels in from each side of a field's rectangle and keeps the last
    // field's text off its size grip, a square as high as the bar less 2 pixels.
    void expectStatusFits(int first)
    {
        wxStatusBar* bar = frame->GetStatusBar();
        const int last = bar->GetFieldsCount() - 1;
        for (int field = first; field <= last; ++field) {
            wxRect rect;
            ASSERT_TRUE(bar->GetFieldRect(field, rect));
            const int room = rect.width - 4 - (field == last ? bar->GetClientSize().y - 2 : 0);
            const wxString text = bar->GetStatusText(field);
            EXPECT_LE(bar->GetTextExtent(text).x, room)
                << "field " << field << " \"" << text << "\" in " << room << " pixels";
        }
    }

    // Message boxes are recorded, never shown: none is expected.
    communitytest::MessageRecorder messages;
    vrankerFrame* frame = nullptr;
};

} // namespace

TEST_F(WindowShots, MainWindowInItsTwoViews)
{
    const wxSize screen = wxGetDisplaySize();
    shot("main-window");
    // At 1024 by 768 the window fills the screen; on a larger one it keeps its size.
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
    EXPECT_TRUE(onScreen(frame)) << screen.x << "x" << screen.y;
    expectStatusFits(0);

    // Playing fills the transport and position fields.
    command(ID_PLAY_VRANKED);
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_TRUE(pumpUntil([&] {
        return status->GetStatusText(STATUS_TRANSPORT) == "playing" && !status->GetStatusText(STATUS_POSITION).empty();
    }));
    shot("main-window-playing");
    expectStatusFits(0);

    frame->DoToggleHelp();
    shot("main-window-help");
    frame->DoToggleHelp();

    frame->DoTransportOnly();
    shot("transport-only");
    EXPECT_TRUE(onScreen(frame));
    // The window shrinks to the tool bar: only field 0 may have to shorten its message.
    expectStatusFits(1);
    frame->DoTransportOnly();
    command(ID_STOP);
    ASSERT_TRUE(pumpUntil([&] { return status->GetStatusText(STATUS_TRANSPORT) == "stopped"; }));

    // The most slices the grids take, with their narrowest columns' labels.
    frame->getSliceNoCtrl()->SetValue(32);
    frame->DoSliceNoChanged();
    ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
    frame->DoCheckState();
    shot("main-window-32-slices");
}

TEST_F(WindowShots, EveryNotebookPageAndNode)
{
    SettingsBook* book = frame->getSettingsBook();
    ASSERT_TRUE(frame->isControlsShown());
    struct Tree {
        int page;
        wxTreebook* book;
    } trees[] = {{0, book->masterTreebook}, {1, book->fxTreebook}};
    for (const Tree& tree : trees) {
        book->SetSelection(tree.page);
        const wxString pageName = book->GetPageText(tree.page);
        for (size_t i = 0; i < tree.book->GetPageCount(); ++i) {
            auto* page = wxDynamicCast(tree.book->GetPage(i), wxScrolledWindow);
            ASSERT_NE(page, nullptr);
            if (page->GetChildren().empty())
                continue; // parent nodes and effects without settings show a blank page
            tree.book->SetSelection(i);
            const wxString name = wxString::Format("settings-%s-%02d-%s", pageName, static_cast<int>(i),
                                                   slug(tree.book->GetPageText(i)));
            shootPage(page, name);
        }
    }
    for (int p = 2; p < static_cast<int>(book->GetPageCount()); ++p) {
        book->SetSelection(p);
        auto* page = wxDynamicCast(book->GetPage(p), wxScrolledWindow);
        ASSERT_NE(page, nullptr);
        const wxString name = wxString::Format("settings-%d-%s", p, book->GetPageText(p));
        shootPage(page, name);
    }
}

TEST_F(WindowShots, ShareAndRateDialogsWithTheirPasscodeBox)
{
    // Most 16-slice states are too long for the service and are refused
    // before the dialog opens; an 8-slice state is shared.
    frame->getSliceNoCtrl()->SetValue(8);
    frame->DoSliceNoChanged();
    frame->shareAuthor() = "dj test";
    frame->shareEmail() = "dj@example.org";
    shootModal<ShareDialog>("share-dialog", [&] { command(ID_SHARE_PRESET); });

    SettingsBook* book = frame->getSettingsBook();
    book->SetSelection(3);
    ASSERT_GT(book->communityListView->GetItemCount(), 0);
    book->communityListView->Focus(0);
    shootModal<RateDialog>("rate-dialog", [&] { book->rateCommunityPreset(); });
}

TEST_F(WindowShots, UpdateDialogInBothForms)
{
    const UpdateAddresses addresses = {server->baseUrl() + "/version", "https://example.org/download",
                                       "example.org"};
    server->setVersionBody("1160");
    shootModal<UpdateDialog>("update-none", [&] { checkForUpdates(frame, addresses); });
    server->setVersionBody("1170");
    shootModal<UpdateDialog>("update-available", [&] { checkForUpdates(frame, addresses); });
}

TEST_F(WindowShots, AboutBox)
{
    command(wxID_ABOUT);
    // GTK's about box is not modal: it stays open beside the window.
    wxGenericAboutDialog* box = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* about = dynamic_cast<wxGenericAboutDialog*>(w))
            box = about;
    ASSERT_NE(box, nullptr);
    shot("about");
    EXPECT_TRUE(onScreen(box));
    box->Destroy();
}
