#pragma once
// The play position as the window shows it: the slice highlighted in the
// progress grid and the position text of the status bar. Positions and
// lengths are the active player's, in milliseconds.
#include <wx/string.h>

#include <cstdint>

class PlayPosition {
public:
    // " m:ss / m:ss" (position, then length); empty when the length is under
    // one second, so a very short loop shows no text.
    static wxString text(int64_t pos, int64_t len);
    // The slice under pos: pos * cols / len, truncated; 0 when len is 0.
    static int64_t sliceAt(int64_t pos, int64_t len, int cols);
    // The slice to highlight now, or -1 to leave the highlight where it is:
    // it moves only past position 0 of a file with a length, to another slice
    // within the grid, and while the progress grid is shown.
    static int highlightTarget(int64_t pos, int64_t len, int cols, int progressSlice, bool paneShown);
};
