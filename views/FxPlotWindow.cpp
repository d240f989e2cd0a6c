/*
 * Turns a buffer of values into a polyline and paints it with the y axis pointing up. setData
 * stores only the pointer, so the buffer must stay alive while the window can repaint. Points are
 * built once in setData and again in each paint that draws, which is how values changed in place
 * show up. Vertical positions derive from the height passed to the constructor.
 */
#include "FxPlotWindow.h"

#include "ExactScale.h"

#include <wx/dcclient.h>
#include <wx/pen.h>

wxBEGIN_EVENT_TABLE(FxPlotWindow, wxWindow)
    EVT_PAINT(FxPlotWindow::OnPaint)
wxEND_EVENT_TABLE()

FxPlotWindow::FxPlotWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, 0, "panel"), plotHeight(size.GetHeight()), plotWidth(size.GetWidth())
{
}

FxPlotWindow::~FxPlotWindow() = default;

int FxPlotWindow::originRow(int height)
{
    return truncatedProduct(0.95, static_cast<double>(height));
}

int FxPlotWindow::valueOffset(int height, double value)
{
    const double t = 0.9 * static_cast<double>(height);
    // At height 100, t is 90: value 0.5 gives offset 45 and value 1 gives 90. With the origin at
    // row 94 they land on rows 49 and 4.
    return truncatedProduct(t, value);
}

std::vector<wxPoint> FxPlotWindow::curvePoints(const std::vector<double>& values, int height)
{
    std::vector<wxPoint> out;
    out.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        out.emplace_back(static_cast<int>(i), valueOffset(height, values[i]));
    return out;
}

void FxPlotWindow::setData(const std::vector<double>* buffer)
{
    if (!buffer)
        return;
    data = buffer;
    buildPoints();
    // The old line goes with the repaint: the paint handler draws only the new one.
    Refresh();
}

void FxPlotWindow::prepareDC(wxDC& dc) const
{
    dc.SetAxisOrientation(true, true);
    dc.SetDeviceOrigin(0, originRow(plotHeight));
}

void FxPlotWindow::buildPoints()
{
    if (data)
        points = curvePoints(*data, plotHeight);
    else
        points.clear();
}

void FxPlotWindow::drawCurve(wxDC& dc)
{
    buildPoints();
    // The rebuild may have found a shorter buffer, and a line needs at least two points.
    if (points.size() >= 2)
        dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void FxPlotWindow::OnPaint(wxPaintEvent& event)
{
    {
        wxPaintDC dc(this);
        // A curve that was empty when last built is not read again until the
        // next setData.
        if (!points.empty()) {
            prepareDC(dc);
            dc.SetPen(*wxBLACK_PEN);
            drawCurve(dc);
        }
    }
    event.Skip();
}
