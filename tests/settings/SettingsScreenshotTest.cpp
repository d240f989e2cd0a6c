// Shows the notebook in a test frame and saves what the screen shows as PNG
// files (in "settings-screenshots" under the working folder) to look at by eye.
#include "SettingsTestSupport.h"

#include "../views/ViewTestSupport.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/treebook.h>

namespace {

wxString shotPath(const char* name)
{
    const wxString dir = wxFileName::GetCwd() + "/settings-screenshots";
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir + "/" + name;
}

} // namespace

using settingstest::BookTest;

TEST_F(BookTest, ScreenshotsOfSomePages)
{
    grid->Hide();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(book, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    book->SetSelection(1);
    book->fxTreebook->SetSelection(14); // tremolo
    viewtest::pump();
    EXPECT_EQ(book->previewCurve[settings::PREVIEW_TREMOLO].size(), 189u);
    const wxImage tremolo = viewtest::capture(frame);
    ASSERT_TRUE(tremolo.IsOk());
    EXPECT_TRUE(tremolo.SaveFile(shotPath("fx-tremolo.png"), wxBITMAP_TYPE_PNG));

    book->SetSelection(0);
    book->masterTreebook->SetSelection(2); // master filter > filter
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(shotPath("master-filter.png"), wxBITMAP_TYPE_PNG));

    book->fxTreebook->SetSelection(1); // show
    book->SetSelection(1);
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(shotPath("fx-show.png"), wxBITMAP_TYPE_PNG));
    book->SetSelection(3);
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(shotPath("presets.png"), wxBITMAP_TYPE_PNG));
}
