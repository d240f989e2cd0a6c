#pragma once
// A picture of part of the X screen, as the server shows it, read through
// XGetImage: what the user sees, without any help from the program.
#include <cstdint>
#include <string>
#include <vector>

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

class ScreenImage {
public:
    // Reads the rectangle (screen coordinates) from the display named by
    // DISPLAY; throws std::runtime_error when the display cannot be read.
    static ScreenImage capture(const ScreenRect& rect);

    const ScreenRect& rect() const { return area; }
    // 0xRRGGBB at screen coordinates; 0 outside the picture.
    uint32_t at(int x, int y) const;
    bool contains(int x, int y) const;
    // The part of this picture inside rect (screen coordinates).
    ScreenImage crop(const ScreenRect& rect) const;
    bool samePixels(const ScreenImage& other) const;
    size_t count(uint32_t colour) const;
    // Writes a binary PPM file; true on success.
    bool save(const std::string& path) const;

private:
    ScreenRect area;
    std::vector<uint32_t> pixels;
};

// Whether two colours lie within tolerance in each channel.
bool nearColour(uint32_t a, uint32_t b, int tolerance = 8);
