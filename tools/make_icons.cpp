// Draws the tool-bar icons shipped in data/png: 24 x 24 RGBA pictures for a
// light desktop theme, dark strokes on a transparent ground with one accent
// colour; the files whose names end in "_gs" or "-gs" are drawn in greys only.
// Every shape is a signed distance function; a pixel's coverage is the share
// of its 16 x 16 sample points inside the shape, which gives smooth edges.
// The PNG files carry no time stamp and store their data uncompressed, so the
// output depends only on this file and is byte-identical on every run.
//
//     make_icons OUTPUT_FOLDER [CONTACT_SHEET.png]
//
// The contact sheet, for looking at the icons, shows each one at its own size
// on the toolbar colour, on white and greyed as a disabled tool would be, and
// four times enlarged; it is not part of the shipped data.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Side of an icon in pixels. The drawings below use literal coordinates for a 24-pixel square with
// its centre at (12, 12), so another value here would not rescale them.
constexpr int size = 24;
constexpr int samples = 16; // per pixel side
constexpr double pi = 3.14159265358979323846;

// A point or a direction in pixel units, x to the right and y down. Pixel (x, y) covers the square
// from there to (x + 1, y + 1).
struct Vec {
    double x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

// Negative inside, positive outside, in pixels.
using Shape = std::function<double(Vec)>;

// t is where p projects onto the segment, 0 at a and 1 at b. Clamping it makes points past an end
// measure to that end, which is what rounds the strokes. For a (0, 0), b (4, 0) and p (5, 3), t is
// 20 / 16, cut to 1, and the distance is the root of 10. a and b must differ, or the division is 0
// / 0.
double segmentDistance(Vec p, Vec a, Vec b)
{
    const Vec e = b - a;
    const double t = std::clamp(dot(p - a, e) / dot(e, e), 0.0, 1.0);
    return length(p - (a + e * t));
}

// A stroke from a to b with round ends.
Shape line(Vec a, Vec b, double width)
{
    return [=](Vec p) { return segmentDistance(p, a, b) - width / 2; };
}

// The nearest segment decides, so joints come out round. With fewer than two points the distance
// stays huge and nothing is painted.
Shape polyline(std::vector<Vec> points, double width)
{
    return [=](Vec p) {
        double d = 1e9;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, segmentDistance(p, points[i - 1], points[i]));
        return d - width / 2;
    };
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips for each edge to the right of p at its height, so an odd count means inside. The vertices
// may run either way round and the last joins the first. The list must not be empty, nor hold the
// same point twice in a row.
Shape polygon(std::vector<Vec> v)
{
    return [=](Vec p) {
        double d = dot(p - v[0], p - v[0]);
        double sign = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec e = v[j] - v[i];
            const Vec w = p - v[i];
            const Vec b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            d = std::min(d, dot(b, b));
            // One comparison includes equality and the other doesn't, so a vertex exactly at p's
            // height is not counted twice where two edges pass through it.
            const bool up = p.y >= v[i].y, down = p.y < v[j].y, left = e.x * w.y > e.y * w.x;
            if ((up && down && left) || (!up && !down && !left))
                sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape circle(Vec c, double r)
{
    return [=](Vec p) { return length(p - c) - r; };
}

// A box made smaller by r on all sides and then grown by r, which rounds its corners. r may be at
// most half the shorter side, or half turns negative.
Shape roundRect(double x0, double y0, double x1, double y1, double r)
{
    const Vec c{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vec half{(x1 - x0) / 2 - r, (y1 - y0) / 2 - r};
    return [=](Vec p) {
        // By symmetry one quarter is enough: q is how far p lies beyond the smaller box on each
        // axis, negative when within it.
        const Vec q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
        const Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
        // The first term counts outside the smaller box, the second inside it. For the square from
        // 5.5 to 18.5 with r 1.5, half is 5, so the centre gives 0 - 5 - 1.5 = -6.5, its true
        // distance to the edge.
        return length(outside) + std::min(std::max(q.x, q.y), 0.0) - r;
    };
}

Shape rect(double x0, double y0, double x1, double y1) { return roundRect(x0, y0, x1, y1, 0); }

// A capsule around the segment a-b drawn as a ring: one link of a chain.
Shape capsuleRing(Vec a, Vec b, double r, double width)
{
    // The inner difference is zero at distance r from the segment, so the stroke lies half its
    // width to either side of that contour.
    return [=](Vec p) { return std::fabs(segmentDistance(p, a, b) - r) - width / 2; };
}

// An arc of radius r around c from angle a0 to a1 (radians, y down, a0 < a1).
Shape arc(Vec c, double r, double a0, double a1, double width)
{
    // The two end points, needed for the round ends.
    const Vec e0 = c + Vec{std::cos(a0), std::sin(a0)} * r;
    const Vec e1 = c + Vec{std::cos(a1), std::sin(a1)} * r;
    return [=](Vec p) {
        double a = std::atan2(p.y - c.y, p.x - c.x);
        // atan2 gives -pi to pi. Adding turns brings the angle up to a0 or beyond, so an arc may
        // cross pi: for a0 = pi / 2, an angle of -3 pi / 4 becomes 5 pi / 4. Angles are never
        // lowered, so a0 should not be below -pi.
        while (a < a0)
            a += 2 * pi;
        if (a <= a1)
            return std::fabs(length(p - c) - r) - width / 2;
        // Beyond the sweep the nearer end point counts, which closes the stroke with a half disc.
        return std::min(length(p - e0), length(p - e1)) - width / 2;
    };
}

// Turns an area into a band along its edge. Half the width falls outside, so an outlined shape
// takes up width / 2 more on each side.
Shape outline(Shape s, double width)
{
    return [=](Vec p) { return std::fabs(s(p)) - width / 2; };
}

// Painting a union once, rather than its parts in turn, keeps half-covered pixels from being
// blended twice where the parts meet.
Shape unite(Shape a, Shape b)
{
    return [=](Vec p) { return std::min(a(p), b(p)); };
}

// Moves the edge outward by this many pixels; the links use it to leave a gap around a stroke.
Shape grow(Shape s, double by)
{
    return [=](Vec p) { return s(p) - by; };
}

// Points along a cubic Bezier curve, for strokes that bend.
std::vector<Vec> bezier(Vec a, Vec b, Vec c, Vec d, int steps)
{
    std::vector<Vec> points;
    // Both ends are included, so there are steps + 1 points, the first exactly a and the last
    // exactly d.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        points.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
    return points;
}

// A filled arrow head with its tip at tip, pointing along dir, base width w.
Shape arrowHead(Vec tip, Vec dir, double len, double w)
{
    // dir may have any length but zero. For tip (22, 17), dir (1, 0), len 6 and w 8 the base is at
    // (16, 17) and its corners at (16, 21) and (16, 13).
    const Vec d = dir * (1 / length(dir));
    const Vec n{-d.y, d.x};
    const Vec base = tip - d * len;
    return polygon({tip, base + n * (w / 2), base - n * (w / 2)});
}

struct Colour {
    double r, g, b;
};

// Takes 0xRRGGBB: in 0x3465a4 the red byte is 0x34, so r is 52 / 255.
Colour hex(uint32_t rgb)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

struct Palette {
    Colour dark, accent, light;
};

const Palette colourPalette{hex(0x2e3436), hex(0x3465a4), hex(0xffffff)};
// Differs from colourPalette in the accent alone, so a drawing function needs no separate case for
// the grey icons.
const Palette greyPalette{hex(0x2e3436), hex(0x888a85), hex(0xffffff)};

// Premultiplied RGBA in 0..1.
struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;
};

// A picture that starts out transparent. Calls take effect in order: a later shape covers the
// earlier ones, and erase() cuts through whatever was painted before it.
struct Canvas {
    std::vector<Pixel> pixels = std::vector<Pixel>(size * size);

    // Samples sit at the centres of a 16 x 16 raster, and a point on the edge counts as inside.
    // Just the sign of the shape is used, so combined shapes need not give exact distances here.
    static double coverage(const Shape& s, int x, int y)
    {
        int inside = 0;
        for (int j = 0; j < samples; ++j)
            for (int i = 0; i < samples; ++i)
                if (s({x + (i + 0.5) / samples, y + (j + 0.5) / samples}) <= 0)
                    ++inside;
        return double(inside) / (samples * samples);
    }

    void paint(const Shape& s, Colour c)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double k = coverage(s, x, y);
                Pixel& p = pixels[y * size + x];
                // The usual "over" blend, which in premultiplied form is the same sum for colour
                // and alpha: coverage 0.5 over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                p.r = c.r * k + p.r * (1 - k);
                p.g = c.g * k + p.g * (1 - k);
                p.b = c.b * k + p.b * (1 - k);
                p.a = k + p.a * (1 - k);
            }
    }

    // Makes the shape transparent again: gaps where strokes cross.
    void erase(const Shape& s)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The share that stays. Colour and alpha shrink together, or the pixel would no
                // longer be premultiplied.
                const double k = 1 - coverage(s, x, y);
                Pixel& p = pixels[y * size + x];
                p.r *= k;
                p.g *= k;
                p.b *= k;
                p.a *= k;
            }
    }

    // Filled with one colour and outlined with another, the outline centred on the edge.
    void fillOutlined(const Shape& s, Colour fill, Colour border, double width)
    {
        // The border has to come second, to cover the soft edge of the fill.
        paint(s, fill);
        paint(outline(s, width), border);
    }
};

