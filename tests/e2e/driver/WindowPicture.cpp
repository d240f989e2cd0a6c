/*
 * Finds parts of the program's window in a picture by looking for known colours along rows and
 * columns. patternGrid() comes first, from a diagonal of black cells; effectsGrid() continues
 * downwards from that grid, and waveformArea() from the effects grid. The other functions find
 * tabs, buttons, entry fields, lists and slider thumbs, or compute status fields from the frame
 * alone. All results are in screen coordinates, and a search without success gives an empty
 * optional or vector.
 */
#include "WindowPicture.h"

#include <algorithm>
#include <cstdlib>

namespace windowpicture {

namespace {

// Apart from light(), the searches compare colours exactly, so a theme with slightly different
// shades would leave them without results.
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t PANE_BORDER = 0xa5a5a3;
constexpr uint32_t BORDER_TOP = 0xcdc7c2;      // buttons and entry fields
constexpr uint32_t BUTTON_BOTTOM = 0xbfb8b1;
constexpr uint32_t PANEL = 0xdddcda;
constexpr uint32_t DIALOG_PANEL = 0xf6f5f4;
constexpr int STATUS_FIELD_WIDTH = 85;
constexpr int STATUS_BAR_HEIGHT = 22;

struct Block {
    int x, y, w, h;
};

bool solidBlack(const ScreenImage& p, int x, int y, int w, int h)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (p.at(xx, yy) != BLACK)
                return false;
    return true;
}

std::vector<Block> blackBlocks(const ScreenImage& p)
{
    std::vector<Block> found;
    const ScreenRect& r = p.rect();
    // The scan starts one pixel inside the picture because each test also reads the neighbours to
    // the left and above.
    for (int y = r.y + 1; y < r.bottom(); ++y)
        for (int x = r.x + 1; x < r.right(); ++x) {
            // Only the upper left corner of a black area passes, so a block is measured once and
            // not from each of its pixels.
            if (p.at(x, y) != BLACK || p.at(x - 1, y) == BLACK || p.at(x, y - 1) == BLACK)
                continue;
            int w = 0, h = 0;
            // Outside the picture at() returns black, so a block touching the right or lower edge
            // runs on to 80 and is rejected below. The limit also keeps the loop finite.
            while (p.at(x + w, y) == BLACK && w < 80)
                ++w;
            while (p.at(x, y + h) == BLACK && h < 80)
                ++h;
            // Sides of 8 to 79 pixels leave out thin lines, most text and large dark areas;
            // solidBlack() then rejects shapes that are black only along their top and left edges.
            if (w >= 8 && h >= 8 && w < 80 && h < 80 && solidBlack(p, x, y, w, h))
                found.push_back({x, y, w, h});
        }
    return found;
}

// The place may differ by one pixel in each direction, but the size must match exactly.
bool hasBlock(const std::vector<Block>& blocks, int x, int y, const Block& like)
{
    return std::any_of(blocks.begin(), blocks.end(), [&](const Block& b) {
        return std::abs(b.x - x) <= 1 && std::abs(b.y - y) <= 1 && b.w == like.w && b.h == like.h;
    });
}

bool isFrameColour(uint32_t c)
{
    return c == PANEL || c == DIALOG_PANEL || c == BORDER_TOP || c == BUTTON_BOTTOM || c == PANE_BORDER;
}

// DIALOG_PANEL (0xf6f5f4) counts as light too, not only white.
bool light(uint32_t c)
{
    return ((c >> 16) & 0xff) >= 0xf0 && ((c >> 8) & 0xff) >= 0xf0 && (c & 0xff) >= 0xf0;
}

} // namespace

Point CellGrid::cell(int row, int col) const
{
    // The centre of the cell: with left 100, pitchX 20 and cellWidth 16, column 3 gives 100 + 60 +
    // 8 = 168.
    return {left + col * pitchX + cellWidth / 2, top + row * pitchY + cellHeight / 2};
}

Point CellGrid::columnLabel(int col) const
{
    return {left + col * pitchX + cellWidth / 2, top - pitchY / 2};
}

ScreenRect CellGrid::cellRect(int row, int col) const
{
    return {left + col * pitchX, top + row * pitchY, cellWidth, cellHeight};
}

