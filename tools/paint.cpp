// paint — draws every sprite of the game from nothing but shapes and arithmetic.
//
// Regenerating the sprites: `python3 tools/content.py` builds this tool, runs it on content/sprites and
// then the generators that read the sprites (by hand: `build/debug/paint content/sprites`). Each picture
// is a small recipe below, built with the drawing kit of tools/painter/Painter.hpp from signed-distance
// shapes (negative inside, in pixels) filled with analytic antialiasing, so every edge is soft and exact.
// Random placements use fixed seeds and the tool's own generator, and all arithmetic is in double
// precision, so the same recipes give the same files on every compiler. Change a recipe, rerun, look at
// the result, and commit the PNGs with the change. Each PNG is decoded again and compared with the
// painted pixels, then written atomically and read back; the tool prints one summary line and fails
// when any output is missing or wrong.
//
// `paint --icons engine/platform/web/site/icons` paints the browser build's home-screen icons instead
// (PaintAppIcon below), which live beside the page rather than in content/.
//
// Pixels are RGBA with straight (not premultiplied) alpha. Transparent pixels next to a shape carry the
// shape's colour, so filtering never pulls in dark fringes, whether the game premultiplies at load or not.
//
// Style: rounded shapes with a soft outline in a darker shade of their own colour (never black); a body
// that lightens towards the top; a darker crescent inside the lower edge and a light one inside the upper
// left edge (light comes from the top left); a soft warm shadow under solid things.
//
// Palette: one ramp per material (light, base, dark, outline), defined once below under "Palette": the
// five soil layers from light topsoil to dark bedrock, grass, sky and clouds, stone, water, poison (acid
// green in a purple rim), gold, root, leaves, petals and pollen, the hand's skin and sleeve, the green,
// orange and grey buttons, cream panels, and the white icon glyphs with their warm dark ink. Key hues:
// grass #74C044, water #48B0F3, acid #A2DC31 in purple #8C47BB, gold #FFC92B, cream #FFF1D8, ink #4A2C1D.
//
// Naming: ground textures `soil_N` (N = layer from the top), `ground_surface`, `sky`; level props
// `rock_N`, `water_pocket`, `poison_pocket`, `pocket_mask`, `water_lake`; tree parts `leaf_N`, `flower_N`; the rest is
// UI, icons as `icon_<what>`; the root's own marks are `aim` (the steering chevron) and `root_base` (the
// sprout where the root leaves the surface). `_N` numbers variants from 0.
//
// Files written next to the sprites:
// - slices.json: 9-slice borders in pixels, [left, top, right, bottom], of the buttons, the panel and the
//   depth bar's frame and fill. The bar is drawn upright; its fill sits inside the frame's well when both
//   are laid over the same rectangle.
// - pivots.json: the point each sprite hangs from, [x, y] in pixels from its top-left corner: the tip of
//   the pointing finger (finger.png points up and to the left), the stem end of each leaf (leaves point
//   up with the stem at the bottom centre), the centre of each flower, the centre of the aim marker (its
//   chevron points right, ahead of that centre) and the root's start under the sprout of root_base.png.
//
// Pockets and their mask: water_pocket.png and poison_pocket.png share one layout: an interior disc of
// radius kPocketInterior (96 px) centred in the 256 px image, inside an outlined rim ring reaching 116 px.
// pocket_mask.png marks that interior: alpha is 1 inside the disc and 0 on the rim and outside, and the
// grey level is 1 - (r / 96)^2, white at the centre, black at the interior's edge. A pickup shader that
// drains by "_FillValue" (1 full, 0 empty) keeps the rim (mask alpha 0) as it is and fades interior pixels:
//   edge to centre: keep where grey > 1 - _FillValue; the kept area is then proportional to _FillValue.
//   top to bottom:  keep where h < _FillValue, h being the height above the interior's lowest point as a
//                   fraction of its diameter (the interior spans pixel rows 32..224 of the 256).
// A smoothstep of about 0.03 around the threshold gives the falling surface a soft edge. Drained pixels
// may fade to transparent (the soil shows through the empty rim) or to a dim tint.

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

#include <nlohmann/json.hpp>

#include "tools/painter/Painter.hpp"

namespace {

using namespace painter;

// ---- Palette ----

namespace pal {
constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kShadow = Hex(0x3B2314);  // every drop shadow, at low opacity
constexpr Color kInk = Hex(0x4A2C1D);     // outline of white glyphs

constexpr Ramp kSoil[5] = {
    {Hex(0xE6B77F), Hex(0xD09B63), Hex(0xB27C49), Hex(0x8F5E36)},  // topsoil
    {Hex(0xC48B58), Hex(0xA97141), Hex(0x8B5932), Hex(0x6B4224)},  // pebbly loam
    {Hex(0xA66E4C), Hex(0x8C5737), Hex(0x72432A), Hex(0x58321F)},  // strata
    {Hex(0x915549), Hex(0x784038), Hex(0x60312D), Hex(0x482321)},  // red clay
    {Hex(0x6C5864), Hex(0x55444F), Hex(0x41343E), Hex(0x2C222B)},  // bedrock
};
constexpr Ramp kGrass = {Hex(0xA8DE5E), Hex(0x74C044), Hex(0x4D9A34), Hex(0x2F6A25)};
constexpr Color kSkyTop = Hex(0x5BB5EA);
constexpr Color kSkyHorizon = Hex(0xD4F1FF);
constexpr Ramp kCloud = {Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xD8E9F6), Hex(0xBFD6EA)};
constexpr Ramp kStone = {Hex(0xD8CDC0), Hex(0xAE9F92), Hex(0x84756A), Hex(0x564940)};
constexpr Ramp kPebble = {Hex(0xE7CFAE), Hex(0xC9AC86), Hex(0xA68A67), Hex(0x7A6249)};
constexpr Ramp kWater = {Hex(0xA3E4FF), Hex(0x48B0F3), Hex(0x2B7FD8), Hex(0x1B4F92)};
constexpr Ramp kAcid = {Hex(0xDDF77A), Hex(0xA2DC31), Hex(0x63A824), Hex(0x3E6E17)};
constexpr Ramp kPoisonRim = {Hex(0xB57AE0), Hex(0x8C47BB), Hex(0x642B8E), Hex(0x3F1862)};
constexpr Ramp kGold = {Hex(0xFFEA8F), Hex(0xFFC92B), Hex(0xE59A17), Hex(0x9C5A10)};
constexpr Ramp kRoot = {Hex(0xF5D8AA), Hex(0xE2B278), Hex(0xC0884C), Hex(0x7B4B26)};
constexpr Ramp kLeaf = {Hex(0xA6E06A), Hex(0x6ABD45), Hex(0x428F37), Hex(0x2A6127)};
constexpr Ramp kLeafFresh = {Hex(0xD3EE7E), Hex(0x9ED54C), Hex(0x6BA833), Hex(0x3F6E1F)};
constexpr Ramp kLeafDeep = {Hex(0x7CCB64), Hex(0x45A04A), Hex(0x2E7A3C), Hex(0x1D5229)};
constexpr Color kStem = Hex(0x8B5B3B);
constexpr Ramp kPetalPink = {Hex(0xFFD3E0), Hex(0xFF9EBD), Hex(0xEC6D98), Hex(0xA53C62)};
constexpr Ramp kPetalWhite = {Hex(0xFFFFFF), Hex(0xFFFBF6), Hex(0xEAD9EE), Hex(0x8F6C9C)};
constexpr Ramp kPollen = {Hex(0xFFEE8A), Hex(0xFFD03E), Hex(0xEA9D1E), Hex(0xA6581A)};
constexpr Ramp kSkin = {Hex(0xFFE6CC), Hex(0xFFCDA3), Hex(0xF1A475), Hex(0x8E4D2E)};
constexpr Ramp kSleeve = {Hex(0x8FD0FF), Hex(0x4FA9EF), Hex(0x2F7CC5), Hex(0x1D4F86)};
constexpr Ramp kButtonGreen = {Hex(0xA2E665), Hex(0x67C73A), Hex(0x3F9327), Hex(0x2B661B)};
constexpr Ramp kButtonOrange = {Hex(0xFFCB6E), Hex(0xFF9F2D), Hex(0xD46E13), Hex(0x9E4E0C)};
constexpr Ramp kButtonGrey = {Hex(0xDAD6D1), Hex(0xB4AFA9), Hex(0x88827C), Hex(0x65605B)};
constexpr Ramp kCream = {Hex(0xFFFAEE), Hex(0xFFF1D8), Hex(0xEFD7AF), Hex(0xB8905E)};
constexpr Ramp kSlot = {Hex(0xE2D3BC), Hex(0xCDB99B), Hex(0xAE9878), Hex(0x937B5E)};  // empty star
constexpr Ramp kGlyph = {Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xE3E4EA), kInk};
constexpr Color kScreen = Hex(0x9FD6F5);
}  // namespace pal

// ---- The house look ----

struct ObjectStyle {
    double outline = 4.0;         ///< outline width, px
    double shade = 10.0;          ///< depth of the dark crescent along the lower edge, px
    double highlight = 10.0;      ///< reach of the light crescent along the upper-left edge, px
    double highlightInset = 4.0;  ///< gap between the edge and the light crescent, px
    double highlightOpacity = 0.75;
    bool shadow = true;
    V2 shadowOffset{0.0, 5.0};
    double shadowBlur = 10.0;
    double shadowOpacity = 0.28;
    bool sunken = false;  ///< a hollow: dark crescent at the top, light one at the bottom
    Rect area;            ///< pixels to visit (and where the body's gradient is measured)
};

