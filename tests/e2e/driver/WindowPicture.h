#pragma once
// Finds the main window's parts in a picture of the screen, the way a user
// finds them by eye: the pattern grid by the diagonal of its on cells, the
// effects grid below it, the settings notebook's tabs, buttons, lists, entry
// fields and slider thumbs by the Adwaita theme's colours, and the status
// bar's fields by their fixed widths. Everything is in screen coordinates.
#include "ScreenImage.h"

#include <optional>
#include <vector>

namespace windowpicture {

struct Point {
    int x = 0, y = 0;
};

// A grid of on/off cells: where row r, column c lies.
struct CellGrid {
    int left = 0, top = 0;        // the first cell's top-left pixel
    int pitchX = 0, pitchY = 0;   // from one cell to the next, grid line included
    int cellWidth = 0, cellHeight = 0;
    Point cell(int row, int col) const;
    // The column's label, just above row 0.
    Point columnLabel(int col) const;
    ScreenRect cellRect(int row, int col) const;
};

// The pattern grid while it shows the original slice order: n black cells
// on the diagonal.
std::optional<CellGrid> patternGrid(const ScreenImage& picture, int n);

// The effects grid below the pattern grid (same columns, no column labels).
std::optional<CellGrid> effectsGrid(const ScreenImage& picture, const CellGrid& pattern, int patternRows);

// The area below the effects grid down to the status bar: the progress grid
// and the two waveforms.
std::optional<ScreenRect> waveformArea(const ScreenImage& picture, const CellGrid& effects,
                                       const ScreenRect& frame);

// Field 0 to 4 of the status bar (widths -1, 85, 85, 85, 85).
ScreenRect statusField(const ScreenRect& frame, int field);

// The tabs of a notebook whose strip lies inside area, left to right.
std::vector<ScreenRect> notebookTabs(const ScreenImage& picture, const ScreenRect& area);

// What a column of pixels crosses, top to bottom.
struct Band {
    enum Kind { Button, Entry, List } kind;
    int top = 0, bottom = 0; // inclusive
};
std::vector<Band> bands(const ScreenImage& picture, int x, int top, int bottom);
std::vector<Band> bandsOf(const std::vector<Band>& all, Band::Kind kind);

// The first run of rows, scanning down from top at x, in the given colour.
std::optional<Band> colourRun(const ScreenImage& picture, int x, int top, int bottom, uint32_t colour);

// The topmost slider thumb inside area.
std::optional<Point> sliderThumb(const ScreenImage& picture, const ScreenRect& area);

// Adwaita's colours that the finders rely on.
constexpr uint32_t SELECTION_BLUE = 0x3584e4;
constexpr uint32_t LIST_HEADER_LINE = 0xd7d2ce;

} // namespace windowpicture