// Straight-alpha RGBA bytes, row by row.
std::vector<uint8_t> toBytes(const Canvas& c)
{
    std::vector<uint8_t> out;
    for (const Pixel& p : c.pixels) {
        const int a = int(std::lround(p.a * 255));
        // Undoes the premultiplying: red 0.1 at alpha 0.5 becomes 0.2, byte 51. A pixel whose
        // alpha rounds to 0 gets zero colour, which also avoids dividing by zero; the clamp
        // catches rounding just outside the byte range.
        const auto channel = [&](double v) {
            return a == 0 ? 0 : int(std::clamp(std::lround(v / p.a * 255), 0L, 255L));
        };
        out.push_back(uint8_t(channel(p.r)));
        out.push_back(uint8_t(channel(p.g)));
        out.push_back(uint8_t(channel(p.b)));
        out.push_back(uint8_t(a));
    }
    return out;
}

// --- the icons -----------------------------------------------------------

constexpr double stroke = 2;
constexpr double edge = 1.5;

void drawOpen(Canvas& c, const Palette& p)
{
    c.fillOutlined(polygon({{3, 5}, {9, 5}, {11, 7.5}, {19.5, 7.5}, {19.5, 19}, {3, 19}}),
                   p.light, p.dark, edge);
    // The front shares its lower corners with the back and is drawn second, so it hides the lower
    // part of it.
    c.fillOutlined(polygon({{7, 11}, {22.5, 11}, {19.5, 19}, {3, 19}}), p.accent, p.dark, edge);
}

