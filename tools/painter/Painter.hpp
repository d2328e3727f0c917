// The painter's drawing kit: small maths, fixed-seed noise, colours, signed-distance shapes (in pixels,
// negative inside), a canvas that fills them with analytic antialiasing, and checked PNG writing.
// Everything is in double precision and seeded by the caller, so the same calls give the same pixels
// on every compiler. The recipes of the game's sprites are in tools/paint.cpp.
//
// Pixels are RGBA with straight (not premultiplied) alpha.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image.h>        // reading each file back as a check
#include <stb/stb_image_write.h>  // PNG encoding (implementation in Debian's libstb)

#include "engine/storage/AtomicFile.hpp"

// Options are given as designated initializers naming only what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace painter {

constexpr double kPi = 3.14159265358979323846;

// ---- Small maths ----

struct V2 {
    double x = 0.0;
    double y = 0.0;
};
constexpr V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr V2 operator-(V2 a) { return {-a.x, -a.y}; }
constexpr V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
constexpr V2 operator*(double s, V2 a) { return {a.x * s, a.y * s}; }
constexpr V2 operator/(V2 a, double s) { return {a.x / s, a.y / s}; }
constexpr double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Normalize(V2 a) {
    const double len = Length(a);
    return len > 0.0 ? a / len : V2{0.0, 0.0};
}
/// Turns `v` by `radians`; with y pointing down, positive turns clockwise on screen.
inline V2 Rotate(V2 v, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
/// Unit vector at `degrees` (0 = right, 90 = down on screen) times `length`.
inline V2 Polar(double length, double degrees) {
    const double a = degrees * kPi / 180.0;
    return {length * std::cos(a), length * std::sin(a)};
}
inline double Radians(double degrees) { return degrees * kPi / 180.0; }
inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double Smoothstep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}
/// `v` wrapped into [0, period).
inline int WrapIndex(int v, int period) {
    const int m = v % period;
    return m < 0 ? m + period : m;
}

/// Deterministic generator (splitmix64), the same on every compiler and library. Draw at most once per
/// function argument list: the order in which arguments are evaluated differs between compilers
/// (braced lists are fine, they run left to right).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double min, double max) { return min + (max - min) * Uniform(); }
    /// Uniform in [min, max], both included.
    int Int(int min, int max) { return min + static_cast<int>(Uniform() * (max - min + 1)); }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t _state;
};

/// A well-mixed value in [0, 1) for a lattice point; the basis of the noises.
inline double Hash01(int x, int y, std::uint64_t seed) {
    Rng rng(seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) ^
            static_cast<std::uint32_t>(y) * 0x85EBCA6Bull);
    return rng.Uniform();
}

/// Smooth value noise in [0, 1]. `p` is in lattice cells; the pattern repeats every `periodX` cells in x
/// and `periodY` in y, so a canvas spanning whole periods tiles without a seam.
inline double Noise(V2 p, int periodX, int periodY, std::uint64_t seed) {
    const double fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = p.x - fx, ty = p.y - fy;
    const double ux = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    const double uy = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    auto at = [&](int x, int y) { return Hash01(WrapIndex(x, periodX), WrapIndex(y, periodY), seed); };
    const double top = Lerp(at(x0, y0), at(x0 + 1, y0), ux);
    const double bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), ux);
    return Lerp(top, bottom, uy);
}

/// Octaves of `Noise`, each twice as fine and half as strong, normalised back to [0, 1].
inline double Fbm(V2 p, int periodX, int periodY, int octaves, std::uint64_t seed) {
    double sum = 0.0, weight = 0.0, amplitude = 1.0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(p, periodX, periodY, seed + static_cast<std::uint64_t>(o) * 7919u);
        weight += amplitude;
        amplitude *= 0.5;
        p = p * 2.0;
        periodX *= 2;
        periodY *= 2;
    }
    return sum / weight;
}