/// Paints a solid thing in the house look: shadow, outline, a body lighter at the top, a dark lower
/// crescent and a light upper-left crescent.
void PaintObject(Canvas& c, const Sdf& shape, const Ramp& ramp, const ObjectStyle& s = {}) {
    const Rect ext = c.Extent(shape, s.area);
    if (s.shadow && s.shadowOpacity > 0.0)
        c.Fill(Shift(Grow(shape, s.outline), s.shadowOffset), pal::kShadow,
               {.soft = s.shadowBlur, .opacity = s.shadowOpacity, .area = s.area});
    if (s.outline > 0.0) c.Fill(Grow(shape, s.outline), ramp.ink, {.area = s.area});
    const Color top = s.sunken ? ramp.base : Mix(ramp.base, ramp.light, 0.45);
    c.Fill(shape, VerticalGradient(ext.y0, top, ext.y1, ramp.base), {.area = s.area});
    const V2 up{-0.3 * s.shade, -s.shade};
    const V2 shadeShift = s.sunken ? -up : up;
    if (s.shade > 0.0)
        c.Fill(Subtract(shape, Shift(shape, shadeShift)), ramp.dark,
               {.soft = std::max(1.5, s.shade * 0.35), .clip = shape, .area = s.area});
    if (s.highlight > 0.0) {
        const V2 down{0.5 * s.highlight, s.highlight};
        c.Fill(
            Subtract(Grow(shape, -s.highlightInset), Shift(shape, s.sunken ? -down : down)), ramp.light,
            {.soft = std::max(1.5, s.highlight * 0.3), .opacity = s.highlightOpacity, .clip = shape, .area = s.area});
    }
}

/// A bright four-pointed sparkle.
void PaintSparkle(Canvas& c, V2 at, double size, double opacity = 1.0) {
    const Sdf star = Union(Vesica(at - V2{0, size}, at + V2{0, size}, size * 0.22),
                           Vesica(at - V2{size * 0.75, 0}, at + V2{size * 0.75, 0}, size * 0.2));
    c.Fill(Grow(star, size * 0.25), WithAlpha(pal::kWhite, 0.35), {.soft = size * 0.5, .opacity = opacity});
    c.Fill(star, pal::kWhite, {.opacity = opacity});
}

/// A small round stone lying in soil: contact shadow, body, a light spot.
void PaintPebble(Canvas& c, V2 at, V2 radii, double degrees, const Ramp& ramp) {
    const double r = std::max(radii.x, radii.y);
    const Rect area{at.x - r - 6, at.y - r - 6, at.x + r + 6, at.y + r + 8};
    const Sdf body = Ellipse(at, radii, degrees);
    c.Fill(Shift(body, {0.6, 1.6}), pal::kShadow, {.soft = 2.5, .opacity = 0.45, .area = area});
    c.Fill(Grow(body, 1.0), ramp.ink, {.opacity = 0.55, .area = area});
    c.Fill(body, VerticalGradient(at.y - radii.y, ramp.light, at.y + radii.y, ramp.dark), {.area = area});
    c.Fill(Ellipse(at + V2{-radii.x * 0.3, -radii.y * 0.35}, radii * 0.35, degrees), ramp.light,
           {.soft = 1.5, .opacity = 0.8, .clip = body, .area = area});
}

/// Scattered little dots: `count` of them, radius in [rMin, rMax], each light or dark.
void PaintSpeckles(Canvas& c, Rng& rng, int count, double rMin, double rMax, Color light, Color dark, double lightShare,
                   double opacity) {
    for (int i = 0; i < count; ++i) {
        const V2 at{rng.Range(0, c.Width()), rng.Range(0, c.Height())};
        const double r = rng.Range(rMin, rMax);
        const Color color = rng.Chance(lightShare) ? light : dark;
        const double alpha = opacity * rng.Range(0.55, 1.0);
        c.Fill(Circle(at, r), color,
               {.opacity = alpha, .area = {at.x - r - 2, at.y - r - 2, at.x + r + 2, at.y + r + 2}});
    }
}

/// Fills a wrapping canvas with the ramp's base, mottled by soft noise.
void PaintMottle(Canvas& c, const Ramp& ramp, int period, double strength, std::uint64_t seed) {
    const double cell = static_cast<double>(c.Width()) / period;
    c.Fill([](V2) { return -1.0; },
           [=](V2 p) {
               const double n = Fbm(p / cell, period, period, 4, seed);
               return Shade(ramp, 0.5 + strength * (n - 0.5) * 2.0);
           });
}

// ---- Ground ----

constexpr int kSoilSize = 256;

/// Light topsoil run through with fine pale root hairs and speckles.
Canvas PaintTopsoil() {
    const Ramp& ramp = pal::kSoil[0];
    Canvas c(kSoilSize, kSoilSize, true, true);
    PaintMottle(c, ramp, 4, 0.35, 10);
    Rng rng(11);
    PaintSpeckles(c, rng, 420, 0.6, 1.5, ramp.light, ramp.dark, 0.45, 0.7);
    for (int f = 0; f < 18; ++f) {
        // Most hairs are pale and fresh, a few old ones dark.
        const Color hair = f % 4 == 3 ? ramp.dark : Mix(ramp.light, pal::kCream.light, 0.3);
        std::vector<V2> points{{rng.Range(0, kSoilSize), rng.Range(0, kSoilSize)}};
        double heading = rng.Range(50, 130);
        const int steps = rng.Int(6, 12);
        for (int s = 0; s < steps; ++s) {
            heading += rng.Range(-28, 28);
            heading = std::clamp(heading, 25.0, 155.0);
            points.push_back(points.back() + Polar(rng.Range(7, 10), heading));
        }
        const double width = rng.Range(1.1, 1.9);
        const Sdf strand = Strand(points, width, 0.6);
        Rect area{1e9, 1e9, -1e9, -1e9};
        for (const V2& p : points)
            area = {std::min(area.x0, p.x - 6), std::min(area.y0, p.y - 6), std::max(area.x1, p.x + 6),
                    std::max(area.y1, p.y + 6)};
        c.Fill(Shift(strand, {0.0, 1.2}), pal::kShadow, {.soft = 2.0, .opacity = 0.22, .area = area});
        c.Fill(strand, hair, {.opacity = 0.7, .area = area});
        // A hair or two branch off the strand.
        for (int b = 0; b < 2; ++b) {
            const V2 from = points[static_cast<std::size_t>(rng.Int(1, steps - 1))];
            const double side = rng.Chance(0.5) ? -1.0 : 1.0;
            const double length = rng.Range(8, 14);
            const V2 to = from + Polar(length, heading + side * rng.Range(35, 60));
            const Sdf twig = Tapered(from, width * 0.7, to, 0.4);
            const Rect twigArea{std::min(from.x, to.x) - 4, std::min(from.y, to.y) - 4, std::max(from.x, to.x) + 4,
                                std::max(from.y, to.y) + 4};
            c.Fill(twig, hair, {.opacity = 0.6, .area = twigArea});
        }
    }
    return c;
}

/// Loam full of small rounded pebbles.
Canvas PaintPebbleSoil() {
    const Ramp& ramp = pal::kSoil[1];
    Canvas c(kSoilSize, kSoilSize, true, true);
    PaintMottle(c, ramp, 4, 0.3, 20);
    Rng rng(21);
    PaintSpeckles(c, rng, 260, 0.6, 1.4, ramp.light, ramp.dark, 0.4, 0.6);
    const Ramp tones[3] = {
        pal::kPebble, pal::kStone, {ramp.light, Mix(ramp.light, ramp.base, 0.4), ramp.base, ramp.ink}};
    std::vector<std::pair<V2, double>> placed;
    for (int attempt = 0; attempt < 600 && placed.size() < 46; ++attempt) {
        const V2 at{rng.Range(0, kSoilSize), rng.Range(0, kSoilSize)};
        const double r = std::pow(rng.Uniform(), 1.8) * 8.0 + 3.0;
        bool clear = true;
        for (const auto& [other, otherR] : placed) {
            double dx = std::abs(at.x - other.x), dy = std::abs(at.y - other.y);
            dx = std::min(dx, kSoilSize - dx), dy = std::min(dy, kSoilSize - dy);
            if (std::sqrt(dx * dx + dy * dy) < r + otherR + 3.0) clear = false;
        }
        if (!clear) continue;
        placed.emplace_back(at, r);
        const Ramp& tone = tones[rng.Int(0, 2)];
        const V2 radii{r, r * rng.Range(0.62, 0.9)};
        PaintPebble(c, at, radii, rng.Range(-30, 30), tone);
    }
    return c;
}