void drawSave(Canvas& c, const Palette& p)
{
    c.fillOutlined(polygon({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}), p.light, p.dark, stroke);
    c.paint(rect(7.5, 4, 15.5, 9.5), p.dark);
    c.paint(rect(12, 5.5, 14, 8), p.light);
    c.fillOutlined(rect(7, 13, 17, 20), p.accent, p.dark, edge);
}

// The curved arrow of undo; redo draws it mirrored.
void drawTurn(Canvas& c, const Palette& p, bool mirrored)
{
    // Mirrors a point about the middle of the icon, x 2.5 to 21.5. Directions and angles don't
    // pass through it and are turned separately.
    const auto m = [&](Vec v) { return mirrored ? Vec{size - v.x, v.y} : v; };
    const double turn = mirrored ? -1 : 1;
    const Vec centre = m({13.5, 13.5});
    // Mirroring the centre would leave the bulge on the right, so the mirrored arc sweeps the left
    // half instead, from 90 to 270 degrees, which keeps a0 below a1.
    Shape bend = mirrored ? arc(centre, 5.5, pi / 2, 3 * pi / 2, 2.4) : arc(centre, 5.5, -pi / 2, pi / 2, 2.4);
    c.paint(unite(bend, unite(line(m({8, 8}), m({13.5, 8}), 2.4), line(m({13.5, 19}), m({9, 19}), 2.4))),
            p.dark);
    // The head's base is at x = 9 and the shaft starts at 8, so the two overlap without a gap.
    c.paint(arrowHead(m({2.5, 8}), {-turn, 0}, 6.5, 9), p.dark);
}