/// The nearest feature point of a jittered grid that repeats every `period` cells, and the distance from
/// `p` to the border of its cell (both in cells). The borders to the neighbours are blended by a smooth
/// minimum `rounding` cells wide, so the cells' corners come out rounded.
struct CellSample {
    V2 toPoint;        ///< from p to the nearest feature point
    double border;     ///< distance to the cell's (rounded) border
    std::uint64_t id;  ///< the same for every pixel of one cell
};
inline CellSample Cells(V2 p, int period, std::uint64_t seed, double rounding) {
    const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
    auto feature = [&](int x, int y) {
        const int wx = WrapIndex(x, period), wy = WrapIndex(y, period);
        return V2{x + 0.15 + 0.7 * Hash01(wx, wy, seed), y + 0.15 + 0.7 * Hash01(wx, wy, seed + 1)};
    };
    CellSample best{{}, 0.0, 0};
    double bestDistance = 1e9;
    int bx = 0, by = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            const V2 r = feature(x, y) - p;
            if (Dot(r, r) < bestDistance) {
                bestDistance = Dot(r, r);
                best.toPoint = r;
                bx = x;
                by = y;
            }
        }
    best.id =
        static_cast<std::uint64_t>(WrapIndex(bx, period)) * 131u + static_cast<std::uint64_t>(WrapIndex(by, period));
    double sum = 0.0;
    for (int y = by - 2; y <= by + 2; ++y)
        for (int x = bx - 2; x <= bx + 2; ++x) {
            if (x == bx && y == by) continue;
            const V2 r = feature(x, y) - p;
            const V2 d = r - best.toPoint;
            if (Dot(d, d) > 1e-12) sum += std::exp(-Dot((best.toPoint + r) * 0.5, Normalize(d)) / rounding);
        }
    best.border = -rounding * std::log(sum);
    return best;
}

// ---- Colour ----

