/*
 * Copies a rectangle of the X root window into memory and answers questions about its pixels. A
 * picture keeps its place on the screen in area and its colours row by row in pixels, so at() and
 * crop() take screen coordinates and not offsets into the picture. capture() makes the first
 * picture, and crop() makes smaller ones that keep the same coordinates.
 */
#include "ScreenImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// One connection for the run: the pictures are taken often.
Display* display()
{
    // The connection is opened on the first call and kept until the process ends. A failed open is
    // remembered too, so later calls throw without another try.
    static Display* d = XOpenDisplay(nullptr);
    if (!d)
        throw std::runtime_error("cannot open the X display");
    return d;
}

int channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xff);
}

} // namespace

ScreenImage ScreenImage::capture(const ScreenRect& wanted)
{
    Display* d = display();
    const int screen = DefaultScreen(d);
    ScreenRect r = wanted;
    r.x = std::max(0, r.x);
    r.y = std::max(0, r.y);
    // The right and lower edges are cut at the screen's, because XGetImage fails for an area
    // outside it. With x = 1900 and width 100 on a screen 1920 wide, 20 columns remain.
    r.width = std::min(r.right(), DisplayWidth(d, screen)) - r.x;
    r.height = std::min(r.bottom(), DisplayHeight(d, screen)) - r.y;
    if (r.width <= 0 || r.height <= 0)
        throw std::runtime_error("nothing of the rectangle lies on the screen");
    XImage* image = XGetImage(d, RootWindow(d, screen), r.x, r.y, static_cast<unsigned>(r.width),
                              static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("XGetImage failed");
    ScreenImage out;
    out.area = r;
    out.pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    // The low 24 bits are taken as 0xRRGGBB, which presumes a display whose red mask is 0xff0000.
    // The mask drops whatever lies above them.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return out;
}

bool ScreenImage::contains(int x, int y) const
{
    return x >= area.x && y >= area.y && x < area.right() && y < area.bottom();
}

uint32_t ScreenImage::at(int x, int y) const
{
    // The 0 returned here equals black, so scans that may leave the picture need a bound of their
    // own.
    if (!contains(x, y))
        return 0;
    return pixels[static_cast<size_t>(y - area.y) * static_cast<size_t>(area.width) +
                  static_cast<size_t>(x - area.x)];
}

ScreenImage ScreenImage::crop(const ScreenRect& wanted) const
{
    ScreenImage out;
    out.area.x = std::max(wanted.x, area.x);
    out.area.y = std::max(wanted.y, area.y);
    // Rectangles that do not meet would give a negative size; 0 makes the result an empty picture
    // and keeps the size_t casts below from becoming huge.
    out.area.width = std::max(0, std::min(wanted.right(), area.right()) - out.area.x);
    out.area.height = std::max(0, std::min(wanted.bottom(), area.bottom()) - out.area.y);
    out.pixels.reserve(static_cast<size_t>(out.area.width) * static_cast<size_t>(out.area.height));
    for (int y = out.area.y; y < out.area.bottom(); ++y)
        for (int x = out.area.x; x < out.area.right(); ++x)
            out.pixels.push_back(at(x, y));
    return out;
}

// The position is ignored, so equal content at different places matches. The sizes are compared
// because a 2 by 3 and a 3 by 2 picture can hold the same pixel sequence.
bool ScreenImage::samePixels(const ScreenImage& other) const
{
    return area.width == other.area.width && area.height == other.area.height && pixels == other.pixels;
}

size_t ScreenImage::count(uint32_t colour) const
{
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

bool ScreenImage::save(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << area.width << " " << area.height << "\n255\n";
    for (uint32_t p : pixels) {
        const char rgb[3] = {static_cast<char>(channel(p, 16)), static_cast<char>(channel(p, 8)),
                             static_cast<char>(channel(p, 0))};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

// The channels are compared one by one: with tolerance 8, 0x102030 is near 0x182838 but not
// 0x192030.
bool nearColour(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return false;
    return true;
}
