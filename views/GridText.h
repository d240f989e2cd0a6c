#pragma once
// The text forms of the on/off grids, kept apart from the windows so they can
// be tested and fuzzed without a display.
//
// Grid text: column by column from the left, one '1' (on) or '0' (off) per row
// from the top, each column followed by '#'. The warp key: one letter 'a'..'p'
// per non-empty column, the row of that column's topmost on cell.

#include <string>
#include <string_view>
#include <vector>

struct GridCellState {
    int row;
    int col;
    bool on;
};

// columns[c][r] is cell (r, c); every column should have the same size.
std::string writeGridText(const std::vector<std::vector<bool>>& columns);

// The cells a grid text sets in a rows x cols grid, in text order. '#' moves to
// the next column, row 0; any other character sets the current cell ('1' on,
// anything else off) and moves one row down. Cells outside the grid are left
// out, so the result never holds more than rows x cols entries.
std::vector<GridCellState> readGridText(std::wstring_view text, int rows, int cols);

// The grid text with every column moved one place right (the last becomes the
// first) or left (the first becomes the last). Column texts are the pieces
// between the '#'s; a text without columns comes back unchanged.
std::string rotateGridTextRight(const std::string& text);
std::string rotateGridTextLeft(const std::string& text);

// Appends one letter per pattern entry from 0 to 15 ('a' + row); -1 and any
// other value append nothing.
void appendWarpKey(const std::vector<int>& rowPerColumn, std::string& key);