/// Straight (not premultiplied) colour, components in [0, 1].
struct Color {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};
constexpr Color Hex(std::uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 255u) / 255.0, ((rgb >> 8) & 255u) / 255.0, (rgb & 255u) / 255.0, alpha};
}
inline Color Mix(Color a, Color b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Color WithAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

/// One material's shades. `ink` is its outline: a deeper shade of the same colour.
struct Ramp {
    Color light, base, dark, ink;
};
/// 0 gives `dark`, 0.5 `base`, 1 `light`, smoothly between.
inline Color Shade(const Ramp& ramp, double t) {
    t = Clamp01(t);
    return t < 0.5 ? Mix(ramp.dark, ramp.base, t * 2.0) : Mix(ramp.base, ramp.light, t * 2.0 - 1.0);
}

// ---- Shapes: signed distances in pixels, negative inside ----

using Sdf = std::function<double(V2)>;

inline Sdf Circle(V2 c, double r) {
    return [=](V2 p) { return Length(p - c) - r; };
}
/// Near-exact for gentle ellipses, which is all antialiasing needs.
inline Sdf Ellipse(V2 c, V2 radii, double degrees = 0.0) {
    const double turn = Radians(degrees);
    return [=](V2 p) {
        const V2 q = Rotate(p - c, -turn);
        const double k0 = Length({q.x / radii.x, q.y / radii.y});
        const double k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
        return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -std::min(radii.x, radii.y);
    };
}
/// Rectangle centred on `c` with half sizes `half` and corner radius `radius`.
inline Sdf RoundBox(V2 c, V2 half, double radius, double degrees = 0.0) {
    const double turn = Radians(degrees);
    return [=](V2 p) {
        const V2 q = Rotate(p - c, -turn);
        const double qx = std::abs(q.x) - half.x + radius, qy = std::abs(q.y) - half.y + radius;
        return Length({std::max(qx, 0.0), std::max(qy, 0.0)}) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}
inline Sdf Capsule(V2 a, V2 b, double r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const double h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
        return Length(pa - ba * h) - r;
    };
}
/// A capsule whose radius runs from `ra` at `a` to `rb` at `b`, its sides tangent to both ends.
inline Sdf Tapered(V2 a, double ra, V2 b, double rb) {
    const double h = Length(b - a);
    const V2 axis = (b - a) / h, across{-axis.y, axis.x};
    const double k = (ra - rb) / h, s = std::sqrt(std::max(0.0, 1.0 - k * k));
    return [=](V2 p) {
        const V2 q{std::abs(Dot(p - a, across)), Dot(p - a, axis)};
        const double along = Dot(q, {-k, s});
        if (along < 0.0) return Length(q) - ra;
        if (along > s * h) return Length(q - V2{0.0, h}) - rb;
        return Dot(q, {s, k}) - ra;
    };
}
/// A pointed leaf shape from `base` to `tip`, `halfWidth` at its widest: two arcs meeting at both ends.
inline Sdf Vesica(V2 base, V2 tip, double halfWidth) {
    const V2 c = (base + tip) * 0.5, axis = Normalize(tip - base), across{-axis.y, axis.x};
    const double b = Length(tip - base) * 0.5;
    const double r = (b * b + halfWidth * halfWidth) / (2.0 * halfWidth), d = r - halfWidth;
    return [=](V2 p) {
        const V2 q{std::abs(Dot(p - c, across)), std::abs(Dot(p - c, axis))};
        return (q.y - b) * d > q.x * b ? Length(q - V2{0.0, b}) : Length(q - V2{-d, 0.0}) - r;
    };
}
inline Sdf Polygon(std::vector<V2> v) {
    return [v = std::move(v)](V2 p) {
        double d = Dot(p - v[0], p - v[0]);
        double s = 1.0;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V2 e = v[j] - v[i], w = p - v[i];
            const V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
/// Five-pointed star, one point straight up; `r` to the points, `inner` the valley depth (0..1).
inline Sdf Star5(V2 c, double r, double inner) {
    return [=](V2 p0) {
        const V2 k1{0.809016994375, -0.587785252292}, k2{-k1.x, k1.y};
        V2 p{std::abs(p0.x - c.x), -(p0.y - c.y)};
        p = p - 2.0 * std::max(Dot(k1, p), 0.0) * k1;
        p = p - 2.0 * std::max(Dot(k2, p), 0.0) * k2;
        p.x = std::abs(p.x);
        p.y -= r;
        const V2 ba = inner * V2{-k1.y, k1.x} - V2{0.0, 1.0};
        const double h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0, r);
        const double side = p.y * ba.x - p.x * ba.y;
        return Length(p - ba * h) * (side >= 0.0 ? 1.0 : -1.0);
    };
}
/// An arc of a circle of radius `radius` around `c` with round ends, `halfAngle` degrees either side of
/// the direction `degrees`, `thickness` wide.
inline Sdf Arc(V2 c, double radius, double degrees, double halfAngle, double thickness) {
    const double turn = Radians(degrees - 90.0);
    const V2 sc{std::sin(Radians(halfAngle)), std::cos(Radians(halfAngle))};
    return [=](V2 p0) {
        V2 p = Rotate(p0 - c, -turn);
        p.x = std::abs(p.x);
        const double d = sc.y * p.x > sc.x * p.y ? Length(p - sc * radius) : std::abs(Length(p) - radius);
        return d - thickness * 0.5;
    };
}
/// Divides a roughly-distance field by its gradient, for shapes made by bending space.
inline Sdf Normalized(Sdf s) {
    return [s = std::move(s)](V2 p) {
        const double e = 0.5;
        const double f = s(p);
        const double gx = (s({p.x + e, p.y}) - s({p.x - e, p.y})) / (2.0 * e);
        const double gy = (s({p.x, p.y + e}) - s({p.x, p.y - e})) / (2.0 * e);
        const double g = std::sqrt(gx * gx + gy * gy);
        return g > 1e-9 ? f / g : f;
    };
}
/// A round outline made of the polar radius 1 + sum of harmonics, stretched to `radii` and turned by
/// `degrees`; the distance is corrected by its gradient so edges stay one pixel soft.
struct Harmonic {
    int k;
    double amplitude;
    double phase;
};
inline Sdf Blob(V2 c, V2 radii, std::vector<Harmonic> harmonics, double degrees = 0.0) {
    const double turn = Radians(degrees);
    auto field = [=, harmonics = std::move(harmonics)](V2 p) {
        const V2 q = Rotate(p - c, -turn);
        const V2 u{q.x / radii.x, q.y / radii.y};
        const double angle = std::atan2(u.y, u.x);
        double r = 1.0;
        for (const Harmonic& h : harmonics) r += h.amplitude * std::cos(h.k * angle + h.phase);
        return (Length(u) - r) * std::min(radii.x, radii.y);
    };
    return Normalized(field);
}

inline Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::min(a(p), b(p)); };
}
inline Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](V2 p) {
        double d = 1e9;
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}
/// Union with a rounded fillet of about `k` pixels where the shapes meet.
inline Sdf SmoothUnion(Sdf a, Sdf b, double k) {
    return [a = std::move(a), b = std::move(b), k](V2 p) {
        const double da = a(p), db = b(p);
        const double h = Clamp01(0.5 + 0.5 * (db - da) / k);
        return Lerp(db, da, h) - k * h * (1.0 - h);
    };
}
inline Sdf SmoothUnion(std::vector<Sdf> parts, double k) {
    Sdf result = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) result = SmoothUnion(result, parts[i], k);
    return result;
}
inline Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), b(p)); };
}
inline Sdf Subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); };
}
/// Grown outwards by `amount` pixels (shrunk when negative), corners rounding as they grow.
inline Sdf Grow(Sdf s, double amount) {
    return [s = std::move(s), amount](V2 p) { return s(p) - amount; };
}
/// Moved by `offset`.
inline Sdf Shift(Sdf s, V2 offset) {
    return [s = std::move(s), offset](V2 p) { return s(p - offset); };
}
/// The band of width `thickness` centred on the outline of `s`.
inline Sdf Ring(Sdf s, double thickness) {
    return [s = std::move(s), thickness](V2 p) { return std::abs(s(p)) - thickness * 0.5; };
}
/// Mirrored left-right about the vertical line x = `axis`.
inline Sdf MirrorX(Sdf s, double axis) {
    return [s = std::move(s), axis](V2 p) { return s({axis - std::abs(p.x - axis), p.y}); };
}
/// A polyline of capsules whose radius runs from `r0` at the first point to `r1` at the last.
inline Sdf Strand(const std::vector<V2>& points, double r0, double r1) {
    std::vector<Sdf> parts;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double t0 = static_cast<double>(i) / static_cast<double>(points.size() - 1);
        const double t1 = static_cast<double>(i + 1) / static_cast<double>(points.size() - 1);
        const double ra = Lerp(r0, r1, t0), rb = Lerp(r0, r1, t1);
        if (std::abs(ra - rb) < Length(points[i + 1] - points[i]) * 0.99)
            parts.push_back(Tapered(points[i], ra, points[i + 1], rb));
        else
            parts.push_back(Capsule(points[i], points[i + 1], std::max(ra, rb)));
    }
    return Union(std::move(parts));
}

