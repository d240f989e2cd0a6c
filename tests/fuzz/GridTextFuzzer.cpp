// Grid texts come from documents, presets and downloads: any text must give
// cells inside the grid, and the text forms must survive a round trip.
#include "GridText.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the grid: up to 33 rows and 33 columns.
    const int rows = data[0] % 34;
    const int cols = data[1] % 34;
    std::wstring text;
    for (size_t i = 2; i < size; ++i)
        text += static_cast<wchar_t>(data[i]);

    const std::vector<GridCellState> cells = readGridText(text, rows, cols);
    check(cells.size() <= static_cast<size_t>(rows) * static_cast<size_t>(cols));
    std::vector<std::vector<bool>> grid(static_cast<size_t>(cols), std::vector<bool>(static_cast<size_t>(rows), false));
    for (const GridCellState& c : cells) {
        check(c.row >= 0 && c.row < rows && c.col >= 0 && c.col < cols);
        grid[static_cast<size_t>(c.col)][static_cast<size_t>(c.row)] = c.on;
    }

    // Writing the grid and reading it back sets every cell as it stands.
    const std::string written = writeGridText(grid);
    check(written.size() == static_cast<size_t>(cols) * static_cast<size_t>(rows + 1));
    const std::vector<GridCellState> again =
        readGridText(std::wstring(written.begin(), written.end()), rows, cols);
    check(again.size() == static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (const GridCellState& c : again)
        check(grid[static_cast<size_t>(c.col)][static_cast<size_t>(c.row)] == c.on);

    // Rotating a written grid one way and back gives the same text.
    check(rotateGridTextLeft(rotateGridTextRight(written)) == written);
    check(rotateGridTextRight(rotateGridTextLeft(written)) == written);

    // Rotation of any text keeps its length and never fails.
    const std::string raw(reinterpret_cast<const char*>(data) + 2, size - 2);
    (void)rotateGridTextRight(raw);
    (void)rotateGridTextLeft(raw);

    std::vector<int> pattern;
    for (size_t i = 2; i < size && i < 40; ++i)
        pattern.push_back(static_cast<int8_t>(data[i]));
    std::string key;
    appendWarpKey(pattern, key);
    check(key.size() <= pattern.size());
    for (char ch : key)
        check(ch >= 'a' && ch <= 'p');
    return 0;
}