void drawUndo(Canvas& c, const Palette& p) { drawTurn(c, p, false); }
void drawRedo(Canvas& c, const Palette& p) { drawTurn(c, p, true); }

void drawInternet(Canvas& c, const Palette& p)
{
    const Vec centre{12, 12};
    const double r = 9;
    c.paint(circle(centre, r), p.accent);
    // Zero exactly on the ellipse, but a true distance just along its shorter axis. Along the
    // longer one it grows 3.8 / 9 as fast, so the 1.4 outline widens to about 3.3 pixels at the
    // top and bottom.
    const auto ellipse = [=](double rx, double ry) {
        return [=](Vec q) {
            const Vec d = q - centre;
            return (std::sqrt(d.x * d.x / (rx * rx) + d.y * d.y / (ry * ry)) - 1) * std::min(rx, ry);
        };
    };
    c.paint(outline(ellipse(3.8, r), 1.4), p.light);
    // The maximum of two shapes is their overlap: the lines below span the whole icon and are cut
    // off at the disc.
    const auto inDisc = [=](Shape s) {
        return [=](Vec q) { return std::max(s(q), length(q - centre) - r); };
    };
    c.paint(inDisc(line({0, 12}, {24, 12}, 1.4)), p.light);
    c.paint(inDisc(line({0, 7.5}, {24, 7.5}, 1.2)), p.light);
    c.paint(inDisc(line({0, 16.5}, {24, 16.5}, 1.2)), p.light);
    // The rim goes on last, over the cut ends of the lines.
    c.paint(outline(circle(centre, r), stroke), p.dark);
}

Shape playTriangle() { return polygon({{7, 4.5}, {19.5, 12}, {7, 19.5}}); }

void drawPlay(Canvas& c, const Palette& p) { c.fillOutlined(playTriangle(), p.accent, p.dark, edge); }

// Play turned light on a dark tile, the arrow cut into slices.
void drawPlayVranked(Canvas& c, const Palette& p)
{
    c.fillOutlined(roundRect(2.5, 2.5, 21.5, 21.5, 3.5), p.accent, p.dark, edge);
    c.paint(polygon({{8, 6}, {18.5, 12}, {8, 18}}), p.light);
    // The cuts are painted in the tile's own colour rather than erased, which would make holes
    // through the tile.
    c.paint(rect(11, 4, 12.2, 20), p.accent);
    c.paint(rect(14.3, 4, 15.5, 20), p.accent);
}

void drawPause(Canvas& c, const Palette& p)
{
    c.fillOutlined(roundRect(5.5, 4.5, 10, 19.5, 1), p.accent, p.dark, edge);
    c.fillOutlined(roundRect(14, 4.5, 18.5, 19.5, 1), p.accent, p.dark, edge);
}

void drawStop(Canvas& c, const Palette& p)
{
    c.fillOutlined(roundRect(5.5, 5.5, 18.5, 18.5, 1.5), p.accent, p.dark, edge);
}

void drawRepeat(Canvas& c, const Palette& p)
{
    // With y down, pi to 1.5 pi is the upper left corner, joining (5, 10) to (8, 7). The second
    // half is this one turned by 180 degrees about (12, 12), so a change to one needs its
    // counterpart in the other.
    c.paint(unite(polyline({{5, 15}, {5, 10}}, stroke), unite(arc({8, 10}, 3, pi, 1.5 * pi, stroke),
                                                                 line({8, 7}, {16, 7}, stroke))),
            p.dark);
    c.paint(unite(polyline({{19, 9}, {19, 14}}, stroke), unite(arc({16, 14}, 3, 0, 0.5 * pi, stroke),
                                                                  line({16, 17}, {8, 17}, stroke))),
            p.dark);
    // The heads reach back past the ends of the lines, base 15 against line end 16, and so cover
    // their round ends.
    c.paint(arrowHead({21, 7}, {1, 0}, 6, 7.5), p.accent);
    c.paint(arrowHead({3, 17}, {-1, 0}, 6, 7.5), p.accent);
}

