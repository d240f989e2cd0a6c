/*
 * Checks how the wave view turns an envelope into a closed outline around its middle line, and
 * when it builds that outline anew. outlinePoints() and envelopeLines() are static and are tested
 * with plain numbers, without a window. The window tests put a view in a frame and compare its
 * getPoints() with what outlinePoints() gives for the same envelope and client height. The view
 * reads the caller's vector through a pointer, so an envelope must live as long as the view may
 * still rebuild from it.
 */
#include "WaveWindow.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

using Points = std::vector<wxPoint>;

class WaveWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "wave", wxDefaultPosition, wxSize(500, 200));
        view = new WaveWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 75));
        frame->Show();
        // Lets the frame lay out its child first, so the client height is settled before a test
        // reads it.
        viewtest::pump();
    }
    // The envelopes are locals of the test bodies and are gone by now, so the view must get no
    // further event.
    void TearDown() override { viewtest::destroyNow(frame); }

    wxFrame* frame = nullptr;
    WaveWindow* view = nullptr;
};

} // namespace

TEST(WaveOutline, PointsForKnownEnvelopesAndHeights)
{
    // The outline runs along the bottom from left to right, back along the top and ends at its
    // first point, 2n + 1 points for n values. The y values are h / 2 * (1 + v) and h / 2 * (1 -
    // v) without their fractions: 0.5 at height 75 gives 56.25 and 18.75, so 56 and 18.
    struct Case {
        std::vector<double> env;
        int h;
        Points points;
    } cases[] = {
        {{0.5}, 100, {{85, 75}, {85, 25}, {85, 75}}},
        {{0.5}, 75, {{85, 56}, {85, 18}, {85, 56}}},
        {{0.0}, 75, {{85, 37}, {85, 37}, {85, 37}}},
        {{0.0, 1.0, 0.25}, 100, {{85, 50}, {86, 100}, {87, 62}, {87, 37}, {86, 0}, {85, 50}, {85, 50}}},
        {{}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaveWindow::outlinePoints(c.env, c.h), c.points) << "h " << c.h << ", " << c.env.size() << " values";
}

TEST(WaveOutline, BlackLinesRunFromTheTopEdgeAndFirstBottomPointToTheirMirror)
{
    // A line keeps its column and ends at the mirrored row: at height 100, row 75 goes to 99 - 75
    // = 24 and row 25 to 74.
    const Points outline = WaveWindow::outlinePoints({0.5}, 100);
    const auto lines = WaveWindow::envelopeLines(outline, 100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, wxPoint(85, 75));
    EXPECT_EQ(lines[0].second, wxPoint(85, 24));
    EXPECT_EQ(lines[1].first, wxPoint(85, 25));
    EXPECT_EQ(lines[1].second, wxPoint(85, 74));

    // Odd height: the mirror row is 2 * (h div 2) - 1 - y.
    const auto odd = WaveWindow::envelopeLines(WaveWindow::outlinePoints({0.5, 0.0}, 75), 75);
    // Two values give three lines. The last two both start at (86, 37), because the value 0.0 has
    // its bottom and top point on the middle line.
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[0].second, wxPoint(85, 73 - 56));
    EXPECT_EQ(odd[1].second, wxPoint(86, 73 - 37));
    EXPECT_EQ(odd[2].first, wxPoint(86, 37));
    EXPECT_TRUE(WaveWindow::envelopeLines({}, 75).empty());
}

TEST_F(WaveWindowTest, SetEnvelopeBuildsForTheClientHeightAndIgnoresNull)
{
    EXPECT_EQ(view->GetName(), "panel");
    EXPECT_TRUE(view->getPoints().empty());
    view->setEnvelope(nullptr);
    EXPECT_EQ(view->getEnvelope(), nullptr);

    const std::vector<double> first = {0.2, 0.9, 0.4, 0.6};
    view->setEnvelope(&first);
    const int h = view->GetClientSize().GetHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(view->getClientHeight(), h);
    EXPECT_EQ(view->getPoints(), WaveWindow::outlinePoints(first, h));

    const std::vector<double> second = {1.0, 0.0};
    view->setEnvelope(&second);
    EXPECT_EQ(view->getPoints(), WaveWindow::outlinePoints(second, h));

    view->setEnvelope(nullptr);
    // Null leaves the earlier envelope in place, with its 2 * 2 + 1 points.
    EXPECT_EQ(view->getEnvelope(), &second);
    EXPECT_EQ(view->getPoints().size(), 5u);

    // An empty envelope, unlike null, does replace the old one and clears the outline.
    const std::vector<double> empty;
    view->setEnvelope(&empty);
    EXPECT_TRUE(view->getPoints().empty());
    viewtest::pump(3);
}

TEST_F(WaveWindowTest, RedrawsFromTheCallersBufferWhenTheSizeChanges)
{
    std::vector<double> env(40, 0.5);
    view->setEnvelope(&env);
    env.assign(10, 1.0); // the owner rebuilds it; the next size change reads it again
    view->SetSize(400, 60);
    viewtest::pump(5);
    // Ten values give 21 points where the first forty gave 81, so a view that had kept its own
    // copy would fail here.
    EXPECT_EQ(view->getPoints(), WaveWindow::outlinePoints(env, view->GetClientSize().GetHeight()));
}

TEST(WaveWindowSized, WindowWithoutHeightDrawsOnceIdleSeesASize)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "wave");
    WaveWindow* view = new WaveWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
    const std::vector<double> env = {0.5, 0.5};
    view->setEnvelope(&env);
    // Without a height there is nothing to scale to, so the envelope is kept but no points are
    // built.
    EXPECT_TRUE(view->getPoints().empty());

    view->SetSize(300, 80);
    const int h = view->GetClientSize().GetHeight();
    ASSERT_GT(h, 0);
    // The frame is never shown and no events are pumped, so the idle event is handed to the view
    // directly.
    wxIdleEvent idle;
    view->ProcessWindowEvent(idle);
    EXPECT_EQ(view->getPoints(), WaveWindow::outlinePoints(env, h));
    viewtest::destroyNow(frame);
}