/// Layered ground: wavy horizontal bands of three shades, fine streaks, flat lens-shaped stones.
Canvas PaintStrataSoil() {
    const Ramp& ramp = pal::kSoil[2];
    Canvas c(kSoilSize, kSoilSize, true, true);
    const double tops[] = {0, 26, 64, 84, 130, 160, 212, 256};
    const double shades[] = {0.62, 0.40, 0.74, 0.33, 0.56, 0.28, 0.68};
    const double tau = 2.0 * kPi / kSoilSize;
    auto common = [=](double x) { return 4.0 * std::sin(tau * x + 0.7) + 1.5 * std::sin(tau * 3.0 * x + 2.1); };
    auto boundary = [=](int i, double x) {
        const int k = i % 7;  // the last boundary repeats the first one a period lower
        return tops[i] + common(x) + 2.0 * std::sin(tau * (2 + k % 3) * x + k * 1.3);
    };
    for (int i = 0; i < 7; ++i) {
        const Sdf band = Normalized([=](V2 p) { return std::max(boundary(i, p.x) - p.y, p.y - boundary(i + 1, p.x)); });
        const double shade = shades[i];
        const std::uint64_t seed = 200 + static_cast<std::uint64_t>(i);
        c.Fill(band,
               [=](V2 p) {
                   const double streak = Fbm({p.x / 64.0, p.y / 6.0}, 4, 43, 3, seed);
                   return Shade(ramp, shade + (streak - 0.5) * 0.35);
               },
               {.area = {0, tops[i] - 10, kSoilSize, tops[i + 1] + 10}});
        // A light line along the top of each band and a soft shadow under the one above.
        const Sdf edge = Normalized([=](V2 p) { return std::abs(p.y - boundary(i, p.x) - 1.5) - 0.7; });
        c.Fill(edge, ramp.light, {.soft = 1.2, .opacity = 0.45, .area = {0, tops[i] - 12, kSoilSize, tops[i] + 12}});
        const Sdf under = Normalized([=](V2 p) { return std::abs(p.y - boundary(i, p.x) - 4.0) - 1.5; });
        c.Fill(under, pal::kShadow, {.soft = 4.0, .opacity = 0.18, .area = {0, tops[i] - 12, kSoilSize, tops[i] + 14}});
    }
    Rng rng(31);
    PaintSpeckles(c, rng, 160, 0.5, 1.2, ramp.light, ramp.dark, 0.5, 0.5);
    const Ramp lens = {ramp.light, Mix(ramp.light, ramp.base, 0.5), ramp.base, ramp.ink};
    for (int i = 0; i < 14; ++i) {
        const int band = rng.Int(0, 6);
        const double x = rng.Range(0, kSoilSize);
        const double y = Lerp(boundary(band, x), boundary(band + 1, x), rng.Range(0.35, 0.65));
        const V2 radii{rng.Range(6, 12), rng.Range(2.4, 3.6)};
        const double tilt = rng.Range(-8, 8);
        PaintPebble(c, {x, y}, radii, tilt, rng.Chance(0.5) ? lens : pal::kPebble);
    }
    return c;
}

/// Red clay: soft darker blotches, smooth lumps and fine pale flecks.
Canvas PaintClaySoil() {
    const Ramp& ramp = pal::kSoil[3];
    Canvas c(kSoilSize, kSoilSize, true, true);
    c.Fill([](V2) { return -1.0; },
           [&](V2 p) {
               const double n = Fbm(p / 64.0, 4, 4, 4, 40);
               const double blotch = Smoothstep(0.5, 0.64, Fbm(p / 42.0 + V2{3.1, 7.7}, 6, 6, 3, 41));
               const Color base = Shade(ramp, 0.52 + (n - 0.5) * 0.5);
               return Mix(base, ramp.dark, blotch * 0.4);
           });
    Rng rng(41);
    for (int i = 0; i < 9; ++i) {
        const V2 at{rng.Range(0, kSoilSize), rng.Range(0, kSoilSize)};
        const V2 radii{rng.Range(9, 17), rng.Range(6, 10)};
        const Rect area{at.x - 24, at.y - 20, at.x + 24, at.y + 22};
        const Sdf lump = Ellipse(at, radii, rng.Range(-20, 20));
        c.Fill(Shift(lump, {0, 2.5}), pal::kShadow, {.soft = 4, .opacity = 0.3, .area = area});
        c.Fill(lump, VerticalGradient(at.y - radii.y, Shade(ramp, 0.78), at.y + radii.y, Shade(ramp, 0.5)),
               {.area = area});
        c.Fill(Ellipse(at + V2{-radii.x * 0.25, -radii.y * 0.4}, radii * 0.4), ramp.light,
               {.soft = 3, .opacity = 0.55, .clip = lump, .area = area});
    }
    PaintSpeckles(c, rng, 520, 0.5, 1.25, Mix(ramp.light, pal::kCream.light, 0.55), ramp.ink, 0.6, 0.75);
    return c;
}

/// Bedrock: a wall of rounded dark stones set in darker grit.
Canvas PaintBedrock() {
    const Ramp& ramp = pal::kSoil[4];
    Canvas c(kSoilSize, kSoilSize, true, true);
    constexpr int kPeriod = 5;
    constexpr double kCell = static_cast<double>(kSoilSize) / kPeriod;
    c.Fill([](V2) { return -1.0; },
           [&](V2 p) {
               const CellSample cell = Cells(p / kCell, kPeriod, 50, 0.1);
               const double border = cell.border * kCell;  // px
               const double gap = 1.2;
               const double inside = Clamp01(border - gap + 0.5);
               const double tone = 0.3 + 0.45 * Hash01(static_cast<int>(cell.id), 7, 51);
               const V2 out = Normalize(-cell.toPoint);  // from the stone's heart towards this pixel
               const double rim = 1.0 - Smoothstep(gap, gap + 10.0, border);
               const double grain = Fbm(p / 16.0, 16, 16, 2, 52) - 0.5;
               double t = tone + grain * 0.25;
               t += rim * (out.y > 0 ? -0.35 * out.y : -0.5 * out.y) + rim * 0.15 * -out.x;
               const Color stone = Shade(ramp, t);
               const Color grit = Mix(ramp.ink, ramp.dark, 0.5 + 0.4 * Fbm(p / 8.0, 32, 32, 2, 53));
               return Mix(grit, stone, inside);
           });
    Rng rng(54);
    PaintSpeckles(c, rng, 160, 0.5, 1.1, ramp.light, ramp.ink, 0.55, 0.55);
    return c;
}

Canvas PaintSoil(int layer) {
    switch (layer) {
        case 0: return PaintTopsoil();
        case 1: return PaintPebbleSoil();
        case 2: return PaintStrataSoil();
        case 3: return PaintClaySoil();
        default: return PaintBedrock();
    }
}

/// A turf strip, tileable left to right: blades on top, a rounded grass band, scallops hanging over the
/// soil below. Above the blades and below the scallops it is transparent.
Canvas PaintGroundSurface() {
    constexpr int kW = 512, kH = 64;
    Canvas c(kW, kH, true, false);
    const double tau = 2.0 * kPi / kW;
    auto top = [=](double x) { return 22.0 + 1.8 * std::sin(tau * 3 * x + 1.0) + 1.2 * std::sin(tau * 7 * x + 2.0); };
    // Scallops: arcs bulging 9 px below the band's bottom line, one per span.
    constexpr int kScallops = 21;
    constexpr double kSpan = static_cast<double>(kW) / kScallops;
    constexpr double kLine = 40.0, kBulge = 9.0;
    constexpr double kArc = (kSpan * kSpan / 4.0 + kBulge * kBulge) / (2.0 * kBulge);
    const Sdf scallops = [=](V2 p) {
        const double u = p.x - kSpan * std::floor(p.x / kSpan) - kSpan * 0.5;
        return Length({u, p.y - (kLine + kBulge - kArc)}) - kArc;
    };
    const Sdf band =
        SmoothUnion(Normalized([=](V2 p) { return std::max(top(p.x) - p.y, p.y - kLine); }), scallops, 2.0);
    Rng rng(60);
    std::vector<Sdf> blades;
    for (int i = 0; i < 64; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * kW / 64.0;
        const double h = rng.Range(7, 15), lean = rng.Range(-4, 4);
        const Sdf blade = Tapered({x, top(x) + 5.0}, rng.Range(3.6, 5.2), {x + lean, top(x) - h}, 1.3);
        blades.push_back(blade);
        blades.push_back(Shift(blade, {static_cast<double>(kW), 0}));  // blades near an edge wrap over
        blades.push_back(Shift(blade, {-static_cast<double>(kW), 0}));
    }
    const Sdf turf = SmoothUnion(band, Union(std::move(blades)), 2.5);
    c.Fill(Shift(Grow(turf, 2.5), {0, 4}), pal::kShadow, {.soft = 6, .opacity = 0.35});
    c.Fill(Grow(turf, 2.5), pal::kGrass.ink);
    c.Fill(turf, [=](V2 p) {
        const double t = Clamp01((p.y - 8.0) / 44.0);
        return t < 0.45 ? Mix(pal::kGrass.light, pal::kGrass.base, t / 0.45)
                        : Mix(pal::kGrass.base, Mix(pal::kGrass.base, pal::kGrass.dark, 0.6), (t - 0.45) / 0.55);
    });
    c.Fill(Subtract(turf, Shift(turf, {0, -5})), pal::kGrass.dark, {.soft = 2.5, .clip = turf});
    // Short darker strokes suggest blades inside the band; a few light dots are clover flowers.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, kW), y = rng.Range(27, 38), h = rng.Range(3, 6);
        const Sdf stroke = Tapered({x, y + h}, 1.3, {x + rng.Range(-1.5, 1.5), y}, 0.5);
        c.Fill(stroke, pal::kGrass.dark, {.opacity = 0.5, .clip = turf, .area = {x - 4, y - 2, x + 4, y + h + 2}});
    }
    for (int i = 0; i < 14; ++i) {
        const V2 at{rng.Range(0, kW), rng.Range(27, 36)};
        c.Fill(Circle(at, 1.7), rng.Chance(0.6) ? pal::kWhite : pal::kPollen.base,
               {.opacity = 0.9, .clip = turf, .area = {at.x - 4, at.y - 4, at.x + 4, at.y + 4}});
    }
    c.Fill(Subtract(Grow(turf, -2.0), Shift(turf, {1.5, 4.5})), pal::kGrass.light,
           {.soft = 1.8, .opacity = 0.8, .clip = turf});
    return c;
}