// Four corners pointing inward: the window leaves full screen.
void drawNoFullscreen(Canvas& c, const Palette& p)
{
    c.fillOutlined(rect(9.5, 9.5, 14.5, 14.5), p.accent, p.dark, edge);
    const double in = 7.5, out = 16.5;
    const std::array<Vec, 4> corners{{{in, in}, {out, in}, {in, out}, {out, out}}};
    for (const Vec& k : corners) {
        // The signs point away from the centre. For the corner (7.5, 7.5) both are -1: the arms go
        // to (2.5, 7.5) and (7.5, 2.5), the diagonal from (6, 6) to (2.5, 2.5).
        const double sx = k.x < 12 ? -1 : 1, sy = k.y < 12 ? -1 : 1;
        c.paint(unite(line(k, {k.x + sx * 5, k.y}, stroke), line(k, {k.x, k.y + sy * 5}, stroke)), p.dark);
        c.paint(line({k.x + sx * 1.5, k.y + sy * 1.5}, {k.x + sx * 5, k.y + sy * 5}, 1.6), p.dark);
    }
}

// Three faders: the settings controls.
void drawPreferences(Canvas& c, const Palette& p)
{
    const std::array<double, 3> rows{5.5, 12, 18.5};
    const std::array<double, 3> knobs{8, 16, 11};
    for (size_t i = 0; i < rows.size(); ++i) {
        c.paint(line({3, rows[i]}, {21, rows[i]}, stroke), p.dark);
        c.fillOutlined(roundRect(knobs[i] - 2.5, rows[i] - 3, knobs[i] + 2.5, rows[i] + 3, 1), p.accent,
                       p.dark, edge);
    }
}

void drawHelp(Canvas& c, const Palette& p)
{
    c.fillOutlined(circle({12, 12}, 9.5), p.accent, p.dark, edge);
    // The hook starts at the left, passes over the top and stops 54 degrees below the right side,
    // where the short line leads it back to the middle.
    c.paint(unite(arc({12, 9.3}, 3.3, pi, 2.3 * pi, 2.4), line({13.4, 12.3}, {12, 13.8}, 2.4)), p.light);
    c.paint(line({12, 13.8}, {12, 14.6}, 2.4), p.light);
    c.paint(circle({12, 18}, 1.45), p.light);
}

// A line through four cells of the pattern grid; rising is the source order.
void drawOrderLine(Canvas& c, const Palette& p, bool rising)
{
    // t runs from 0 at the left to 1 at the right; the cells sit at thirds, x = 4, 9.3, 14.7 and
    // 20.
    const auto at = [&](double t) { return Vec{4 + 16 * t, rising ? 20 - 16 * t : 4 + 16 * t}; };
    c.paint(line(at(0), at(1), stroke), p.dark);
    for (int i = 0; i < 4; ++i) {
        const Vec k = at(i / 3.0);
        c.fillOutlined(rect(k.x - 2, k.y - 2, k.x + 2, k.y + 2), p.accent, p.dark, 1.2);
    }
}

void drawOrder(Canvas& c, const Palette& p) { drawOrderLine(c, p, true); }
void drawInvert(Canvas& c, const Palette& p) { drawOrderLine(c, p, false); }