// Expects a picture in which cells (0,0) to (n-1,n-1) are filled. Two equal blocks, one to the
// lower right of the other, suggest the pitch, and the remaining blocks must continue it. The
// blocks are sorted from the top down and then from the left, so the first match begins at the
// highest possible block.
std::optional<CellGrid> patternGrid(const ScreenImage& picture, int n)
{
    const std::vector<Block> blocks = blackBlocks(picture);
    for (const Block& first : blocks) {
        for (const Block& second : blocks) {
            const int dx = second.x - first.x;
            const int dy = second.y - first.y;
            // The pitch must exceed the cell size, or the cells would overlap, and may be at most
            // twice the size plus 4. For cells 16 wide, dx lies between 17 and 36.
            if (dx <= first.w || dy <= first.h || dx > 2 * first.w + 4 || dy > 2 * first.h + 4 ||
                second.w != first.w || second.h != first.h)
                continue;
            bool diagonal = true;
            // Counting starts at 2 because first and second are already the cells 0 and 1.
            for (int k = 2; k < n && diagonal; ++k)
                diagonal = hasBlock(blocks, first.x + k * dx, first.y + k * dy, first);
            if (diagonal)
                return CellGrid{first.x, first.y, dx, dy, first.w, first.h};
        }
    }
    return std::nullopt;
}

std::optional<CellGrid> effectsGrid(const ScreenImage& picture, const CellGrid& pattern, int patternRows)
{
    const int x = pattern.cell(0, 0).x;
    int y = pattern.top + patternRows * pattern.pitchY;
    const int end = picture.rect().bottom();
    // Goes down the middle of the first column from below the last pattern row: first to the line
    // between the panes, then to the first white pixel, which is the top of the effects cells.
    // Without the first step, white above the line could be taken for a cell.
    while (y < end && picture.at(x, y) != PANE_BORDER)
        ++y;
    while (y < end && picture.at(x, y) != WHITE)
        ++y;
    if (y >= end)
        return std::nullopt;
    // The columns and cell sizes are taken over from the pattern grid; only the top is measured.
    CellGrid effects = pattern;
    effects.top = y;
    return effects;
}

std::optional<ScreenRect> waveformArea(const ScreenImage& picture, const CellGrid& effects, const ScreenRect& frame)
{
    const int x = effects.cell(0, 0).x;
    int y = effects.top;
    const int end = frame.bottom() - STATUS_BAR_HEIGHT;
    while (y < end && picture.at(x, y) != PANE_BORDER)
        ++y;
    // Fewer than about 20 rows above the status bar count as no waveform. With end = 578 and the
    // border at 400, the area starts at 401 and is 176 high.
    if (y + 20 >= end)
        return std::nullopt;
    return ScreenRect{effects.left, y + 1, frame.right() - 2 - effects.left, end - 1 - (y + 1)};
}

ScreenRect statusField(const ScreenRect& frame, int field)
{
    const int top = frame.bottom() - STATUS_BAR_HEIGHT + 2;
    const int height = STATUS_BAR_HEIGHT - 4;
    if (field == 0)
        return {frame.x + 2, top, frame.width - 4 * STATUS_FIELD_WIDTH - 4, height};
    // Fields 1 to 4 have a fixed width and are counted from the right; field 0 takes the rest. In
    // a frame 800 wide at x = 0, field 4 starts at 715 + 2 and is 81 wide, and field 0 is 456
    // wide.
    const int left = frame.right() - STATUS_FIELD_WIDTH * (5 - field);
    return {left + 2, top, STATUS_FIELD_WIDTH - 4, height};
}