// ---- Canvas ----

using Paint = std::function<Color(V2)>;

inline Paint Solid(Color c) {
    return [=](V2) { return c; };
}
/// `top` at y0 to `bottom` at y1, held beyond.
inline Paint VerticalGradient(double y0, Color top, double y1, Color bottom) {
    return [=](V2 p) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}

struct Rect {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct FillOptions {
    double soft = 1.0;     ///< width of the edge ramp in pixels: 1 is a crisp antialiased edge, more blurs
    double opacity = 1.0;  ///< multiplies the paint's alpha
    Sdf clip;              ///< when set, coverage is also limited to this shape (with a crisp edge)
    Rect area;             ///< pixels to visit; empty means the whole canvas. May cross a wrapping edge.
};

/// Edge coverage of a pixel whose centre lies `d` pixels outside a shape, for a ramp `soft` wide.
inline double Coverage(double d, double soft) {
    const double t = Clamp01(0.5 - d / soft);
    return soft <= 1.0 ? t : t * t * (3.0 - 2.0 * t);
}

/// A picture being painted: premultiplied RGBA in doubles, composited with "over". A canvas may wrap in x
/// and/or y: anything painted across an edge comes in at the opposite one, so the result tiles.
class Canvas {
public:
    Canvas(int width, int height, bool wrapX = false, bool wrapY = false)
        : _width(width),
          _height(height),
          _wrapX(wrapX),
          _wrapY(wrapY),
          _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color{0, 0, 0, 0}) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    Rect Bounds() const { return {0.0, 0.0, static_cast<double>(_width), static_cast<double>(_height)}; }