// An arrow over a row of four slices; the slice that wraps round is marked.
void drawRotate(Canvas& c, const Palette& p, bool right)
{
    const auto m = [&](Vec v) { return right ? Vec{size - v.x, v.y} : v; };
    c.paint(line(m({8, 7.5}), m({20.5, 7.5}), 2.4), p.dark);
    // m() mirrors points, not directions, so the direction is chosen here.
    c.paint(arrowHead(m({2.5, 7.5}), {right ? 1.0 : -1.0, 0}, 7, 10), p.dark);
    for (int i = 0; i < 4; ++i) {
        // The slices span 2.5 to 21.5, which is symmetric, so they need no mirroring and just the
        // marked one changes ends.
        const double x0 = 2.5 + i * 5, x1 = x0 + 4;
        const bool wraps = right ? i == 3 : i == 0;
        c.fillOutlined(rect(x0, 15, x1, 20.5), wraps ? p.accent : p.light, p.dark, 1.2);
    }
}

void drawRotateLeft(Canvas& c, const Palette& p) { drawRotate(c, p, false); }
void drawRotateRight(Canvas& c, const Palette& p) { drawRotate(c, p, true); }

void drawShuffle(Canvas& c, const Palette& p)
{
    // The control points share the height of their ends, so the curves start and finish level and
    // run straight into the arrow heads.
    std::vector<Vec> down = bezier({3, 7}, {11, 7}, {11, 17}, {17, 17}, 24);
    std::vector<Vec> up = bezier({3, 17}, {11, 17}, {11, 7}, {17, 7}, 24);
    c.paint(polyline(down, stroke), p.dark);
    c.paint(arrowHead({22, 17}, {1, 0}, 6, 8), p.dark);
    // Clears 1.25 pixels on either side of the second strand, so that it seems to pass over the
    // first. This must come after the dark strand and before the accent one.
    c.erase(polyline(up, stroke + 2.5));
    c.paint(polyline(up, stroke), p.accent);
    c.paint(arrowHead({22, 7}, {1, 0}, 6, 8), p.accent);
}

// Three slices taken apart and set down in the order a warp key gives.
void drawWarp(Canvas& c, const Palette& p)
{
    const std::array<double, 3> xs{5, 12, 19};
    // source[i] is the top slot that moves to bottom slot i. The accent marks one slice on its way
    // from top slot 2 to bottom slot 0, so the colour tests below must change with this table.
    const std::array<int, 3> source{2, 0, 1};
    for (int i = 0; i < 3; ++i)
        c.paint(line({xs[source[i]], 7}, {xs[i], 17}, 1.8), i == 0 ? p.accent : p.dark);
    for (int i = 0; i < 3; ++i) {
        c.fillOutlined(rect(xs[i] - 2.5, 2.5, xs[i] + 2.5, 7.5), i == 2 ? p.accent : p.light, p.dark, 1.2);
        c.fillOutlined(rect(xs[i] - 2.5, 16.5, xs[i] + 2.5, 21.5), i == 0 ? p.accent : p.light, p.dark, 1.2);
    }
}

void drawClear(Canvas& c, const Palette& p)
{
    const Vec a{4, 14.5}, b{13.5, 5}, d{19, 10.5}, e{9.5, 20};
    // A step along the long sides, from a towards b and from e towards d. It splits the body into
    // a light end strip and the dark rest.
    const Vec cut{3.5, -3.5};
    c.paint(polygon({a + cut, b, d, e + cut}), p.dark);
    c.paint(polygon({a, a + cut, e + cut, e}), p.light);
    c.paint(outline(polygon({a, b, d, e}), edge), p.dark);
    c.paint(line(a + cut, e + cut, 1.2), p.dark);
    c.paint(line({12, 20.5}, {21, 20.5}, edge), p.accent);
}

// Two chain links that pass through each other: each lies on top at one crossing.
void drawLink(Canvas& c, const Palette& p)
{
    const Shape first = capsuleRing({5.5, 18.5}, {10.5, 13.5}, 3.5, 2.2);
    const Shape second = capsuleRing({13.5, 10.5}, {18.5, 5.5}, 3.5, 2.2);
    // Keeps the part of a shape on one side of the diagonal x + y = 24: sign 1 the upper left, -1
    // the lower right. The rings cross once on each side, near (10, 10) and (14, 14).
    const auto side = [](Shape s, double sign) {
        return [=](Vec q) { return std::max(s(q), sign * (q.x + q.y - size)); };
    };
    // Takes hole away from s: a point counts as inside when it is in s and not in hole.
    const auto outside = [](Shape s, Shape hole) {
        return [=](Vec q) { return std::max(s(q), -hole(q)); };
    };
    c.paint(first, p.dark);
    // In the upper left the first link is cut back, 0.9 pixels wider than the second, which is
    // then laid on top. In the lower right the second link is painted just outside the grown first
    // one, so the first stays whole there.
    c.erase(side(grow(second, 0.9), 1));
    c.paint(side(second, 1), p.accent);
    c.paint(side(outside(second, grow(first, 0.9)), -1), p.accent);
}

