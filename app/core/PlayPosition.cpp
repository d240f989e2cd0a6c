/*
 * Converts a player's milliseconds into status text and a grid column, using integer division so
 * that fractions are dropped.
 */
#include "PlayPosition.h"

wxString PlayPosition::text(int64_t pos, int64_t len)
{
    const int lenMin = static_cast<int>(len / 60000);
    const int lenSec = static_cast<int>((len % 60000) / 1000);
    if (lenMin == 0 && lenSec == 0)
        return wxString();
    return wxString::Format(" %i:%02i / %i:%02i", static_cast<int>(pos / 60000), static_cast<int>((pos % 60000) / 1000),
                            lenMin, lenSec);
}

int64_t PlayPosition::sliceAt(int64_t pos, int64_t len, int cols)
{
    // Multiplying first keeps the fraction: 1500 of 4000 ms over 8 columns gives slice 3.
    return len == 0 ? 0 : pos * cols / len;
}

int PlayPosition::highlightTarget(int64_t pos, int64_t len, int cols, int progressSlice, bool paneShown)
{
    const int64_t slice = sliceAt(pos, len, cols);
    // At pos == len the slice equals cols, one past the grid.
    if (pos == 0 || len <= 0 || slice == progressSlice || slice >= cols || !paneShown)
        return -1;
    return static_cast<int>(slice);
}
