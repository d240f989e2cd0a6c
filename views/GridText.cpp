/*
 * Writes and reads the '#'-terminated column text of a grid, rotates such a text by whole columns,
 * and builds a letter key from row numbers. The functions share no state. Rotation works on the
 * text alone and does not check column lengths.
 */
#include "GridText.h"

std::string writeGridText(const std::vector<std::vector<bool>>& columns)
{
    std::string text;
    for (const auto& column : columns) {
        for (bool on : column)
            text += on ? '1' : '0';
        text += '#';
    }
    return text;
}

std::vector<GridCellState> readGridText(std::wstring_view text, int rows, int cols)
{
    std::vector<GridCellState> cells;
    int row = 0;
    int col = 0;
    // In a 2 x 2 grid "10#01#" sets (0,0) on, (1,0) off, (0,1) off and (1,1) on.
    for (wchar_t ch : text) {
        if (ch == L'#') {
            if (col >= cols)
                break; // nothing further can land inside the grid
            ++col;
            row = 0;
            continue;
        }
        if (row < rows && col < cols)
            cells.push_back({row, col, ch == L'1'});
        if (row < rows)
            ++row; // past the last row every character is ignored alike
    }
    return cells;
}

namespace {

std::vector<std::string> splitColumns(const std::string& text)
{
    std::vector<std::string> columns;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('#', start);
        // A last column without its '#' still counts as a column; the rotations then write it with
        // one.
        if (end == std::string::npos) {
            columns.push_back(text.substr(start));
            break;
        }
        columns.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return columns;
}

} // namespace

std::string rotateGridTextRight(const std::string& text)
{
    auto columns = splitColumns(text);
    if (columns.empty())
        return text;
    // "10#01#11#" becomes "11#10#01#".
    std::string rotated = columns.back() + '#';
    for (std::size_t c = 0; c + 1 < columns.size(); ++c)
        rotated += columns[c] + '#';
    return rotated;
}

std::string rotateGridTextLeft(const std::string& text)
{
    auto columns = splitColumns(text);
    if (columns.empty())
        return text;
    std::string rotated;
    // Starts at the second column, as the first is added after the loop: "10#01#11#" becomes
    // "01#11#10#".
    for (std::size_t c = 1; c < columns.size(); ++c)
        rotated += columns[c] + '#';
    rotated += columns.front() + '#';
    return rotated;
}

void appendWarpKey(const std::vector<int>& rowPerColumn, std::string& key)
{
    for (int row : rowPerColumn)
        if (row >= 0 && row <= 15)
            key += static_cast<char>('a' + row);
}