struct Icon {
    // The name is appended to the output folder. The palette follows the grey flag alone; the
    // ending of the name is not looked at.
    const char* file;
    void (*draw)(Canvas&, const Palette&);
    bool grey;
};

// The order of the two tool bars, so that the contact sheet shows neighbours side by side.
const std::vector<Icon> icons = {
    {"stock_open.png", drawOpen, false},
    {"filesave_gs.png", drawSave, true},
    {"edit-undo_gs.png", drawUndo, true},
    {"edit-redo_gs.png", drawRedo, true},
    {"stock_internet_gs.png", drawInternet, true},
    {"player_play.png", drawPlay, false},
    {"player_play_inv.png", drawPlayVranked, false},
    {"media-playback-pause.png", drawPause, false},
    {"player_stop.png", drawStop, false},
    {"stock_repeat.png", drawRepeat, false},
    {"window_nofullscreen_gs.png", drawNoFullscreen, true},
    {"preferences-desktop.png", drawPreferences, false},
    {"stock_help-agent.png", drawHelp, false},
    {"stock_draw-line.png", drawOrder, false},
    {"stock_draw-line_r.png", drawInvert, false},
    {"stock_data-previous.png", drawRotateLeft, false},
    {"stock_data-next.png", drawRotateRight, false},
    {"stock_shuffle.png", drawShuffle, false},
    {"warp.png", drawWarp, false},
    {"edit-clear-gs.png", drawClear, true},
    {"stock_hyperlink.png", drawLink, false},
};

// --- PNG -----------------------------------------------------------------

uint32_t crc32(const std::vector<uint8_t>& data, size_t from)
{
    // The table is built on the first call and shared by the later ones.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's checksum starts with all bits set and is inverted at the end; without either step
    // readers would reject the chunk.
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < data.size(); ++i)
        c = table[(c ^ data[i]) & 255] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Highest byte first, as PNG fields and the zlib checksum need it: 24 becomes 0, 0, 0, 24.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, uint32_t(data.size()));
    // Taken after the length, because the checksum covers the type and the data but not the length
    // field.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out, start));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor whose