/// Sky: a vertical gradient with a few soft clouds, tileable left to right.
Canvas PaintSky() {
    constexpr int kW = 256, kH = 512;
    Canvas c(kW, kH, true, false);
    c.Fill([](V2) { return -1.0; },
           [](V2 p) { return Mix(pal::kSkyTop, pal::kSkyHorizon, std::pow(Clamp01(p.y / kH), 1.3)); });
    struct Puff {
        V2 at;
        double scale, opacity;
    };
    const Puff puffs[] = {
        {{70, 96}, 1.0, 0.95}, {{200, 230}, 0.8, 0.9}, {{110, 370}, 0.62, 0.8}, {{236, 455}, 0.45, 0.7}};
    for (const Puff& puff : puffs) {
        const double s = puff.scale;
        const V2 o = puff.at;
        const Sdf cloud = SmoothUnion({Circle(o + V2{-34, 2} * s, 20 * s), Circle(o + V2{-10, -12} * s, 27 * s),
                                       Circle(o + V2{20, -6} * s, 22 * s), Circle(o + V2{42, 6} * s, 14 * s),
                                       Capsule(o + V2{-44, 12} * s, o + V2{48, 12} * s, 12 * s)},
                                      8 * s);
        const Rect area{o.x - 80 * s, o.y - 50 * s, o.x + 80 * s, o.y + 40 * s};
        c.Fill(Shift(cloud, V2{0, 6} * s), pal::kCloud.ink,
               {.soft = 8 * s, .opacity = 0.25 * puff.opacity, .area = area});
        c.Fill(cloud, VerticalGradient(o.y - 30 * s, pal::kCloud.light, o.y + 24 * s, pal::kCloud.dark),
               {.soft = 2.0, .opacity = puff.opacity, .area = area});
    }
    return c;
}

// ---- Level props ----

/// Speckles and one crack with a lit lower lip on a stone.
void PaintStoneDetails(Canvas& c, const Sdf& stone, Rng& rng) {
    const Sdf inside = Grow(stone, -7);
    const Rect ext = c.Extent(inside);
    for (int i = 0; i < 22; ++i) {
        const V2 at{rng.Range(ext.x0, ext.x1), rng.Range(ext.y0, ext.y1)};
        const double r = rng.Range(1.5, 4.0);
        c.Fill(Circle(at, r), rng.Chance(0.6) ? pal::kStone.dark : pal::kStone.light,
               {.opacity = 0.55, .clip = inside, .area = {at.x - 6, at.y - 6, at.x + 6, at.y + 6}});
    }
    std::vector<V2> crack{{Lerp(ext.x0, ext.x1, rng.Range(0.55, 0.75)), Lerp(ext.y0, ext.y1, rng.Range(0.15, 0.3))}};
    double heading = rng.Range(100, 130);
    for (int s = 0; s < 4; ++s) {
        heading += rng.Range(-30, 30);
        crack.push_back(crack.back() + Polar(rng.Range(7, 12) * (ext.x1 - ext.x0) / 160.0, heading));
    }
    const Sdf line = Strand(crack, 2.6, 0.8);
    c.Fill(Shift(line, {0.8, 1.8}), pal::kStone.light, {.opacity = 0.8, .clip = inside});
    c.Fill(line, Mix(pal::kStone.dark, pal::kStone.ink, 0.4), {.clip = inside});
}

/// A rounded boulder; `variant` picks the silhouette (the last one is a pile of two).
Canvas PaintRock(int variant) {
    Canvas c(256, 256);
    std::vector<Sdf> stones;  // back to front
    switch (variant) {
        case 0: stones.push_back(Blob({128, 134}, {96, 88}, {{2, 0.05, 0.4}, {3, 0.04, 1.9}, {5, 0.015, 0.3}})); break;
        case 1:
            stones.push_back(Blob({128, 146}, {110, 66}, {{2, 0.04, 2.2}, {3, 0.05, 0.2}, {4, 0.02, 1.1}}, -4));
            break;
        case 2:
            stones.push_back(Blob({128, 132}, {78, 100}, {{2, 0.04, 1.0}, {3, 0.06, 2.8}, {5, 0.02, 0.9}}, 8));
            break;
        default:
            stones.push_back(Blob({152, 112}, {80, 72}, {{2, 0.05, 0.5}, {3, 0.04, 2.5}}, 10));
            stones.push_back(Blob({90, 170}, {64, 52}, {{2, 0.05, 1.5}, {3, 0.05, 0.4}}, -6));
            break;
    }
    Rng rng(70 + static_cast<std::uint64_t>(variant));
    for (const Sdf& stone : stones) {
        PaintObject(c, stone, pal::kStone,
                    {.outline = 5,
                     .shade = 22,
                     .highlight = 20,
                     .highlightInset = 8,
                     .highlightOpacity = 0.8,
                     .shadowOffset = {0, 8},
                     .shadowBlur = 16,
                     .shadowOpacity = 0.35});
        PaintStoneDetails(c, stone, rng);
    }
    return c;
}

constexpr double kPocketInterior = 96.0;   // px, radius of the drained interior (see the top of this file)
constexpr double kPocketRimInk = 3.0;      // px, the rim's outline, drawn just outside the interior
constexpr double kPocketRimOuter = 113.0;  // px, outer edge of the rim's body (its outline reaches 116)
constexpr V2 kPocketCentre{128.0, 128.0};

/// A round pocket of liquid: a soft damp halo, the interior the shader drains, and a rim ring over its edge.
/// Bubbles alternate between the two tints.
Canvas PaintPocket(const Ramp& liquid, const Ramp& rim, Color bubbleTint, Color bubbleTint2, std::uint64_t seed) {
    Canvas c(256, 256);
    const Sdf interior = Circle(kPocketCentre, kPocketInterior + 2.0);  // tucked under the rim's outline
    const double rimInner = kPocketInterior + kPocketRimInk;
    const double rimMid = (rimInner + kPocketRimOuter) * 0.5;
    const Sdf rimRing = Ring(Circle(kPocketCentre, rimMid), kPocketRimOuter - rimInner);
    c.Fill(Circle(kPocketCentre + V2{0, 4}, kPocketRimOuter + 4), pal::kShadow, {.soft = 16, .opacity = 0.35});
    // Interior: deep at the bottom, light at the top, a glossy crescent and rising bubbles.
    c.Fill(interior, VerticalGradient(kPocketCentre.y - kPocketInterior, liquid.light,
                                      kPocketCentre.y + kPocketInterior, liquid.dark));
    c.Fill(Circle(kPocketCentre + V2{0, 10}, kPocketInterior * 0.7), liquid.base, {.soft = 60, .opacity = 0.55});
    c.Fill(Subtract(Circle(kPocketCentre, kPocketInterior), Circle(kPocketCentre + V2{0, -22}, kPocketInterior)),
           liquid.dark, {.soft = 10, .opacity = 0.7, .clip = interior});
    c.Fill(Subtract(Circle(kPocketCentre, kPocketInterior - 12), Circle(kPocketCentre + V2{14, 22}, kPocketInterior)),
           pal::kWhite, {.soft = 5, .opacity = 0.45, .clip = interior});
    Rng rng(seed);
    const V2 bubbles[] = {{150, 170}, {96, 150}, {170, 120}, {122, 196}, {80, 186}, {186, 160}};
    for (std::size_t i = 0; i < std::size(bubbles); ++i) {
        const V2 at = bubbles[i] + V2{rng.Range(-6, 6), rng.Range(-6, 6)};
        const double r = rng.Range(5, 12);
        const Color tint = i % 2 == 0 ? bubbleTint : bubbleTint2;
        c.Fill(Circle(at, r), WithAlpha(tint, 0.28), {.clip = interior});
        c.Fill(Ring(Circle(at, r - 1.0), 2.2), tint, {.opacity = 0.75, .clip = interior});
        c.Fill(Circle(at + V2{-r * 0.38, -r * 0.38}, r * 0.28), pal::kWhite, {.opacity = 0.9, .clip = interior});
    }
    PaintSparkle(c, {92, 70}, 8, 0.9);
    // The rim: outlined ring, lit along its top.
    c.Fill(Grow(rimRing, kPocketRimInk), rim.ink);
    c.Fill(rimRing,
           VerticalGradient(kPocketCentre.y - kPocketRimOuter, rim.base, kPocketCentre.y + kPocketRimOuter, rim.dark));
    c.Fill(Ring(Circle(kPocketCentre + V2{0, -3}, rimMid), 4.0), rim.light,
           {.soft = 3, .opacity = 0.8, .clip = Intersect(rimRing, [](V2 p) { return p.y - kPocketCentre.y + 20; })});
    return c;
}

// An underground lake: a wide lens of water in the pockets' layout stretched four times as wide (the
// interior spans 0.375 of the image from its centre along both axes, so the pickup shader fills and
// drains it as it does a pocket), with a rim of the pockets' thickness in pixels all the way round.
constexpr V2 kLakeCentre{512.0, 128.0};
constexpr V2 kLakeInterior{384.0, 96.0};

