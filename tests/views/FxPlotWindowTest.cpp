/*
 * Checks how a plot window turns values into pixels and when it rereads its data. The static
 * geometry functions are tested without a window; the fixture then shows a real one in a frame so
 * that paint events occur. The window keeps a pointer to the caller's vector and rebuilds its
 * points from it on setData and on repaint, except after an empty curve, when it waits for the
 * next setData.
 */
#include "FxPlotWindow.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>


TEST(FxPlotGeometry, OriginAndRowsForKnownValues)
{
    // The double nearest 0.95 lies slightly below it, so 0.95 times 100 truncates to 94 and not
    // 95.
    EXPECT_EQ(FxPlotWindow::originRow(100), 94);
    EXPECT_EQ(FxPlotWindow::originRow(60), 56);
    EXPECT_EQ(FxPlotWindow::originRow(150), 142);

    // Device row = origin row - upward offset.
    struct Row {
        double value;
        // Offsets are truncated towards zero: at height 100, 0.25 gives 22.5, hence 22 and row 72,
        // and -0.05 gives -4.5, hence -4 and row 98.
        int row;
    } rows[] = {{0.0, 94}, {1.0, 4}, {0.5, 49}, {0.25, 72}, {-0.05, 98}};
    for (const Row& r : rows)
        EXPECT_EQ(94 - FxPlotWindow::valueOffset(100, r.value), r.row) << "value " << r.value;

    // x is the index of the value and y is the upward offset from the origin, not a device row, so
    // 0.5 gives 45.
    const std::vector<wxPoint> pts = FxPlotWindow::curvePoints({0.0, 0.5, 1.0}, 100);
    EXPECT_EQ(pts, (std::vector<wxPoint>{{0, 0}, {1, 45}, {2, 90}}));
}

namespace {

class FxPlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(300, 200));
        plot = new FxPlotWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 100));
        frame->Show();
        viewtest::pump();
    }
    void TearDown() override { viewtest::destroyNow(frame); }

    wxFrame* frame = nullptr;
    FxPlotWindow* plot = nullptr;
};

} // namespace

TEST_F(FxPlotWindowTest, SetDataKeepsTheBufferAndNullChangesNothing)
{
    EXPECT_EQ(plot->GetName(), "panel");
    EXPECT_EQ(plot->getPlotHeight(), 100);
    EXPECT_EQ(plot->getPlotWidth(), 120);
    plot->setData(nullptr);
    EXPECT_EQ(plot->getData(), nullptr);
    EXPECT_TRUE(plot->getPoints().empty());

    const std::vector<double> curve = {0.0, 1.0, 0.5};
    plot->setData(&curve);
    EXPECT_EQ(plot->getData(), &curve);
    EXPECT_EQ(plot->getPoints(), FxPlotWindow::curvePoints(curve, 100));
    // Null is also ignored once a curve is set, so it cannot be used to clear the plot.
    plot->setData(nullptr);
    EXPECT_EQ(plot->getData(), &curve);
    EXPECT_EQ(plot->getPoints().size(), 3u);

    // The height given at construction scales the curve, not later sizes.
    plot->SetSize(120, 50);
    viewtest::pump(3);
    EXPECT_EQ(plot->getPlotHeight(), 100);
}

TEST_F(FxPlotWindowTest, RepaintsReadTheBufferUntilACurveComesOutEmpty)
{
    std::vector<double> curve = {0.2, 0.4};
    plot->setData(&curve);
    // The vector is changed in place without setData; a third point can appear only if the repaint
    // reads it again.
    curve = {1.0, 1.0, 1.0};
    plot->Refresh();
    plot->Update();
    viewtest::pump(3);
    EXPECT_EQ(plot->getPoints(), FxPlotWindow::curvePoints(curve, 100)) << "a repaint rebuilds from the buffer";

    curve.clear();
    plot->setData(&curve);
    EXPECT_TRUE(plot->getPoints().empty());
    curve = {0.5};
    plot->Refresh();
    plot->Update();
    viewtest::pump(3);
    EXPECT_TRUE(plot->getPoints().empty()) << "an empty curve is not looked at again until setData";
    plot->setData(&curve);
    EXPECT_EQ(plot->getPoints().size(), 1u);
}