    /// Composites `paint` over the picture wherever `shape` covers it.
    void Fill(const Sdf& shape, const Paint& paint, const FillOptions& o = {}) {
        const Rect area = o.area.Empty() ? Bounds() : o.area;
        int x0 = static_cast<int>(std::floor(area.x0)), x1 = static_cast<int>(std::ceil(area.x1));
        int y0 = static_cast<int>(std::floor(area.y0)), y1 = static_cast<int>(std::ceil(area.y1));
        if (!_wrapX) x0 = std::max(x0, 0), x1 = std::min(x1, _width);
        if (!_wrapY) y0 = std::max(y0, 0), y1 = std::min(y1, _height);
        const double reach = o.soft * 0.5;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const V2 p{x + 0.5, y + 0.5};
                const double d = shape(p);
                if (d >= reach) continue;
                double cover = Coverage(d, o.soft) * o.opacity;
                if (o.clip) cover *= Coverage(o.clip(p), 1.0);
                if (cover <= 0.0) continue;
                const Color c = paint(p);
                const double a = Clamp01(c.a * cover);
                Color& dst = _pixels[Index(WrapIndex(x, _width), WrapIndex(y, _height))];
                dst = {c.r * a + dst.r * (1.0 - a), c.g * a + dst.g * (1.0 - a), c.b * a + dst.b * (1.0 - a),
                       a + dst.a * (1.0 - a)};
            }
    }
    void Fill(const Sdf& shape, Color color, const FillOptions& o = {}) { Fill(shape, Solid(color), o); }

    /// The smallest rectangle holding every pixel centre inside `shape`, searched within `area`.
    Rect Extent(const Sdf& shape, Rect area = {}) const {
        if (area.Empty()) area = Bounds();
        Rect r{1e9, 1e9, -1e9, -1e9};
        for (int y = static_cast<int>(area.y0); y < static_cast<int>(area.y1); ++y)
            for (int x = static_cast<int>(area.x0); x < static_cast<int>(area.x1); ++x)
                if (shape({x + 0.5, y + 0.5}) < 0.0) {
                    r.x0 = std::min(r.x0, x + 0.5), r.x1 = std::max(r.x1, x + 0.5);
                    r.y0 = std::min(r.y0, y + 0.5), r.y1 = std::max(r.y1, y + 0.5);
                }
        return r.Empty() ? area : r;
    }

    /// 8-bit straight RGBA. Fully transparent pixels take the average colour of covered neighbours, up to
    /// `bleed` pixels away, and are black beyond that.
    std::vector<std::uint8_t> ToRgba8(int bleed = 4) const {
        const std::size_t n = _pixels.size();
        std::vector<Color> straight(n);
        std::vector<std::uint8_t> alpha(n);
        std::vector<bool> known(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Color& c = _pixels[i];
            alpha[i] = Quantize(c.a);
            known[i] = alpha[i] > 0;
            if (known[i]) straight[i] = {c.r / c.a, c.g / c.a, c.b / c.a, 1.0};
        }
        for (int pass = 0; pass < bleed; ++pass) {
            std::vector<bool> next = known;
            std::vector<Color> filled = straight;
            for (int y = 0; y < _height; ++y)
                for (int x = 0; x < _width; ++x) {
                    const std::size_t i = Index(x, y);
                    if (known[i]) continue;
                    Color sum{0, 0, 0, 0};
                    int count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                            const std::size_t j = Index(nx, ny);
                            if (!known[j]) continue;
                            sum = {sum.r + straight[j].r, sum.g + straight[j].g, sum.b + straight[j].b, 0};
                            ++count;
                        }
                    if (count == 0) continue;
                    filled[i] = {sum.r / count, sum.g / count, sum.b / count, 1.0};
                    next[i] = true;
                }
            known = std::move(next);
            straight = std::move(filled);
        }
        std::vector<std::uint8_t> out(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            out[i * 4 + 0] = known[i] ? Quantize(straight[i].r) : 0;
            out[i * 4 + 1] = known[i] ? Quantize(straight[i].g) : 0;
            out[i * 4 + 2] = known[i] ? Quantize(straight[i].b) : 0;
            out[i * 4 + 3] = alpha[i];
        }
        return out;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }
    static std::uint8_t Quantize(double v) { return static_cast<std::uint8_t>(std::floor(Clamp01(v) * 255.0 + 0.5)); }

    int _width;
    int _height;
    bool _wrapX;
    bool _wrapY;
    std::vector<Color> _pixels;
};

// ---- Writing files ----

inline void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

/// Writes `bytes` to `path` and reads them back; an empty string on success, else what went wrong.
inline std::string WriteChecked(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const engine::AtomicFile::WriteResult written = engine::AtomicFile::Write(path, bytes);
    if (!written.ok) return written.error;
    // The atomic writer keeps files private (it is made for player data); content is for everyone to read.
    std::error_code ec;
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
    if (ec) return path.string() + ": cannot set permissions: " + ec.message();
    const engine::AtomicFile::ReadResult back = engine::AtomicFile::Read(path, bytes.size() + 1);
    if (!back.Ok()) return back.error.empty() ? path.string() + ": cannot be read back" : back.error;
    if (!std::equal(back.bytes.begin(), back.bytes.end(), bytes.begin(), bytes.end()))
        return path.string() + ": differs from what was written";
    return {};
}

/// Encodes, writes and verifies one sprite; an empty string on success.
inline std::string WriteSprite(const std::filesystem::path& path, const Canvas& canvas, std::uintmax_t& size) {
    const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, canvas.Width(), canvas.Height(), 4, rgba.data(),
                               canvas.Width() * 4) == 0)
        return path.string() + ": PNG encoding failed";
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    const bool same = decoded != nullptr && w == canvas.Width() && h == canvas.Height() &&
                      std::equal(rgba.begin(), rgba.end(), decoded);
    stbi_image_free(decoded);
    if (!same) return path.string() + ": PNG does not decode to the painted pixels";
    size = png.size();
    return WriteChecked(path, png);
}

}  // namespace painter