Canvas PaintLake(const Ramp& liquid, const Ramp& rim, std::uint64_t seed) {
    Canvas c(1024, 256);
    const double rimBody = kPocketRimOuter - kPocketInterior - kPocketRimInk;
    const Sdf lens = Ellipse(kLakeCentre, kLakeInterior);
    const Sdf interior = Grow(lens, 2.0);  // tucked under the rim's outline
    const Sdf rimRing = Ring(Grow(lens, kPocketRimInk + rimBody * 0.5), rimBody);
    c.Fill(Shift(Grow(lens, kPocketRimOuter - kPocketInterior + 4), {0, 4}), pal::kShadow,
           {.soft = 14, .opacity = 0.35});
    c.Fill(interior, VerticalGradient(kLakeCentre.y - kLakeInterior.y, liquid.light, kLakeCentre.y + kLakeInterior.y,
                                      liquid.dark));
    c.Fill(Ellipse(kLakeCentre + V2{0, 10}, kLakeInterior * 0.7), liquid.base, {.soft = 50, .opacity = 0.55});
    c.Fill(Subtract(lens, Shift(lens, {0, -22})), liquid.dark, {.soft = 10, .opacity = 0.7, .clip = interior});
    c.Fill(Subtract(Grow(lens, -12), Shift(lens, {30, 22})), pal::kWhite,
           {.soft = 5, .opacity = 0.4, .clip = interior});
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        const V2 at{rng.Range(200, 824), rng.Range(112, 190)};
        const double r = rng.Range(5, 11);
        c.Fill(Circle(at, r), WithAlpha(pal::kWhite, 0.28), {.clip = interior});
        c.Fill(Ring(Circle(at, r - 1.0), 2.2), pal::kWhite, {.opacity = 0.75, .clip = interior});
        c.Fill(Circle(at + V2{-r * 0.38, -r * 0.38}, r * 0.28), pal::kWhite, {.opacity = 0.9, .clip = interior});
    }
    PaintSparkle(c, {300, 70}, 8, 0.9);
    PaintSparkle(c, {690, 78}, 6, 0.7);
    c.Fill(Grow(rimRing, kPocketRimInk), rim.ink);
    c.Fill(rimRing, VerticalGradient(kLakeCentre.y - kLakeInterior.y - rimBody, rim.base,
                                     kLakeCentre.y + kLakeInterior.y + rimBody, rim.dark));
    c.Fill(Ring(Shift(Grow(lens, kPocketRimInk + rimBody * 0.5), {0, -3}), 4.0), rim.light,
           {.soft = 3, .opacity = 0.8, .clip = Intersect(rimRing, [](V2 p) { return p.y - kLakeCentre.y + 20; })});
    return c;
}

/// The interior of the pockets as a drain mask (see the top of this file).
Canvas PaintPocketMask() {
    Canvas c(256, 256);
    c.Fill(Circle(kPocketCentre, kPocketInterior), [](V2 p) {
        const double r = Length(p - kPocketCentre) / kPocketInterior;
        const double grey = Clamp01(1.0 - r * r);
        return Color{grey, grey, grey, 1.0};
    });
    return c;
}

// ---- Tree ----

constexpr V2 kLeafStem{64.0, 127.0};

/// A leaf pointing up with its stem at the bottom centre; `variant` picks the shape.
Canvas PaintLeaf(int variant) {
    Canvas c(128, 128);
    Sdf leaf;
    Ramp ramp = pal::kLeaf;
    switch (variant) {
        case 0: leaf = SmoothUnion(Vesica({64, 118}, {64, 8}, 30), Circle({64, 84}, 27), 10); break;
        case 1:
            leaf = SmoothUnion(Circle({64, 72}, 40), Vesica({64, 116}, {64, 12}, 24), 12);
            ramp = pal::kLeafFresh;
            break;
        default: {
            const Sdf straight = Vesica({64, 120}, {64, 6}, 20);
            leaf = Normalized([straight](V2 p) {
                const double t = (120.0 - p.y) / 114.0;  // 0 at the stem, 1 at the tip
                return straight({p.x - 16.0 * t * t, p.y});
            });
            ramp = pal::kLeafDeep;
            break;
        }
    }
    const double bend = variant == 2 ? 16.0 : 0.0;
    c.Fill(Tapered(kLeafStem, 3.6, {64, 106}, 2.8), pal::kStem);
    PaintObject(
        c, leaf, ramp,
        {.outline = 3, .shade = 9, .highlight = 10, .highlightInset = 4, .highlightOpacity = 0.7, .shadow = false});
    const Sdf inner = Grow(leaf, -5);
    std::vector<V2> rib;
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        rib.push_back({64.0 + bend * std::pow(t * 0.9, 2.0), Lerp(114.0, 24.0, t)});
    }
    c.Fill(Strand(rib, 2.0, 0.8), ramp.light, {.opacity = 0.85, .clip = inner});
    for (int i = 1; i <= 3; ++i) {
        const double t = i / 4.5;
        const V2 from{64.0 + bend * std::pow(t * 0.9, 2.0), Lerp(114.0, 24.0, t)};
        for (double side : {-1.0, 1.0}) {
            const V2 to = from + V2{side * (22.0 - i * 3.0), -14.0};
            c.Fill(Tapered(from, 1.4, to, 0.6), ramp.light, {.opacity = 0.6, .clip = inner});
        }
    }
    return c;
}

/// A blossom facing the viewer; 0 is a pink five-petal flower, 1 a white daisy.
Canvas PaintFlower(int variant) {
    Canvas c(128, 128);
    const V2 centre{64, 64};
    Sdf petals;
    Ramp ramp;
    if (variant == 0) {
        std::vector<Sdf> round;
        for (int i = 0; i < 5; ++i) round.push_back(Circle(centre + Polar(28, -90.0 + i * 72.0), 21));
        petals = SmoothUnion(round, 4);
        ramp = pal::kPetalPink;
    } else {
        std::vector<Sdf> parts;
        for (int i = 0; i < 8; ++i) {
            const double a = -90.0 + i * 45.0;
            parts.push_back(Tapered(centre + Polar(16, a), 8.5, centre + Polar(42, a), 11.5));
        }
        petals = Union(std::move(parts));
        ramp = pal::kPetalWhite;
    }
    PaintObject(c, petals, ramp,
                {.outline = 3,
                 .shade = 8,
                 .highlight = 8,
                 .highlightInset = 3,
                 .highlightOpacity = 0.8,
                 .shadowOffset = {0, 3},
                 .shadowBlur = 6,
                 .shadowOpacity = 0.2});
    c.Fill(Circle(centre, 30), ramp.light, {.soft = 24, .opacity = 0.7, .clip = petals});
    const int count = variant == 0 ? 5 : 8;
    for (int i = 0; i < count; ++i) {
        const double a = -90.0 + i * 360.0 / count;
        c.Fill(Tapered(centre + Polar(14, a), 2.2, centre + Polar(variant == 0 ? 36 : 38, a), 0.8), ramp.dark,
               {.opacity = 0.45, .clip = Grow(petals, -6)});
    }
    const double heart = variant == 0 ? 14 : 17;
    PaintObject(c, Circle(centre, heart), pal::kPollen,
                {.outline = 2.5,
                 .shade = 5,
                 .highlight = 6,
                 .highlightInset = 2.5,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 4,
                 .shadowOpacity = 0.25});
    for (int i = 0; i < 7; ++i) {
        const V2 at = centre + Polar(heart * 0.55, 20 + i * 51.0);
        c.Fill(Circle(at, 1.6), pal::kPollen.dark, {.opacity = 0.8});
    }
    return c;
}

// ---- UI ----

/// A small sprout: two leaves on a stem growing from a mound, `size` tall, standing on `foot`.
Sdf SproutShape(V2 foot, double size) {
    const double s = size / 60.0;
    const V2 top = foot + V2{0, -40} * s;
    return Union({Capsule(foot + V2{0, -4} * s, top, 3.2 * s),
                  Vesica(top + V2{-2, 2} * s, top + V2{-28, -12} * s, 9 * s),
                  Vesica(top + V2{2, -2} * s, top + V2{24, -22} * s, 8 * s), Ellipse(foot, V2{20, 6} * s)});
}

/// A gold coin of radius `r` around `at`; with `emblem` it carries the sprout.
void PaintCoinAt(Canvas& c, V2 at, double r, bool emblem, const ObjectStyle& style) {
    const Sdf disc = Circle(at, r);
    PaintObject(c, disc, pal::kGold, style);
    const double groove = r * 0.76;
    c.Fill(Ring(Circle(at + V2{0, r * 0.03}, groove), r * 0.07), pal::kGold.light, {.opacity = 0.9});
    c.Fill(Ring(Circle(at, groove), r * 0.06), pal::kGold.dark);
    if (emblem) {
        const Sdf sprout = SproutShape(at + V2{0, r * 0.42}, r * 0.95);
        c.Fill(Shift(sprout, {0, r * 0.04}), pal::kGold.light);
        c.Fill(sprout, pal::kGold.dark);
    }
    PaintSparkle(c, at + V2{r * 0.52, -r * 0.55}, r * 0.2, 0.95);
}

Canvas PaintCoin() {
    Canvas c(128, 128);
    PaintCoinAt(c, {64, 62}, 54, true,
                {.outline = 4,
                 .shade = 10,
                 .highlight = 10,
                 .highlightInset = 4,
                 .highlightOpacity = 0.8,
                 .shadowOffset = {0, 4},
                 .shadowBlur = 6,
                 .shadowOpacity = 0.3});
    return c;
}

Sdf StarShape() { return Grow(Star5({64, 68}, 50, 0.5), 5); }