std::vector<ScreenRect> notebookTabs(const ScreenImage& picture, const ScreenRect& area)
{
    auto separators = [&](int y) {
        std::vector<int> xs;
        for (int x = area.x + 3; x < area.right() - 3; ++x)
            if (picture.at(x, y) == PANE_BORDER && picture.at(x - 1, y) != PANE_BORDER &&
                picture.at(x + 1, y) != PANE_BORDER)
                xs.push_back(x);
        return xs;
    };
    for (int y = area.y; y < area.bottom() - 3; ++y) {
        const std::vector<int> xs = separators(y);
        // At least three lines, so two tabs, must stand at the same places in three rows running.
        // This tells vertical separators from single pixels of text that happen to have the border
        // colour.
        if (xs.size() < 3 || separators(y + 1) != xs || separators(y + 2) != xs)
            continue;
        int top = y, bottom = y;
        while (top > area.y && picture.at(xs[0], top - 1) == PANE_BORDER)
            --top;
        while (bottom < area.bottom() && picture.at(xs[0], bottom + 1) == PANE_BORDER)
            ++bottom;
        std::vector<ScreenRect> tabs;
        // Each pair of neighbouring lines encloses one tab: lines at 10, 60 and 120 give tabs at
        // 11 (49 wide) and 61 (59 wide).
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            tabs.push_back({xs[i] + 1, top, xs[i + 1] - xs[i] - 1, bottom - top + 1});
        return tabs;
    }
    return {};
}

std::vector<Band> bands(const ScreenImage& picture, int x, int top, int bottom)
{
    std::vector<Band> found;
    for (int y = top; y <= bottom; ++y) {
        const uint32_t c = picture.at(x, y);
        if (c == BORDER_TOP) {
            // Buttons and entry fields begin with the same colour, so the closing line decides:
            // BUTTON_BOTTOM means a button, BORDER_TOP an entry field. It must lie 8 to 50 rows
            // below the first.
            int end = y + 8;
            while (end <= y + 50 && end <= bottom && picture.at(x, end) != BORDER_TOP &&
                   picture.at(x, end) != BUTTON_BOTTOM)
                ++end;
            if (end > y + 50 || end > bottom)
                continue;
            found.push_back({picture.at(x, end) == BUTTON_BOTTOM ? Band::Button : Band::Entry, y, end});
            // Continuing after the closing line matters for entry fields, whose last row has the
            // opening colour and would otherwise begin another band.
            y = end;
        } else if (!isFrameColour(c)) {
            int end = y;
            while (end + 1 <= bottom && !isFrameColour(picture.at(x, end + 1)))
                ++end;
            // Shorter runs, such as a label's text, are skipped. Both ends are included, so a list
            // has at least 101 rows.
            if (end - y >= 100)
                found.push_back({Band::List, y, end});
            y = end;
        }
    }
    return found;
}

std::vector<Band> bandsOf(const std::vector<Band>& all, Band::Kind kind)
{
    std::vector<Band> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [kind](const Band& b) { return b.kind == kind; });
    return out;
}

std::optional<Band> colourRun(const ScreenImage& picture, int x, int top, int bottom, uint32_t colour)
{
    for (int y = top; y <= bottom; ++y) {
        if (picture.at(x, y) != colour)
            continue;
        int end = y;
        while (end + 1 <= bottom && picture.at(x, end + 1) == colour)
            ++end;
        // Only the first run is returned, with both ends included. The kind is List whatever the
        // colour belongs to.
        return Band{Band::List, y, end};
    }
    return std::nullopt;
}

std::optional<Point> sliderThumb(const ScreenImage& picture, const ScreenRect& area)
{
    // The trough's filled part is a thin blue line ending where the thumb begins.
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right() - 4; ++x) {
            if (picture.at(x, y) != SELECTION_BLUE || picture.at(x + 1, y) == SELECTION_BLUE)
                continue;
            int thickness = 0;
            for (int yy = y; yy < y + 10 && picture.at(x, yy) == SELECTION_BLUE; ++yy)
                ++thickness;
            // A selected list or tree row is blue too, but many rows high.
            if (thickness > 6 || picture.at(x, y - 1) == SELECTION_BLUE)
                continue;
            // Up to three darker pixels, such as the thumb's outline, may lie between the blue
            // line and the light thumb. The outer loop stops 4 short of the right edge so that
            // this stays inside the area.
            int left = x + 1;
            while (left < x + 4 && !light(picture.at(left, y)))
                ++left;
            if (!light(picture.at(left, y)))
                continue;
            int right = left;
            while (right + 1 < area.right() && light(picture.at(right + 1, y)))
                ++right;
            if (right - left < 8 || right - left > 30)
                continue;
            return Point{(left + right) / 2, y + thickness / 2};
        }
    return std::nullopt;
}

} // namespace windowpicture
