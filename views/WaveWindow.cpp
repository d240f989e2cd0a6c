/*
 * Draws a level envelope as vertical black lines under a grey outline. setEnvelope stores the
 * caller's pointer, builds the points for the present client height and asks for a repaint; the
 * paint handler builds them again before drawing. Size and idle events lead back to setEnvelope,
 * so the shape follows the window.
 */
#include "WaveWindow.h"

#include "ExactScale.h"

#include <wx/dcclient.h>
#include <wx/pen.h>

wxBEGIN_EVENT_TABLE(WaveWindow, wxScrolledWindow)
    EVT_PAINT(WaveWindow::OnPaint)
    EVT_SIZE(WaveWindow::OnSize)
    EVT_IDLE(WaveWindow::OnIdle)
wxEND_EVENT_TABLE()

namespace {
const wxColour outlineColour(222, 222, 222);
}

WaveWindow::WaveWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, id, pos, size, wxHSCROLL, "panel")
{
    SetBackgroundColour(*wxWHITE);
}

WaveWindow::~WaveWindow() = default;

std::vector<wxPoint> WaveWindow::outlinePoints(const std::vector<double>& env, int h)
{
    std::vector<wxPoint> out;
    if (env.empty())
        return out;
    const size_t n = env.size();
    const double half = h / 2.0;
    out.reserve(2 * n + 1);
    // With h = 100, level 0.5 gives y = 75 here and 25 in the loop below; level 0 gives 50 in
    // both.
    for (size_t i = 0; i < n; ++i)
        out.emplace_back(firstColumn + static_cast<int>(i), truncatedProduct(half, 1.0 + env[i]));
    // The test comes before the decrement, so the unsigned index ends after 0 without wrapping
    // into the body.
    for (size_t i = n; i-- > 0;)
        out.emplace_back(firstColumn + static_cast<int>(i), truncatedProduct(half, 1.0 - env[i]));
    out.push_back(out.front());
    return out;
}

std::vector<std::pair<wxPoint, wxPoint>> WaveWindow::envelopeLines(const std::vector<wxPoint>& outline, int h)
{
    std::vector<std::pair<wxPoint, wxPoint>> lines;
    if (outline.empty())
        return lines;
    // For h = 100 this is 99, so a top point at 75 is joined to 24. The value is odd, so a point
    // never mirrors onto itself and level 0 still gives a line, from 50 to 49.
    const int mirror = 2 * (h / 2) - 1;
    // 2n + 1 points halve to n, the index of the first bottom point.
    const size_t last = outline.size() / 2;
    lines.reserve(last + 1);
    for (size_t i = 0; i <= last; ++i) {
        const wxPoint& p = outline[i];
        lines.emplace_back(p, wxPoint(p.x, mirror - p.y));
    }
    return lines;
}

void WaveWindow::setEnvelope(const std::vector<double>* env)
{
    if (!env)
        return;
    // Only the pointer is kept, so the vector must outlive its use here.
    envelope = env;
    buildPoints();
    // The repaint clears the old picture; the paint handler draws the new one.
    Refresh();
}

void WaveWindow::prepareDC(wxDC& dc) const
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetAxisOrientation(true, true);
    dc.SetDeviceOrigin(0, clientHeight);
}

void WaveWindow::buildPoints()
{
    GetClientSize(&clientWidth, &clientHeight);
    // A window without height keeps the outline it had.
    if (clientHeight < 1)
        return;
    if (envelope)
        points = outlinePoints(*envelope, clientHeight);
    else
        points.clear();
}

void WaveWindow::drawEnvelope(wxDC& dc)
{
    // The levels or the window height may have changed since the last build. The origin set by
    // prepareDC used the earlier height, so it is set again below.
    buildPoints();
    dc.SetDeviceOrigin(0, clientHeight);
    if (points.empty())
        return;
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& line : envelopeLines(points, clientHeight))
        dc.DrawLine(line.first, line.second);
    // Drawn after the black lines so that the grey edge stays on top of their ends.
    dc.SetPen(wxPen(outlineColour, 1, wxPENSTYLE_SOLID));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void WaveWindow::OnPaint(wxPaintEvent& event)
{
    {
        // Created even with nothing to draw, as a paint handler must; the block destroys it before
        // the event is passed on.
        wxPaintDC dc(this);
        if (!points.empty()) {
            prepareDC(dc);
            drawEnvelope(dc);
        }
    }
    event.Skip();
}

void WaveWindow::OnSize(wxSizeEvent& event)
{
    if (!points.empty())
        setEnvelope(envelope);
    event.Skip();
}

void WaveWindow::OnIdle(wxIdleEvent&)
{
    GetClientSize(&clientWidth, &clientHeight);
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    // The stored size starts at 0 x 0, so the first idle with a real size builds the points. This
    // serves an envelope set before the window had a height, which OnSize passes over while there
    // are no points.
    if (clientWidth != lastWidth || clientHeight != lastHeight)
        setEnvelope(envelope);
    lastWidth = clientWidth;
    lastHeight = clientHeight;
}
