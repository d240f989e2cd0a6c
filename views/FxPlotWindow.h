#pragma once
// A small plot of one curve, one value per pixel column, value 0 about 5% of
// the height above the bottom edge and value 1 about 5% below the top. It draws
// nothing else. The curve buffer belongs to the caller and is read again at
// every repaint.
#include <wx/window.h>

#include <vector>

class wxDC;

class FxPlotWindow : public wxWindow {
public:
    FxPlotWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~FxPlotWindow() override;

    // Keeps the buffer and redraws the plot from it; null changes nothing.
    void setData(const std::vector<double>* buffer);

    // Device row of value 0: 0.95 x height, formed exactly, truncated.
    static int originRow(int plotHeight);
    // Upward offset of a value from the origin row: trunc(t x value) with
    // t = 0.9 x height rounded to a double, the product taken exactly.
    static int valueOffset(int plotHeight, double value);
    // The curve in the plot's logical coordinates (x right, y up from the origin row).
    static std::vector<wxPoint> curvePoints(const std::vector<double>& values, int plotHeight);

    const std::vector<wxPoint>& getPoints() const { return points; }
    const std::vector<double>* getData() const { return data; }
    int getPlotHeight() const { return plotHeight; }
    int getPlotWidth() const { return plotWidth; }

private:
    void prepareDC(wxDC& dc) const;
    void buildPoints();
    void drawCurve(wxDC& dc);
    void OnPaint(wxPaintEvent& event);

    std::vector<wxPoint> points;
    const std::vector<double>* data = nullptr;
    int plotHeight;
    int plotWidth;

    wxDECLARE_EVENT_TABLE();
};