// output could change between library versions.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw)
{
    // The two-byte zlib header. Read as one number, 0x7801 is a multiple of 31, which decoders
    // check.
    std::vector<uint8_t> out{0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so even empty input gets its one final block. A stored block
    // holds at most 65535 bytes, as its length has 16 bits.
    do {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        // The low bit marks the last block, and zero in the next two means stored. Then come the
        // length, low byte first, and its complement. An icon has 24 * 97 = 2328 raw bytes,
        // 0x0918, so the bytes are 1, 0x18, 0x09, 0xe7, 0xf6.
        out.push_back(pos + n == raw.size() ? 1 : 0);
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(~n));
        out.push_back(uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the raw bytes, not the blocks. Taking the remainder at each step keeps the
    // sums small, and unlike the block lengths it is stored high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // PNG wants a filter byte before each row. rgba must hold width * height * 4 bytes.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgba.begin() + size_t(y) * width * 4, rgba.begin() + size_t(y + 1) * width * 4);
    }
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlibStored(raw));
    chunk(file, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && written;
}

// --- contact sheet -------------------------------------------------------

struct Sheet {
    int width, height;
    std::vector<uint8_t> rgba;

    Sheet(int w, int h, uint32_t background) : width(w), height(h), rgba(size_t(w) * h * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(x, y, background);
    }

    void set(int x, int y, uint32_t rgb)
    {
        // There is no bounds check here or in blit(), so the layout in writeSheet() has to stay
        // within the sheet.
        uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
        p[3] = 255;
    }

    void fill(int x0, int y0, int w, int h, uint32_t rgb)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                set(x, y, rgb);
    }

    // Blends the icon over what is there, each icon pixel as a scale x scale block;
    // disabled greys it the way a tool bar shows a disabled tool.
    void blit(const std::vector<uint8_t>& icon, int x0, int y0, int scale, bool disabled)
    {
        for (int y = 0; y < size * scale; ++y)
            for (int x = 0; x < size * scale; ++x) {
                // Integer division repeats a source pixel: at scale 4, x 0 to 3 all read column 0.
                const uint8_t* s = &icon[(size_t(y / scale) * size + x / scale) * 4];
                uint8_t* d = &rgba[(size_t(y0 + y) * width + x0 + x) * 4];
                double r = s[0], g = s[1], b = s[2];
                if (disabled) {
                    const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
                    // Weighs the channels by brightness, then mixes 40 percent of that with 60
                    // percent white, so black turns into 153.
                    r = g = b = 0.4 * grey + 0.6 * 255;
                }
                // The icon bytes have straight alpha, so the colour is weighted here. The sheet's
                // own alpha stays 255.
                const double k = s[3] / 255.0;
                d[0] = uint8_t(std::lround(r * k + d[0] * (1 - k)));
                d[1] = uint8_t(std::lround(g * k + d[1] * (1 - k)));
                d[2] = uint8_t(std::lround(b * k + d[2] * (1 - k)));
            }
    }
};

bool writeSheet(const std::string& path, const std::vector<std::vector<uint8_t>>& pictures)
{
    // A cell is 112 pixels wide, the enlarged icon and its margins. A band of 208 holds the row of
    // small icons and the enlarged one beneath, with space around them.
    constexpr int perRow = 7, cell = 4 * size + 16, band = 3 * size + 4 * size + 40;
    constexpr uint32_t toolbar = 0xf6f5f4, white = 0xffffff;
    // Rounds up: 21 icons fill 3 rows, and a 22nd would start a fourth.
    const int rows = int((pictures.size() + perRow - 1) / perRow);
    Sheet sheet(perRow * cell, rows * band, 0xdeddda);
    for (size_t n = 0; n < pictures.size(); ++n) {
        const int x = int(n % perRow) * cell + 8, y = int(n / perRow) * band + 8;
        sheet.fill(x - 4, y - 4, cell - 8, band - 8, toolbar);
        sheet.fill(x + size + 4, y, size, size, white);
        sheet.blit(pictures[n], x, y, 1, false);
        sheet.blit(pictures[n], x + size + 4, y, 1, false);
        sheet.blit(pictures[n], x + 2 * size + 8, y, 1, true);
        sheet.blit(pictures[n], x, y + size + 8, 4, false);
    }
    return writePng(path, sheet.width, sheet.height, sheet.rgba);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER [CONTACT_SHEET.png]\n");
        return 2;
    }
    std::error_code error;
    // The error is not looked at: if the folder can't be made, the writes below fail and are
    // reported one by one.
    std::filesystem::create_directories(argv[1], error);
    // A failed file doesn't stop the others; it just makes the exit status 1 at the end.
    bool ok = true;
    std::vector<std::vector<uint8_t>> pictures;
    for (const Icon& icon : icons) {
        Canvas canvas;
        icon.draw(canvas, icon.grey ? greyPalette : colourPalette);
        // Kept whether or not the file can be written, so the contact sheet has all icons in table
        // order.
        pictures.push_back(toBytes(canvas));
        const std::string path = std::string(argv[1]) + "/" + icon.file;
        if (writePng(path, size, size, pictures.back())) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "can't write %s\n", path.c_str());
            ok = false;
        }
    }
    if (argc == 3 && !writeSheet(argv[2], pictures)) {
        std::fprintf(stderr, "can't write %s\n", argv[2]);
        ok = false;
    }
    return ok ? 0 : 1;
}
