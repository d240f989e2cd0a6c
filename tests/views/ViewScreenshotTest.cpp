// Shows each view in a test frame and saves what the screen shows as PNG files
// (in "view-screenshots" under the working folder) to look at by eye; the
// checks only ask that each view put dark pixels where it draws.
#include "ChainBox.h"
#include "FxPlotWindow.h"
#include "WaveWindow.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cmath>

TEST(ViewScreenshot, EachViewDrawsInATestFrame)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(0, 0), wxSize(640, 480));
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    WaveWindow* wave = new WaveWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 75));
    column->Add(wave, 0, wxEXPAND);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    FxPlotWindow* plot = new FxPlotWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
    row->Add(plot, 0, wxALL, 10);
    ChainBox* chain = new ChainBox(frame, wxID_ANY, {"master distort", "compress", "loudness", "eq", "gate"});
    row->Add(chain, 1, wxEXPAND | wxALL, 10);
    column->Add(row, 1, wxEXPAND);
    frame->SetSizer(column);
    frame->Show();
    viewtest::pump();

    std::vector<double> envelope(400);
    for (size_t i = 0; i < envelope.size(); ++i)
        envelope[i] = std::fabs(std::sin(i * 0.05)) * std::exp(-0.004 * static_cast<double>(i % 100));
    wave->setEnvelope(&envelope);

    std::vector<double> curve(200);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = 0.5 + 0.5 * std::sin(i * 6.283185307179586 / 100.0);
    plot->setData(&curve);
    chain->cloneSelected();
    viewtest::pump();

    const wxImage waveShot = viewtest::capture(wave);
    const wxImage plotShot = viewtest::capture(plot);
    const wxImage frameShot = viewtest::capture(frame);
    ASSERT_TRUE(waveShot.IsOk());
    EXPECT_TRUE(waveShot.SaveFile(viewtest::shotPath("view-screenshots", "wave.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(plotShot.SaveFile(viewtest::shotPath("view-screenshots", "plot.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(frameShot.SaveFile(viewtest::shotPath("view-screenshots", "views.png"), wxBITMAP_TYPE_PNG));

    // Left of x = 85 the wave view is background only.
    EXPECT_EQ(viewtest::darkPixels(waveShot, wxRect(0, 0, 80, waveShot.GetHeight())), 0);
    EXPECT_GT(viewtest::darkPixels(waveShot, wxRect(85, 0, 400, waveShot.GetHeight())), 1000);
    EXPECT_GT(viewtest::darkPixels(plotShot, wxRect(0, 0, 200, 100)), 100);
    viewtest::destroyNow(frame);
}