Canvas PaintStar(bool full) {
    Canvas c(128, 128);
    if (full) {
        PaintObject(c, StarShape(), pal::kGold,
                    {.outline = 4,
                     .shade = 10,
                     .highlight = 12,
                     .highlightInset = 4,
                     .highlightOpacity = 0.85,
                     .shadowOffset = {0, 4},
                     .shadowBlur = 6,
                     .shadowOpacity = 0.3});
        PaintSparkle(c, {40, 44}, 7, 0.9);
    } else {
        PaintObject(c, StarShape(), pal::kSlot,
                    {.outline = 3,
                     .shade = 10,
                     .highlight = 8,
                     .highlightInset = 3,
                     .highlightOpacity = 0.6,
                     .shadow = false,
                     .sunken = true});
    }
    return c;
}

constexpr int kButtonBorderX = 56, kButtonBorderTop = 50, kButtonBorderBottom = 66;

/// A pill button: a lighter top with a gloss, a darker lip along the bottom, a soft shadow.
Canvas PaintButton(const Ramp& ramp) {
    Canvas c(256, 128);
    const Sdf body = RoundBox({128, 55}, {122, 51}, 44);
    const Sdf lip = RoundBox({128, 62}, {122, 51}, 44);
    const Sdf whole = Union(body, lip);
    c.Fill(Shift(Grow(whole, 3), {0, 4}), pal::kShadow, {.soft = 8, .opacity = 0.3});
    c.Fill(Grow(whole, 3), ramp.ink);
    c.Fill(lip, ramp.dark);
    c.Fill(body, VerticalGradient(6, Mix(ramp.light, ramp.base, 0.35), 104, ramp.base));
    c.Fill(Subtract(body, Shift(body, {0, -8})), Mix(ramp.base, ramp.dark, 0.35), {.soft = 4, .clip = body});
    c.Fill(RoundBox({128, 30}, {100, 16}, 16), ramp.light, {.soft = 3, .opacity = 0.55, .clip = body});
    c.Fill(Circle({30, 26}, 5), pal::kWhite, {.opacity = 0.7, .clip = body});
    return c;
}

constexpr int kPanelBorder = 64;

/// A cream panel with a soft shadow, a thin inner border and a lighter top.
Canvas PaintPanel() {
    Canvas c(256, 256);
    const Sdf body = RoundBox({128, 124}, {112, 110}, 40);
    c.Fill(Shift(body, {0, 6}), pal::kShadow, {.soft = 16, .opacity = 0.35});
    c.Fill(Grow(body, 3), pal::kCream.ink);
    c.Fill(body, VerticalGradient(14, pal::kCream.light, 234, pal::kCream.base));
    c.Fill(Subtract(body, Shift(body, {0, -6})), pal::kCream.dark, {.soft = 4, .clip = body});
    c.Fill(Ring(Grow(body, -10), 2.5), pal::kCream.dark, {.opacity = 0.8});
    return c;
}

/// The tip of finger.png, px from its top-left corner.
constexpr V2 kFingerTip{26.0, 20.0};

/// A cartoon hand pointing up and to the left, its fingertip at kFingerTip.
Canvas PaintFinger() {
    Canvas c(256, 256);
    // The hand is drawn upright in its own frame (tip at the origin, wrist towards +y), then turned.
    const double turn = -40.0;
    auto place = [&](Sdf local) {
        const double a = Radians(turn);
        return Sdf([local = std::move(local), a](V2 p) { return local(Rotate(p - kFingerTip, -a)); });
    };
    const Sdf sleeve = place(RoundBox({37, 198}, {46, 16}, 12));
    const Sdf palm = place(SmoothUnion(Capsule({0, 16}, {0, 110}, 16), RoundBox({37, 140}, {53, 44}, 30), 10));
    const Sdf knuckles[] = {place(Capsule({78, 104}, {78, 118}, 12)), place(Capsule({55, 94}, {55, 112}, 13.5)),
                            place(Capsule({30, 86}, {30, 108}, 14.5))};
    const Sdf thumb = place(Tapered({-8, 156}, 15, {-24, 116}, 12.5));
    const Sdf all = Union({sleeve, palm, knuckles[0], knuckles[1], knuckles[2], thumb});
    c.Fill(Shift(Grow(all, 4), {4, 8}), pal::kShadow, {.soft = 12, .opacity = 0.3});
    const ObjectStyle skin{
        .outline = 4, .shade = 10, .highlight = 10, .highlightInset = 4, .highlightOpacity = 0.7, .shadow = false};
    PaintObject(c, sleeve, pal::kSleeve, skin);
    c.Fill(place(RoundBox({10, 196}, {40, 3}, 2)), pal::kSleeve.light, {.opacity = 0.7, .clip = sleeve});
    PaintObject(c, palm, pal::kSkin, skin);
    for (const Sdf& k : knuckles) PaintObject(c, k, pal::kSkin, skin);
    PaintObject(c, thumb, pal::kSkin, skin);
    // Nail on the pointing finger.
    const Sdf nail = place(RoundBox({0, 12}, {9, 8}, 7));
    c.Fill(nail, Mix(pal::kSkin.light, pal::kWhite, 0.4), {.opacity = 0.9});
    return c;
}

Canvas PaintPathDot() {
    Canvas c(64, 64);
    c.Fill(Circle({32, 32}, 26), pal::kWhite, {.soft = 10, .opacity = 0.35});
    c.Fill(Circle({32, 32}, 18), pal::kWhite, {.soft = 3});
    return c;
}

/// A switch track: a sunken pill, green when on and grey when off.
Canvas PaintSwitchTrack(const Ramp& ramp) {
    Canvas c(128, 64);
    const Sdf pill = RoundBox({64, 32}, {58, 26}, 26);
    PaintObject(c, pill, ramp,
                {.outline = 3,
                 .shade = 8,
                 .highlight = 8,
                 .highlightInset = 3,
                 .highlightOpacity = 0.5,
                 .shadow = false,
                 .sunken = true});
    return c;
}

Canvas PaintSwitchKnob() {
    Canvas c(64, 64);
    PaintObject(
        c, Circle({32, 30}, 25), pal::kGlyph,
        {.outline = 2.5, .shade = 6, .highlight = 0, .shadowOffset = {0, 3}, .shadowBlur = 5, .shadowOpacity = 0.35});
    return c;
}

Canvas PaintJoystickBase() {
    Canvas c(256, 256);
    const V2 o{128, 128};
    c.Fill(Circle(o, 118), pal::kShadow, {.soft = 4, .opacity = 0.22});
    c.Fill(Ring(Circle(o, 110), 14), pal::kWhite, {.soft = 1.5, .opacity = 0.55});
    c.Fill(Ring(Circle(o, 118), 2.5), pal::kShadow, {.opacity = 0.3});
    c.Fill(Ring(Circle(o, 62), 3), pal::kWhite, {.opacity = 0.25});
    for (int i = 0; i < 4; ++i) {
        const double a = i * 90.0;
        const V2 tip = o + Polar(92, a);
        const Sdf chevron =
            Union(Capsule(tip, tip + Polar(12, a + 135), 3.2), Capsule(tip, tip + Polar(12, a - 135), 3.2));
        c.Fill(chevron, pal::kWhite, {.opacity = 0.55});
    }
    return c;
}

Canvas PaintJoystickKnob() {
    Canvas c(128, 128);
    PaintObject(c, Circle({64, 62}, 52), pal::kGlyph,
                {.outline = 3,
                 .shade = 10,
                 .highlight = 12,
                 .highlightInset = 5,
                 .highlightOpacity = 1.0,
                 .shadowOffset = {0, 5},
                 .shadowBlur = 10,
                 .shadowOpacity = 0.35});
    c.Fill(Ring(Circle({64, 62}, 30), 3), pal::kGlyph.dark, {.opacity = 0.7});
    return c;
}

/// The look of icons: thick soft outline, small shadow.
constexpr ObjectStyle kIconStyle{.outline = 5,
                                 .shade = 9,
                                 .highlight = 9,
                                 .highlightInset = 4,
                                 .highlightOpacity = 0.8,
                                 .shadowOffset = {0, 4},
                                 .shadowBlur = 5,
                                 .shadowOpacity = 0.3};

Canvas PaintIconSpeed() {
    Canvas c(128, 128);
    const Sdf bolt = Grow(Polygon({{76, 12}, {32, 70}, {60, 70}, {48, 116}, {96, 52}, {68, 52}, {84, 12}}), 3);
    // Speed lines trailing to the left.
    for (int i = 0; i < 3; ++i) {
        const double y = 50 + i * 18.0;
        PaintObject(c, Capsule({12 + i * 4.0, y + 24}, {26 + i * 4.0, y + 10}, 3.5), pal::kGlyph,
                    {.outline = 3, .shade = 0, .highlight = 0, .shadow = false});
    }
    PaintObject(c, bolt, pal::kGold, kIconStyle);
    return c;
}

Sdf DropShape(V2 centre, double r) { return Tapered(centre, r, centre + V2{0, -r * 1.9}, r * 0.06); }

Canvas PaintIconWater() {
    Canvas c(128, 128);
    const Sdf drop = DropShape({64, 80}, 36);
    PaintObject(c, drop, pal::kWater, kIconStyle);
    c.Fill(Capsule({46, 78}, {50, 96}, 5), pal::kWhite, {.opacity = 0.8});
    return c;
}

Canvas PaintIconNumber() {
    Canvas c(128, 128);
    const Sdf root = SmoothUnion({Tapered({64, 50}, 13, {64, 118}, 4), Tapered({62, 70}, 9, {26, 110}, 3.5),
                                  Tapered({66, 82}, 8, {102, 114}, 3.5)},
                                 6);
    PaintObject(c, root, pal::kRoot, kIconStyle);
    PaintObject(c, SproutShape({64, 48}, 36), pal::kLeaf,
                {.outline = 3.5,
                 .shade = 4,
                 .highlight = 5,
                 .highlightInset = 2,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 3,
                 .shadowOpacity = 0.25});
    return c;
}

