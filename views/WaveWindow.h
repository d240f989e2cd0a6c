#pragma once
// The level envelope of one channel of the rendered loop, drawn as a black
// shape symmetric about the centre line with a light grey outline, the first
// value at x = 85. The envelope belongs to the caller, one level from 0 to 1
// per pixel column, and is read again at every paint, size and idle redraw.
#include <wx/scrolwin.h>

#include <utility>
#include <vector>

class wxDC;

class WaveWindow : public wxScrolledWindow {
public:
    WaveWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~WaveWindow() override;

    // Keeps the pointer and redraws from it; null changes nothing.
    void setEnvelope(const std::vector<double>* env);

    // x of the first envelope value.
    static constexpr int firstColumn = 85;
    // The closed outline for client height h: the top edge left to right, the
    // bottom edge right to left, then the first top point again (2n + 1 points),
    // y upward from the bottom edge.
    static std::vector<wxPoint> outlinePoints(const std::vector<double>& env, int h);
    // The vertical black lines: from each of the first n + 1 outline points
    // (the top edge and the first bottom point) to its mirror row.
    static std::vector<std::pair<wxPoint, wxPoint>> envelopeLines(const std::vector<wxPoint>& outline, int h);

    const std::vector<wxPoint>& getPoints() const { return points; }
    const std::vector<double>* getEnvelope() const { return envelope; }
    int getClientHeight() const { return clientHeight; }

private:
    void prepareDC(wxDC& dc) const;
    void buildPoints();
    void drawEnvelope(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);

    const std::vector<double>* envelope = nullptr;
    std::vector<wxPoint> points;
    int clientHeight = 0;
    int clientWidth = 0;
    int lastHeight = 0;
    int lastWidth = 0;

    wxDECLARE_EVENT_TABLE();
};
