// Shows the notebook in a test frame and saves what the screen shows as PNG
// files (in "settings-screenshots" under the working folder) to look at by eye.
#include "SettingsTestSupport.h"

#include "../views/ViewTestSupport.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/treebook.h>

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
    EXPECT_TRUE(tremolo.SaveFile(viewtest::shotPath("settings-screenshots", "fx-tremolo.png"), wxBITMAP_TYPE_PNG));

    book->SetSelection(0);
    book->masterTreebook->SetSelection(2); // master filter > filter
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(viewtest::shotPath("settings-screenshots", "master-filter.png"), wxBITMAP_TYPE_PNG));

    book->fxTreebook->SetSelection(1); // show
    book->SetSelection(1);
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(viewtest::shotPath("settings-screenshots", "fx-show.png"), wxBITMAP_TYPE_PNG));
    book->SetSelection(3);
    viewtest::pump();
    EXPECT_TRUE(viewtest::capture(frame).SaveFile(viewtest::shotPath("settings-screenshots", "presets.png"), wxBITMAP_TYPE_PNG));
}