Canvas PaintIconLength() {
    Canvas c(128, 128);
    const Sdf root = Strand({{42, 50}, {35, 68}, {45, 86}, {37, 104}, {42, 118}}, 11, 3);
    PaintObject(c, root, pal::kRoot, kIconStyle);
    PaintObject(c, SproutShape({42, 48}, 36), pal::kLeaf,
                {.outline = 3.5,
                 .shade = 4,
                 .highlight = 5,
                 .highlightInset = 2,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 3,
                 .shadowOpacity = 0.25});
    const Sdf arrow = Union({Capsule({92, 26}, {92, 102}, 5), Grow(Polygon({{92, 10}, {108, 32}, {76, 32}}), 3),
                             Grow(Polygon({{92, 118}, {76, 96}, {108, 96}}), 3)});
    PaintObject(c, arrow, pal::kButtonOrange, kIconStyle);
    return c;
}

Canvas PaintIconBonus() {
    Canvas c(128, 128);
    const ObjectStyle coin{.outline = 4,
                           .shade = 7,
                           .highlight = 7,
                           .highlightInset = 3,
                           .highlightOpacity = 0.8,
                           .shadowOffset = {0, 3},
                           .shadowBlur = 5,
                           .shadowOpacity = 0.3};
    PaintCoinAt(c, {80, 46}, 32, false, coin);
    PaintCoinAt(c, {54, 72}, 40, true, coin);
    const Sdf badge = Circle({98, 98}, 20);
    PaintObject(c, badge, pal::kButtonGreen,
                {.outline = 3.5,
                 .shade = 5,
                 .highlight = 5,
                 .highlightInset = 2,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 4,
                 .shadowOpacity = 0.3});
    const Sdf plus = Union(Capsule({88, 98}, {108, 98}, 3.5), Capsule({98, 88}, {98, 108}, 3.5));
    c.Fill(Grow(plus, 2), pal::kButtonGreen.ink);
    c.Fill(plus, pal::kWhite);
    return c;
}

Canvas PaintIconSettings() {
    Canvas c(128, 128);
    const V2 o{64, 64};
    const Sdf teeth = [o](V2 p) {
        const V2 q = p - o;
        const double sector = 2.0 * kPi / 8.0;
        double a = std::atan2(q.y, q.x);
        a -= sector * std::floor(a / sector + 0.5);
        const V2 local = Polar(Length(q), a * 180.0 / kPi);
        const double qx = std::abs(local.x - 44.0) - 9.0 + 4.0, qy = std::abs(local.y) - 10.0 + 4.0;
        return Length({std::max(qx, 0.0), std::max(qy, 0.0)}) + std::min(std::max(qx, qy), 0.0) - 4.0;
    };
    const Sdf gear = Subtract(SmoothUnion(Circle(o, 38), teeth, 3), Circle(o, 15));
    PaintObject(c, gear, pal::kGlyph, kIconStyle);
    return c;
}

Canvas PaintIconClose() {
    Canvas c(128, 128);
    const Sdf cross = Union(Capsule({34, 34}, {94, 94}, 12), Capsule({94, 34}, {34, 94}, 12));
    PaintObject(c, cross, pal::kGlyph, kIconStyle);
    return c;
}

Canvas PaintIconSound() {
    Canvas c(128, 128);
    const Sdf speaker =
        Union(RoundBox({30, 64}, {12, 16}, 4), Grow(Polygon({{34, 50}, {62, 26}, {62, 102}, {34, 78}}), 4));
    const Sdf waves = Union(Arc({64, 64}, 24, 0, 45, 8), Arc({64, 64}, 44, 0, 45, 8));
    PaintObject(c, Union(speaker, waves), pal::kGlyph, kIconStyle);
    return c;
}

Canvas PaintIconVibration() {
    Canvas c(128, 128);
    const Sdf phone = RoundBox({64, 64}, {24, 42}, 10);
    const Sdf buzz = MirrorX(Strand({{26, 38}, {16, 51}, {26, 64}, {16, 77}, {26, 90}}, 4, 4), 64);
    PaintObject(c, Union(phone, buzz), pal::kGlyph, kIconStyle);
    c.Fill(RoundBox({64, 60}, {16, 28}, 4), pal::kScreen);
    c.Fill(RoundBox({64, 60}, {16, 28}, 4), pal::kWhite,
           {.soft = 2, .opacity = 0.5, .clip = Polygon({{48, 32}, {70, 32}, {48, 70}})});
    c.Fill(Circle({64, 97}, 3.5), pal::kGlyph.dark);
    return c;
}

/// A globe: its outline, the equator and two parallels, the central meridian and one pair of curved ones.
Canvas PaintIconLanguage() {
    Canvas c(128, 128);
    const Sdf disc = Circle({64, 64}, 46);
    const Sdf lines = Union({Ring(disc, 8), Ring(Ellipse({64, 64}, {20, 46}), 7), Capsule({64, 20}, {64, 108}, 3.5),
                             Capsule({20, 64}, {108, 64}, 4), Intersect(Capsule({22, 42}, {106, 42}, 3.5), disc),
                             Intersect(Capsule({22, 86}, {106, 86}, 3.5), disc)});
    PaintObject(c, lines, pal::kGlyph, kIconStyle);
    return c;
}

constexpr int kBarBorder = 32;

/// Frame of the upright depth bar: a cream capsule with a dark well for the fill.
Canvas PaintBarFrame() {
    Canvas c(64, 256);
    const Sdf outer = RoundBox({32, 128}, {26, 122}, 26);
    c.Fill(Shift(outer, {0, 3}), pal::kShadow, {.soft = 6, .opacity = 0.3});
    c.Fill(Grow(outer, 2.5), pal::kCream.ink);
    c.Fill(outer, [](V2 p) { return Mix(pal::kCream.light, pal::kCream.base, Clamp01(p.x / 64.0)); });
    const Sdf well = RoundBox({32, 128}, {18, 114}, 18);
    c.Fill(well, pal::kCream.ink);
    c.Fill(well, pal::kShadow, {.opacity = 0.35});
    c.Fill(Subtract(well, Shift(well, {0, 5})), pal::kShadow, {.soft = 3, .opacity = 0.35, .clip = well});
    return c;
}

/// Fill of the depth bar, lying inside the frame's well; shaded across so it stretches cleanly.
Canvas PaintBarFill() {
    Canvas c(64, 256);
    const Sdf fill = RoundBox({32, 128}, {15, 111}, 15);
    const Ramp& ramp = pal::kButtonGreen;
    c.Fill(fill, [&](V2 p) {
        const double t = Clamp01((p.x - 17.0) / 30.0);
        return t < 0.35 ? Mix(ramp.light, ramp.base, t / 0.35) : Mix(ramp.base, ramp.dark, (t - 0.35) / 0.65);
    });
    c.Fill(RoundBox({26, 128}, {3, 100}, 3), pal::kWhite, {.soft = 2, .opacity = 0.5, .clip = fill});
    return c;
}

/// The best-depth marker: a gold tag pointing left (at the bar) with a white star.
Canvas PaintRecordMarker() {
    Canvas c(64, 64);
    const Sdf tag = Grow(Polygon({{8, 32}, {24, 15}, {56, 15}, {56, 49}, {24, 49}}), 4);
    PaintObject(c, tag, pal::kGold,
                {.outline = 3,
                 .shade = 5,
                 .highlight = 5,
                 .highlightInset = 2,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 4,
                 .shadowOpacity = 0.3});
    const Sdf star = Grow(Star5({38, 33}, 11, 0.5), 1.2);
    c.Fill(Grow(star, 1.5), pal::kGold.ink, {.opacity = 0.6});
    c.Fill(star, pal::kWhite);
    return c;
}

/// The pivot of aim.png (its centre, kept on the root's tip) and of root_base.png (where the root starts).
constexpr V2 kAimPivot{32.0, 32.0};
constexpr V2 kRootBasePivot{64.0, 110.0};

/// The steering marker: a white chevron ahead of the pivot, pointing right (+x, the marker's own axis).
Canvas PaintAim() {
    Canvas c(64, 64);
    const Sdf chevron = Union(Capsule({54, 32}, {42, 18}, 4.5), Capsule({54, 32}, {42, 46}, 4.5));
    PaintObject(
        c, chevron, pal::kGlyph,
        {.outline = 3, .shade = 3, .highlight = 0, .shadowOffset = {0, 2}, .shadowBlur = 4, .shadowOpacity = 0.3});
    return c;
}

/// The top of the root at the surface: a sprout on a small mound of topsoil.
Canvas PaintRootBase() {
    Canvas c(128, 128);
    PaintObject(c, SproutShape({64, 100}, 84), pal::kLeaf,
                {.outline = 4,
                 .shade = 7,
                 .highlight = 8,
                 .highlightInset = 3,
                 .shadowOffset = {0, 3},
                 .shadowBlur = 5,
                 .shadowOpacity = 0.25});
    const Sdf mound = Ellipse({64, 112}, {44, 14});
    PaintObject(c, mound, pal::kSoil[0],
                {.outline = 3.5,
                 .shade = 6,
                 .highlight = 6,
                 .highlightInset = 3,
                 .shadowOffset = {0, 2},
                 .shadowBlur = 4,
                 .shadowOpacity = 0.25});
    return c;
}

Canvas PaintDarken() {
    Canvas c(4, 4);
    c.Fill([](V2) { return -1.0; }, pal::kWhite);
    return c;
}

// ---- App icon ----

/// The home-screen icon: a sprout on the ground with its root reaching down to a water drop, sky above.
/// Drawn on a 512-unit grid and scaled to `size`. A maskable icon fills the whole square (the launcher
/// cuts its own shape, keeping the centre 80 %); the plain one is a rounded square on transparency.
Canvas PaintAppIcon(int size, bool maskable) {
    Canvas c(size, size);
    const double k = size / 512.0;
    const auto at = [k](double x, double y) { return V2{x * k, y * k}; };
    const Sdf tile = maskable ? Sdf([](V2) { return -1.0; }) : RoundBox(at(256, 256), at(240, 240), 96 * k);
    const double ground = 236 * k;
    // Sky, then soil in its layers' colours, all clipped to the tile.
    c.Fill(tile, VerticalGradient(0, pal::kSkyTop, ground, pal::kSkyHorizon));
    c.Fill(Intersect(tile, [ground](V2 p) { return ground - p.y; }),
           VerticalGradient(ground, pal::kSoil[0].base, size, pal::kSoil[3].base));
    c.Fill(Intersect(tile, [ground, k](V2 p) { return std::abs(p.y - ground - 10 * k) - 12 * k; }), pal::kGrass.base);
    // The root: a tapering strand that winds down from the sprout to the drop.
    std::vector<V2> root;
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        root.push_back(at(256 + 22 * std::sin(t * 2.6 * kPi) * t, Lerp(246, 386, t)));
    }
    c.Fill(Intersect(tile, Strand(root, 17 * k, 8 * k)), pal::kRoot.ink);
    c.Fill(Intersect(tile, Strand(root, 12 * k, 4.5 * k)),
           VerticalGradient(ground, pal::kRoot.light, 386 * k, pal::kRoot.base));
    const Sdf drop = DropShape(at(root.back().x / k, 410), 30 * k);
    PaintObject(c, drop, pal::kWater,
                {.outline = 6 * k, .shade = 8 * k, .highlight = 8 * k, .highlightInset = 4 * k, .shadow = false});
    PaintObject(c, SproutShape(at(256, 250), 170 * k), pal::kLeaf,
                {.outline = 7 * k,
                 .shade = 12 * k,
                 .highlight = 14 * k,
                 .highlightInset = 6 * k,
                 .shadowOffset = V2{0, 6} * k,
                 .shadowBlur = 10 * k,
                 .shadowOpacity = 0.25});
    return c;
}

// ---- Output ----

struct Sprite {
    std::string name;
    std::function<Canvas()> paint;
};

std::vector<Sprite> AllSprites() {
    std::vector<Sprite> s;
    for (int i = 0; i < 5; ++i) s.push_back({"soil_" + std::to_string(i) + ".png", [i] { return PaintSoil(i); }});
    s.push_back({"ground_surface.png", PaintGroundSurface});
    s.push_back({"sky.png", PaintSky});
    for (int i = 0; i < 4; ++i) s.push_back({"rock_" + std::to_string(i) + ".png", [i] { return PaintRock(i); }});
    s.push_back(
        {"water_pocket.png", [] { return PaintPocket(pal::kWater, pal::kWater, pal::kWhite, pal::kWhite, 80); }});
    s.push_back({"poison_pocket.png",
                 [] { return PaintPocket(pal::kAcid, pal::kPoisonRim, pal::kAcid.light, pal::kPoisonRim.base, 81); }});
    s.push_back({"pocket_mask.png", PaintPocketMask});
    s.push_back({"water_lake.png", [] { return PaintLake(pal::kWater, pal::kWater, 82); }});
    for (int i = 0; i < 3; ++i) s.push_back({"leaf_" + std::to_string(i) + ".png", [i] { return PaintLeaf(i); }});
    for (int i = 0; i < 2; ++i) s.push_back({"flower_" + std::to_string(i) + ".png", [i] { return PaintFlower(i); }});
    s.push_back({"coin.png", PaintCoin});
    s.push_back({"star_full.png", [] { return PaintStar(true); }});
    s.push_back({"star_empty.png", [] { return PaintStar(false); }});
    s.push_back({"button_green.png", [] { return PaintButton(pal::kButtonGreen); }});
    s.push_back({"button_orange.png", [] { return PaintButton(pal::kButtonOrange); }});
    s.push_back({"button_grey.png", [] { return PaintButton(pal::kButtonGrey); }});
    s.push_back({"panel.png", PaintPanel});
    s.push_back({"finger.png", PaintFinger});
    s.push_back({"path_dot.png", PaintPathDot});
    s.push_back({"switch_track_on.png", [] { return PaintSwitchTrack(pal::kButtonGreen); }});
    s.push_back({"switch_track_off.png", [] { return PaintSwitchTrack(pal::kButtonGrey); }});
    s.push_back({"switch_knob.png", PaintSwitchKnob});
    s.push_back({"joystick_base.png", PaintJoystickBase});
    s.push_back({"joystick_knob.png", PaintJoystickKnob});
    s.push_back({"icon_speed.png", PaintIconSpeed});
    s.push_back({"icon_water.png", PaintIconWater});
    s.push_back({"icon_number.png", PaintIconNumber});
    s.push_back({"icon_length.png", PaintIconLength});
    s.push_back({"icon_bonus.png", PaintIconBonus});
    s.push_back({"icon_settings.png", PaintIconSettings});
    s.push_back({"icon_close.png", PaintIconClose});
    s.push_back({"icon_sound.png", PaintIconSound});
    s.push_back({"icon_vibration.png", PaintIconVibration});
    s.push_back({"icon_language.png", PaintIconLanguage});
    s.push_back({"bar_frame.png", PaintBarFrame});
    s.push_back({"bar_fill.png", PaintBarFill});
    s.push_back({"record_marker.png", PaintRecordMarker});
    s.push_back({"darken.png", PaintDarken});
    s.push_back({"aim.png", PaintAim});
    s.push_back({"root_base.png", PaintRootBase});
    return s;
}

std::string SlicesJson() {
    const std::string button = "[" + std::to_string(kButtonBorderX) + ", " + std::to_string(kButtonBorderTop) + ", " +
                               std::to_string(kButtonBorderX) + ", " + std::to_string(kButtonBorderBottom) + "]";
    auto square = [](int b) {
        const std::string v = std::to_string(b);
        return "[" + v + ", " + v + ", " + v + ", " + v + "]";
    };
    return "{\n"
           "  \"button_green.png\": " +
           button +
           ",\n"
           "  \"button_orange.png\": " +
           button +
           ",\n"
           "  \"button_grey.png\": " +
           button +
           ",\n"
           "  \"panel.png\": " +
           square(kPanelBorder) +
           ",\n"
           "  \"bar_frame.png\": " +
           square(kBarBorder) +
           ",\n"
           "  \"bar_fill.png\": " +
           square(kBarBorder) +
           "\n"
           "}\n";
}

std::string PivotsJson() {
    auto point = [](V2 p) {
        return "[" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + "]";
    };
    std::string json = "{\n  \"finger.png\": " + point(kFingerTip) + ",\n";
    json += "  \"aim.png\": " + point(kAimPivot) + ",\n";
    json += "  \"root_base.png\": " + point(kRootBasePivot) + ",\n";
    for (int i = 0; i < 3; ++i) json += "  \"leaf_" + std::to_string(i) + ".png\": " + point(kLeafStem) + ",\n";
    json += "  \"flower_0.png\": " + point({64, 64}) + ",\n";
    json += "  \"flower_1.png\": " + point({64, 64}) + "\n}\n";
    return json;
}

}  // namespace

std::vector<Sprite> AppIcons() {
    return {{"icon-192.png", [] { return PaintAppIcon(192, false); }},
            {"icon-512.png", [] { return PaintAppIcon(512, false); }},
            {"icon-maskable-512.png", [] { return PaintAppIcon(512, true); }}};
}

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr,
                     "usage: paint OUTDIR        every sprite of the game\n"
                     "       paint --icons OUTDIR the browser build's home-screen icons\n");
        return 2;
    }
    const std::filesystem::path dir = argv[icons ? 2 : 1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "paint: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    stbi_write_png_compression_level = 9;

    std::uintmax_t total = 0;
    int written = 0, failed = 0;
    for (const Sprite& sprite : icons ? AppIcons() : AllSprites()) {
        std::uintmax_t size = 0;
        const std::string error = WriteSprite(dir / sprite.name, sprite.paint(), size);
        if (!error.empty()) {
            std::fprintf(stderr, "paint: %s\n", error.c_str());
            ++failed;
            continue;
        }
        total += size;
        ++written;
    }
    std::vector<std::pair<const char*, std::string>> sideFiles;
    if (!icons) sideFiles = {{"slices.json", SlicesJson()}, {"pivots.json", PivotsJson()}};
    for (const auto& [name, text] : sideFiles) {
        if (!nlohmann::json::accept(text)) {
            std::fprintf(stderr, "paint: %s is not valid JSON\n", name);
            ++failed;
            continue;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const std::string error = WriteChecked(dir / name, {bytes, text.size()});
        if (!error.empty()) {
            std::fprintf(stderr, "paint: %s\n", error.c_str());
            ++failed;
            continue;
        }
        total += text.size();
        ++written;
    }
    std::printf("paint: %d files, %.1f KiB in %s%s\n", written, static_cast<double>(total) / 1024.0,
                dir.string().c_str(), failed ? (", " + std::to_string(failed) + " FAILED").c_str() : "");
    return failed ? 1 : 0;
}
