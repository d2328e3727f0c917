#!/usr/bin/env python3
"""Writes the level environments, the level table and the boulders they are built from.

    python3 tools/levels.py            # rewrites content/levels/level_01.json ... level_30.json,
                                       # content/config/levels.json, content/templates/boulder_0..3.json
    python3 tools/levels.py --check    # only checks the designs and prints a summary
    python3 tools/content.py           # all generators in order (the rocks come from the painted sprites)

The output is committed: the game loads the JSON, never this script. Running it again gives the
same bytes (its random numbers come from a fixed-seed generator of its own, not from `random`).
Python 3 standard library only.

Boulders: one template per painted rock (sprites/rock_N.png), its collider the convex outline of the
painting's opaque pixels, so a root stops where the rock is drawn. Ledges and walls are rows of them.

Layout of a level (depth grows downwards, y = -depth; the root starts at (0, 0) heading down):
  Level component -> LeftBound / RightBound / FinishDepth markers
  Ground          -> local y scale = MaxDepth (finish depth + GROUND_BELOW_FINISH), 3-5 layers
  Sky, Surface, Soil, FinishLine (tag "Finish", a trigger just below the finish marker)
  Obstacles       (tag "Obstacles", layer 8) -> side walls, a ceiling above the surface, boulders
  Pickups         -> water and poison copies

Designs: 1-10 by hand, each deeper than the one before; 11-30 by rules (curve_design), a theme by
turns (ledges, a boulder field, poison veins, stairs, rooms), every one crossed by two-door ledges
every 17 m (or, for the stairs, shelves sloping down to their open end), 100-110 deep, the water a
little sparser each design. The first five are the way in,
for a player who only holds the joystick down (drifting to the right as a gentle sway does): none
has a rock near the line straight down from the start, and none has water behind the depth gauge at
the screen's left edge; their poison keeps to the left.

The table: rows 1-30 the designs in order, rows 31-60 designs 11-30 again (the curve), then a lap of
rows 61-2050 through designs 11-30 by turns. Money is a 32-bit count and the table wraps around, so
both the difficulty shift and the level money would otherwise go on compounding: over the curve the
table expects upgrades (one a level on rows 5-9, two on row 10 and two a level on rows 11-60), each
expected upgrade shifting speed and water back by one level, and the level money grows x1.15 a level,
about what two speed or water upgrades cost more (x1.07 each); on the lap nothing more is expected
and the money stays where level 60 left it, so that no 2,000 runs (at most 2,001 levels) come near
the limit (a content test checks that bound on the table).

What the levels must give in play (how many runs the bot, the casual player and the new player take
to get where, how long a run lasts, how high the balance climbs) are the targets of `rootward sim`,
kept in app/SimTargets.cpp and printed with its summary, for example:
    rootward sim --runs 1000 --seeds 1-5   (also with --boost; --policy scripted --runs 60;
                                            --policy casual --runs 200)
"""

import json
import math
import os
import struct
import sys
import zlib

# The content folder: $ROOTWARD_CONTENT_DIR when set (tools/content.py points it at a scratch copy).
CONTENT = os.environ.get('ROOTWARD_CONTENT_DIR') or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content'))

# ---- what the content kit provides ----
ROCK_SPRITES = ['sprites/rock_%d.png' % i for i in range(4)]
ROCK_MATERIAL = 'materials/rock.json'
WATER = 'templates/water.json'
LAKE = 'templates/lake.json'         # a wide lens of water; drinks like a pocket
POISON = 'templates/poison.json'
# Rocks and walls go on the lowest layer that the player root's look-ahead ray is cast against.
with open(os.path.join(CONTENT, 'templates/root.json'), encoding='utf-8') as _f:
    _mask = next(c['settings']['_obstacleLayer'] for c in json.load(_f)['components'] if c['type'] == 'GrowRoot')
OBSTACLE_LAYER = (_mask & -_mask).bit_length() - 1
SOIL_SPRITES = ['sprites/soil_%d.png' % i for i in range(5)]
SOIL_MATERIAL = 'materials/soil.json'
TURF_SPRITE = 'sprites/ground_surface.png'   # 512 x 64 px
SKY_SPRITE = 'sprites/sky.png'               # 256 x 512 px
LINE_SPRITE = 'sprites/darken.png'           # 4 x 4 px white square
PIXELS_PER_UNIT = 256.0                      # content/platform/render.json
MAX_POLYGON_POINTS = 8                       # what the physics engine takes

# ---- fixed layout rules ----
GROUND_BELOW_FINISH = 6.0   # ground (and camera room) below the finish line
SOIL_MARGIN = 2.0           # soil reaches this far past the bounds and below the ground
SKY_HEIGHT = 24.0
SKY_BELOW = 1.0             # the sky reaches behind the top of the soil, so no seam shows
TURF_TILE = 4.0             # turf strip tile width (uniform scale 2: 4 x 0.5)
FINISH_SLACK = 0.25         # finish trigger's top edge this far below the marker, so a root
                            # that touches it has reached the finish depth in full
FINISH_THICKNESS = 0.5
WALL_THICKNESS = 1.0
CEILING_GAP = 0.3           # the ceiling's lower face above the surface keeps roots underground
START_SHAFT = (1.2, 3.0)    # no rock within this half-width and depth of the start
POCKET_CLEARANCE = 0.3      # least gap between a pocket's rim and a rock
PATH_CLEARANCE = 0.35       # the path check keeps the root this far from rocks
PATH_CELL = 0.25
WAY_IN = 5                  # the first levels a player who only holds the joystick down must finish:
MIDDLE_CLEAR = 0.8          # no rock this close to the line straight down from the start,
GAUGE_EDGE = -3.4           # and no water left of this, behind the depth gauge at the screen's left
STONE_STEP = 0.6            # spacing of the stones in a ledge or a wall, per unit of scale

# Draw order by distance from the camera (larger z is farther). The offsets stay small: the camera
# is a perspective one, and a backdrop much farther away than the play plane would drift against it.
Z_ROCKS = 0.02
Z_PICKUPS = 0.03
Z_LINE = 0.04
Z_SOIL = 0.06
Z_SKY = 0.08


def num(v, digits=3):
    """A number for the JSON: rounded, and whole numbers without a fraction."""
    v = round(v, digits)
    return int(v) if v == int(v) else v


class Rng:
    """xorshift32: the same numbers on every Python and machine."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 4294967296.0

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def index(self, n):
        return int(self.next() * n) % n


# ---- boulder outlines from the paintings ----
def read_alpha(relative):
    """Width, height and alpha rows (top row first) of an 8-bit RGBA PNG."""
    with open(os.path.join(CONTENT, relative), 'rb') as f:
        data = f.read()
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            if depth != 8 or colour != 6 or interlace:
                raise SystemExit(relative + ': expected an 8-bit RGBA PNG without interlacing')
        elif kind == b'IDAT':
            idat += chunk
    raw, stride, rows, prev, i = zlib.decompress(idat), width * 4, [], bytearray(width * 4), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line[3::4])
        prev = line
    return width, height, rows


def convex_hull(points):
    points = sorted(set(points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]  # counter-clockwise


def simplify(polygon, count):
    """Drops the corners that cut the least area until `count` are left (stays convex, inside)."""
    polygon = list(polygon)
    while len(polygon) > count:
        n = len(polygon)

        def loss(i):
            (ax, ay), (bx, by), (cx, cy) = polygon[i - 1], polygon[i], polygon[(i + 1) % n]
            return abs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax))

        polygon.pop(min(range(n), key=loss))
    return polygon


def outline(sprite):
    """The opaque outline of a painting in local units around its centre, counter-clockwise."""
    width, height, alpha = read_alpha(sprite)
    edge = []
    for y, row in enumerate(alpha):
        xs = [x for x in range(width) if row[x] > 127]
        if xs:
            for px in (xs[0], xs[-1] + 1):
                edge += [(px, y), (px, y + 1)]
    hull = simplify(convex_hull(edge), MAX_POLYGON_POINTS)  # counter-clockwise with y down...
    points = [(num((px - width / 2) / PIXELS_PER_UNIT), num((height / 2 - py) / PIXELS_PER_UNIT)) for px, py in hull]
    return points[::-1]  # ...so reversed once y points up


BOULDERS = [outline(s) for s in ROCK_SPRITES]


def boulder_template(index):
    return {'name': 'Boulder%d' % index, 'layer': OBSTACLE_LAYER, 'components': [
        {'type': 'SpriteRenderer', 'settings': {'Sprite': ROCK_SPRITES[index], 'Material': ROCK_MATERIAL}},
        {'type': 'PolygonCollider2D', 'settings': {'Points': [list(p) for p in BOULDERS[index]]}}]}


def read_template(relative):
    with open(os.path.join(CONTENT, relative), encoding='utf-8') as f:
        return json.load(f)


def pocket_radius(relative):
    for c in read_template(relative)['components']:
        if c['type'] == 'CircleCollider2D':
            return c['settings']['Radius']
    raise SystemExit(relative + ' has no circle collider')


def lake_half_size(relative):
    for c in read_template(relative)['components']:
        if c['type'] == 'PolygonCollider2D':
            points = c['settings']['Points']
            return max(abs(x) for x, _ in points), max(abs(y) for _, y in points)
    raise SystemExit(relative + ' has no polygon collider')


POCKET_RADIUS = {WATER: pocket_radius(WATER), POISON: pocket_radius(POISON)}
LAKE_HALF = lake_half_size(LAKE)  # local half width and half height of the lake's collider


# ---- the pieces a design is made of ----
class Rock:
    """A copy of boulder `kind` at (x, depth), turned by `rot` degrees, scaled by (sx, sy)."""

    def __init__(self, kind, x, d, rot=0.0, sx=1.0, sy=None):
        self.kind, self.x, self.d, self.rot = kind, x, d, rot
        self.sx, self.sy = sx, sx if sy is None else sy
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        self.points = [(x + px * self.sx * c - py * self.sy * s, -d + px * self.sx * s + py * self.sy * c)
                       for px, py in BOULDERS[kind]]  # world (x, y), counter-clockwise

    def distance(self, x, d):
        """Distance from a point to this rock's outline (0 inside)."""
        y, inside, best = -d, True, 1e9
        for (ax, ay), (bx, by) in zip(self.points, self.points[1:] + self.points[:1]):
            ex, ey = bx - ax, by - ay
            if ex * (y - ay) - ey * (x - ax) < 0:
                inside = False
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
        return 0.0 if inside else best

    def reach(self):
        return max(math.hypot(px - self.x, py + self.d) for px, py in self.points)


def gap_between(a, b):
    """Free distance between two rocks (0 when they touch or overlap)."""
    if math.hypot(a.x - b.x, a.d - b.d) > a.reach() + b.reach():
        return math.hypot(a.x - b.x, a.d - b.d) - a.reach() - b.reach()
    return min(min(b.distance(x, -y) for x, y in a.points), min(a.distance(x, -y) for x, y in b.points))


class Pocket:
    def __init__(self, template, x, d, s=1.0):
        self.template, self.x, self.d, self.s = template, x, d, s

    def radius(self):
        """How far it reaches from its centre (a lake: its half width; checks treat it as that circle,
        except against rocks, where its outline counts)."""
        if self.template == LAKE:
            return LAKE_HALF[0] * self.s
        return POCKET_RADIUS[self.template] * self.s

    def clear_of(self, rock, clearance):
        if self.template != LAKE:
            return rock.distance(self.x, self.d) >= self.radius() + clearance
        hx, hy = LAKE_HALF[0] * self.s, LAKE_HALF[1] * self.s
        outline = [(self.x + hx * math.cos(a * math.pi / 16), self.d + hy * math.sin(a * math.pi / 16)) for a in range(32)]
        return rock.distance(self.x, self.d) > 0 and all(rock.distance(x, d) >= clearance for x, d in outline)


def water(x, d, s=1.0):
    return [Pocket(WATER, x, d, s)]


def poison(x, d, s=1.0):
    return [Pocket(POISON, x, d, s)]


def trail(points, s=1.0):
    """Water pockets along a path that rewards following it."""
    return [Pocket(WATER, x, d, s) for x, d in points]


def water_row(d, half, spacing=1.1, shift=0.0, s=1.0):
    """Pockets side by side across the level at depth d, close enough that a root passing can't miss one."""
    n = int((2 * half - shift) / spacing) + 1
    return [Pocket(WATER, round(-half + shift + i * spacing, 3), d, s) for i in range(n)]


def lake(top, s):
    """An underground lake across the level (the lake template scaled by s) whose water a root meets at
    depth `top`: nearly every way down drinks it once."""
    return [Pocket(LAKE, 0.0, round(top + LAKE_HALF[1] * s, 3), s)]


def boulder(kind, x, d, rot=0.0, s=1.0, sy=None):
    return [Rock(kind, x, d, rot, s, sy)]


def stones(start, end, seed):
    """A row of touching boulders from one point (x, depth) to another."""
    rng = Rng(seed)
    (x0, d0), (x1, d1) = start, end
    length = math.hypot(x1 - x0, d1 - d0)
    out, t = [], 0.0
    while t <= length:
        s = rng.range(1.0, 1.25)
        f = t / length if length else 0.0
        out.append(Rock(rng.index(len(BOULDERS)), x0 + (x1 - x0) * f, d0 + (d1 - d0) * f, rng.range(-25, 25), s))
        t += STONE_STEP * s
    return out


def shelf(d, x0, x1, tilt=0.0):
    """A ledge from x0 to x1 at depth d, tilted by `tilt` degrees (rising to the right)."""
    rise = (x1 - x0) / 2 * math.tan(math.radians(tilt))
    return stones((x0, d + rise), (x1, d - rise), int(abs(d * 97 + x0 * 13 + x1 * 7)) + 1)


def ledge(d, gaps, half_width, gap=1.8, tilt=0.0):
    """A full-width ledge with openings of `gap` width centred on `gaps`."""
    edges = [-half_width - 0.2]
    for g in sorted(gaps):
        edges += [g - gap / 2, g + gap / 2]
    edges.append(half_width + 0.2)
    slope = math.tan(math.radians(tilt))
    out = []
    for a, b in zip(edges[0::2], edges[1::2]):
        if b - a > 0.5:
            mid = (a + b) / 2
            out += shelf(d - mid * slope, a + 0.35, b - 0.35, tilt)
    return out


def column(x, d0, d1):
    """A standing wall of boulders from depth d0 to d1."""
    return stones((x, d0 + 0.35), (x, d1 - 0.35), int(abs(x * 131 + d0 * 17 + d1)) + 3)


class Scatter:
    """A field of boulders placed at random between d0 and d1, clear of everything placed before."""

    def __init__(self, d0, d1, count, x0=None, x1=None, gap=1.1, scale=(0.9, 2.0)):
        self.d0, self.d1, self.count = d0, d1, count
        self.x0, self.x1, self.gap, self.scale = x0, x1, gap, scale


# ---- the ten designs by hand ----
# layers: (top depth, speed factor) from the surface down; the last two tops give stars 1 and 2.
LEVELS = [
    dict(  # 1: two lakes as wide as the ground, then dry soil: any way down drinks the same
        finish=22.6, half_width=4.5, upgrades=0, money=1.0, seed=11,
        layers=[(0, 1.0), (8, 0.95), (16, 0.9)],
        pieces=[
            lake(1.52, 2.7), lake(10.52, 2.7),
            poison(4.1, 18.8, 0.8), poison(-4.1, 19.6, 0.8), poison(4.1, 20.4, 0.8), poison(-4.1, 21.2, 0.8),
            boulder(1, -3.9, 0.9, 8, 0.6, 0.5), boulder(3, 3.9, 1.2, -12, 0.6),
        ]),
    dict(  # 2: pebble gardens along the walls; layers of water between them, poison guards the middle
        finish=55, half_width=4.5, upgrades=0, money=1.0, seed=23,
        layers=[(0, 1.0), (15, 0.95), (30, 0.88)],
        pieces=[
            water_row(8, 2.4), water_row(16, 2.4, shift=0.55), water_row(24, 2.4), water_row(32, 2.4, shift=0.55), water_row(40, 2.4),
            water(3.6, 17.5), water(-2.9, 31.5),
            poison(-1.5, 12, 1.1), poison(-1.3, 28, 1.0),
            Scatter(5, 53, 8, x0=-4.2, x1=-3.2, gap=1.3, scale=(0.6, 1.0)),
            Scatter(5, 53, 8, x0=3.2, x1=4.2, gap=1.3, scale=(0.6, 1.0)),
        ]),
    dict(  # 3: two ledges with one wide opening each; water waits in layers between them
        finish=62, half_width=5.0, upgrades=0, money=1.0, seed=37,
        layers=[(0, 1.0), (14, 0.95), (28, 0.9), (42, 0.85)],
        pieces=[
            water_row(6.5, 3.0), water_row(13, 3.0, shift=0.55),
            ledge(18, [-0.5], 5.0, gap=5.0, tilt=-4),
            water_row(23, 3.0), water_row(29.5, 3.0, shift=0.55), water_row(34.5, 3.0),
            poison(-2.6, 20.5, 0.9),
            ledge(38, [0.5], 5.0, gap=5.0, tilt=5),
            water_row(43, 3.0, shift=0.55), water_row(49, 3.0), poison(0.8, 46),
            poison(3.6, 26, 1.1),
            Scatter(5, 16, 3, x0=3.4, x1=4.6, scale=(0.6, 1.0)), Scatter(22, 36, 3, x0=-4.6, x1=-3.4, scale=(0.6, 1.0)),
            Scatter(42, 58, 4, x0=3.4, x1=4.6, scale=(0.6, 1.0)),
        ]),
    dict(  # 4: rows of water with gaps; boulders keep to the sides, poison waits between the rows
        finish=63, half_width=5.0, upgrades=0, money=1.08, seed=41,
        layers=[(0, 1.0), (16, 0.93), (32, 0.88), (48, 0.82)],
        pieces=[
            water_row(7, 2.6, spacing=1.3), water_row(15, 2.6, spacing=1.3, shift=0.65),
            poison(-2.4, 11, 0.9), poison(-1.6, 19.5, 0.9),
            water_row(23, 2.6, spacing=1.5), water_row(31, 2.6, spacing=1.5, shift=0.75),
            poison(-2.6, 27, 0.9), poison(-1.4, 35, 1.0),
            water_row(39, 2.6, spacing=1.7), water_row(47, 2.6, spacing=1.7, shift=0.85),
            poison(-2.4, 43, 1.0), poison(-1.3, 51, 1.0),
            water_row(55, 2.6, spacing=1.9),
            Scatter(5, 60, 6, x0=-4.6, x1=-3.6, gap=1.3, scale=(0.6, 1.0)),
            Scatter(5, 60, 6, x0=3.6, x1=4.6, gap=1.3, scale=(0.6, 1.0)),
        ]),
    dict(  # 5: ledges with one wide door where a root held down drifts; water in loose rows between
        finish=72, half_width=5.5, upgrades=0, money=1.08, seed=53,
        layers=[(0, 1.0), (18, 0.92), (36, 0.86), (54, 0.8)],
        pieces=[
            water_row(6, 2.8, spacing=1.4), water_row(13, 2.8, spacing=1.6, shift=0.8),
            ledge(18, [1.3], 5.5, gap=4.6),
            water_row(23, 2.8, spacing=1.6), poison(-2.4, 27.5), water_row(31, 2.8, spacing=1.8, shift=0.9),
            ledge(36, [1.3], 5.5, gap=4.6),
            water_row(41, 2.8, spacing=1.6), poison(-1.6, 45), water_row(49, 2.8, spacing=1.7, shift=0.85),
            ledge(54, [1.3], 5.5, gap=4.6),
            water_row(59, 2.8, spacing=1.7), poison(-1.2, 63.5), water_row(67, 2.8, spacing=1.8, shift=0.9),
            Scatter(58, 70, 3, x0=3.2, x1=5.0, scale=(0.6, 1.0)),
        ]),
    dict(  # 6: a boulder choke: narrow passages, pockets in the clearings
        finish=81, half_width=5.5, upgrades=0, money=1.08, seed=67,
        layers=[(0, 1.0), (18, 0.92), (38, 0.85), (60, 0.8)],
        pieces=[
            trail([(0.5, 6), (-1.5, 12), (2.5, 18), (-3.0, 25), (0.0, 33), (3.2, 41),
                   (-2.0, 49), (1.5, 57), (-3.5, 64), (0.5, 71), (-1.0, 77)], 1.0),
            water(4.2, 30), water(-4.3, 45), water(4.0, 9), water(-4.0, 60),
            water_row(15, 2.0, spacing=2.0), water_row(37, 2.0, spacing=2.0), water_row(67, 2.0, spacing=2.0),
            poison(-0.5, 20, 1.0), poison(1.5, 29, 1.0), poison(-3.0, 38, 1.1),
            poison(0.5, 53, 1.0), poison(3.5, 61, 1.0), poison(-2.5, 72, 1.0),
            Scatter(5, 79, 26, gap=1.5, scale=(1.0, 2.0)),
        ]),
    dict(  # 7: acid veins run down at a slant; the water lies between them
        finish=90, half_width=6.0, upgrades=0, money=1.08, seed=79,
        layers=[(0, 1.0), (16, 0.92), (34, 0.86), (54, 0.8), (72, 0.75)],
        pieces=[
            trail([(0.0, 6), (-2.5, 11)], 1.05),
            poison(2.6, 8), poison(1.6, 11), poison(0.6, 14),
            trail([(2.0, 17), (3.8, 24)], 1.0),
            poison(-4.0, 19), poison(-3.0, 22.5), poison(-2.0, 26), water(0.5, 25),
            trail([(-4.2, 29), (-1.0, 36)], 1.0),
            poison(3.6, 31), poison(2.6, 34.5), poison(1.6, 38), water(-2.5, 44),
            trail([(3.5, 42), (0.5, 50)], 1.0),
            ledge(55, [-3.8, 3.8], 6.0, gap=2.6),
            trail([(-3.5, 58), (3.5, 58.5)], 1.0),
            poison(-1.5, 62), poison(-0.5, 65), poison(1.5, 62.5),
            trail([(1.0, 68), (-3.0, 75), (2.5, 82)], 1.0),
            poison(-0.5, 78), poison(0.5, 80.5), poison(1.5, 85.5),
            water(-0.6, 20), water(0.2, 31.5), water(-1.2, 40), water(1.6, 47), water(0.0, 71.5),
            Scatter(6, 52, 11), Scatter(60, 88, 10),
        ]),
    dict(  # 8: stairs: tilted ledges jut out from the walls by turns, the way down winds between them
        finish=102, half_width=6.0, upgrades=0, money=1.08, seed=83,
        layers=[(0, 1.0), (18, 0.9), (38, 0.85), (60, 0.8), (80, 0.74)],
        pieces=[
            trail([(0.0, 6), (2.5, 11)], 1.05),
            shelf(16, -6.2, -1.6, tilt=8), trail([(4.6, 17), (1.5, 22)], 1.0), poison(-3.0, 18.5),
            shelf(29, 1.6, 6.2, tilt=-8), trail([(-4.6, 30)], 1.0), poison(3.5, 32), poison(-1.0, 35.5),
            shelf(42, -6.2, -1.6, tilt=8), trail([(4.6, 43)], 1.0), poison(-2.5, 45), poison(1.0, 48.5),
            shelf(55, 1.6, 6.2, tilt=-8), trail([(-4.6, 56), (-1.0, 61.5)], 1.0), poison(2.5, 58.5),
            shelf(68, -6.2, -1.6, tilt=8), trail([(4.6, 69.5)], 1.0), poison(-2.0, 71.5), poison(1.5, 75),
            shelf(81, 1.6, 6.2, tilt=-8), trail([(-4.6, 82.5), (-1.0, 89)], 1.0), poison(2.0, 85.5),
            poison(0.8, 93.5),
            water(-1.8, 33.5), water(-1.8, 73.5), water(2.8, 91),
            water(2.2, 20), water(-2.0, 39), water(2.4, 47), water(-2.2, 65), water(2.6, 78),
            Scatter(6, 14, 4, x0=-5.5, x1=-1.5), Scatter(18, 80, 9, scale=(0.8, 1.2), gap=1.4),
            Scatter(86, 97, 5),
        ]),
    dict(  # 9: the maze: standing walls and ledges make rooms with doors down
        finish=108, half_width=6.5, upgrades=0, money=1.08, seed=97,
        layers=[(0, 1.0), (18, 0.9), (40, 0.84), (64, 0.78), (86, 0.72)],
        pieces=[
            trail([(0.0, 6), (-2.5, 12)], 1.0),
            ledge(16, [-4.5], 6.5, gap=2.5), column(-2.0, 17, 29), column(2.8, 17, 27),
            trail([(-4.3, 21), (-4.0, 27.5), (0.4, 22), (4.7, 25)], 1.0), poison(0.4, 27), poison(-4.6, 33),
            ledge(31, [0.4, 4.6], 6.5, gap=2.5),
            column(-1.5, 32, 46), column(3.0, 34, 48),
            trail([(0.8, 36), (-0.2, 44), (5.0, 40)], 1.0), poison(1.5, 41), poison(-4.0, 39), poison(4.6, 45.5),
            ledge(50, [-4.3, 0.8], 6.5, gap=2.5),
            column(-2.5, 51, 66), column(2.0, 53, 66),
            trail([(-4.5, 56), (0.0, 59), (-4.0, 63), (4.5, 60)], 1.0), poison(-0.6, 64.5), poison(4.0, 55),
            ledge(69, [-4.3, -0.3, 4.3], 6.5, gap=2.5),
            trail([(-3.0, 73), (3.5, 74), (0.0, 80)], 1.0), poison(-1.0, 76), poison(1.8, 79),
            ledge(85, [0.0], 6.5, gap=2.5),
            trail([(1.5, 90), (-2.0, 97), (1.0, 103)], 1.0), poison(-0.3, 93),
            water(0.4, 33.6), water(4.3, 71.6),
            water(0.8, 46.5), water(-0.3, 55), water(-0.5, 82.5), water(3.0, 95), water(-3.5, 100),
            Scatter(88, 106, 3, x0=-5.9, x1=-2.4, gap=1.5), Scatter(88, 106, 3, x0=2.4, x1=5.9, gap=1.5),
        ]),
    dict(  # 10: bedrock: everything at once, and the deep layers are slow
        finish=118, half_width=6.5, upgrades=0, money=1.15, seed=101,
        layers=[(0, 1.0), (20, 0.9), (44, 0.83), (70, 0.76), (94, 0.7)],
        pieces=[
            trail([(0.0, 6), (2.5, 12), (-1.5, 18)], 1.0),
            poison(1.0, 15), poison(-3.5, 13),
            ledge(22, [-4.0, 3.0], 6.5, gap=2.5),
            trail([(-4.2, 26), (0.0, 31), (3.5, 36)], 1.0), poison(-1.5, 28.5), poison(2.0, 33.5),
            column(-2.0, 36, 52), column(2.2, 40, 56),
            trail([(0.0, 44), (-4.5, 47), (4.5, 52)], 1.0), poison(0.5, 48.5), poison(-4.0, 53), poison(3.8, 44),
            shelf(59, -6.7, 2.2, tilt=-7), trail([(5.3, 62), (1.0, 67)], 1.0), poison(-2.0, 63),
            shelf(71, -2.2, 6.7, tilt=7), trail([(-5.3, 74), (-1.0, 80)], 1.0), poison(2.0, 76.5),
            poison(-3.0, 83), poison(0.8, 86),
            ledge(90, [-2.0, 4.0], 6.5, gap=2.5),
            trail([(-2.0, 96), (2.5, 103), (-1.0, 110)], 1.0),
            poison(0.5, 99), poison(-3.5, 104), poison(3.5, 108), poison(0.5, 113.5),
            water(-5.3, 40), water(5.3, 68.8), water(-4.5, 88), water(5.0, 97),
            water(0.0, 39), water(-4.0, 66), water(3.0, 94), water(-0.5, 106), water(2.0, 101),
            Scatter(5, 20, 6, x0=-6.0, x1=6.0), Scatter(76, 88, 6), Scatter(92, 116, 15, gap=1.1),
        ]),
]



# ---- the curve past level ten: designs made by rules, each a theme on its own seed ----
THEMES = ['ledges', 'field', 'veins', 'stairs', 'rooms']
CURVE_DESIGNS = 20          # designs 11-30
CURVE_ROWS = 50             # table rows 11-60: designs 11-30, then 11-30 and 21-30 again
LAP_ROWS = 1990             # rows 61-2050: the later designs by turns, nothing more expected, the same money
WAY_IN_UPGRADES = [0, 0, 0, 0, 1, 1, 1, 1, 1, 2]  # rows 1-10; the tenth catches up with what a player
                                                    # buys on the first ten levels besides
CURVE_UPGRADES = 2          # on rows 11-60 the table expects this many upgrades a level
CURVE_MONEY = 1.15         # level money factor of rows 11-60


def curve_design(index):
    """Design `index` (11 and up): a theme by turns, ground 100-126 deep, fewer pockets as it goes."""
    rng = Rng(1000 + index * 7919)
    door_rng = Rng(3000 + index * 104729)
    theme = THEMES[(index - 11) % len(THEMES)]
    hw = 6.0 if index % 2 else 6.5
    finish = round(100 + (index - 11) * 0.5 + rng.range(0, 4), 1)
    tops = [0, round(finish * 0.17), round(finish * 0.37), round(finish * 0.58), round(finish * 0.79)]
    speeds = [1.0, 0.9, 0.84, 0.78, 0.72]
    pieces, keep_out = [], []   # keep_out: (depth from, depth to, x from, x to) of the walls and ledges
    # Every theme crosses the ground with tilted ledges of two doors every 17 m, so each asks about as
    # much of the root, with the theme's own hazard between them: a few boulders (ledges), a wall in
    # every room (rooms), a boulder field, slanting poison veins, or stairs in place of the ledges. The
    # doors lie apart, so that wherever the root meets a ledge one of them is on screen; the stairs
    # slope down toward their open end, so that a root sliding along one is led to the way on.
    step = 17
    for n, ld in enumerate(range(16, int(finish) - 8, step)):
        doors = [round(rng.range(-hw + 1.5, hw - 1.5), 2)]
        if theme == 'stairs':
            x0, x1, tilt = (-1.0, hw + 0.2, 7) if n % 2 else (-hw - 0.2, 1.0, -7)
            pieces.append(shelf(ld, x0, x1, tilt=tilt))
            keep_out.append((ld - 2.0, ld + 2.0, x0, x1))
            continue
        # A second door toward the other wall, from a generator of its own so that the rest of the
        # design does not depend on it.
        across = door_rng.range(4.5, 6.0)
        doors.append(round(max(-hw + 1.5, min(hw - 1.5, doors[0] + (across if doors[0] < 0 else -across))), 2))
        pieces.append(ledge(ld + 0.5, doors, hw, gap=2.2, tilt=rng.range(-5, 5)))
        keep_out.append((ld - 1.5, ld + 2.5, -hw, hw))
        if theme == 'rooms':  # a short wall standing in every room
            cx = round(rng.range(-1.2, 1.2), 2)
            pieces.append(column(cx, ld + 4, ld + 8))
            keep_out.append((ld + 3.0, ld + 9.0, cx - 1.4, cx + 1.4))

    def blocked(x, d):
        return any(a <= d <= b and l - 0.8 <= x <= r + 0.8 for a, b, l, r in keep_out)

    spacing = 5.6 + (index - 11) * 0.08    # depth between water finds, a little more each design
    if theme == 'veins':      # the way winds round the poison rows
        spacing *= 0.85
    elif theme == 'stairs':   # and down the stairs, a longer way for the same depth
        spacing *= 0.88
    d, x = 5.0, 0.0
    waters = []
    while d < finish - 4:
        x = max(-hw + 1.6, min(hw - 1.2, x + rng.range(-3.0, 3.0)))
        for k in range(8):  # step past a ledge or a wall: down, else aside
            if not blocked(x, d):
                break
            if k % 2:
                d += 0.8
            else:
                x = max(-hw + 1.6, min(hw - 1.2, -x))
        if d < finish - 4 and not blocked(x, d):
            waters.append((round(x, 2), round(d, 2)))
        d += spacing * rng.range(0.8, 1.2)
    pieces.append(trail(waters, 1.0))
    for wx, wd in waters[1::2]:  # poison beside every other water, on the side toward the middle
        px, pd = round(wx + (-1.5 if wx > 0 else 1.5), 2), round(wd + rng.range(1.4, 2.4), 2)
        if not blocked(px, pd) and pd < finish - 2:
            pieces.append(poison(px, pd, 0.9))
    if theme == 'ledges':
        pieces.append(Scatter(8, finish - 4, 8, gap=1.4, scale=(0.8, 1.4)))
    elif theme == 'field':
        pieces.append(Scatter(6, finish - 3, int(finish / 5), gap=1.6, scale=(0.9, 1.6)))
    elif theme == 'veins':  # slanting rows of poison across the ground, the water between them
        for vd in range(14, int(finish) - 8, 16):
            slope = 1 if (vd // 16) % 2 else -1
            for k in range(4):
                px, pd = -hw + 1.4 + k * 1.3 if slope > 0 else hw - 1.4 - k * 1.3, vd + k * 0.9
                placed = [q for piece in pieces if isinstance(piece, list) for q in piece if isinstance(q, Pocket)]
                if not blocked(px, pd) and all(math.hypot(px - q.x, pd - q.d) > 1.4 for q in placed):
                    pieces.append(poison(round(px, 2), round(pd, 2), 0.9))
        pieces.append(Scatter(6, finish - 3, int(finish / 8), gap=1.4))
    elif theme == 'stairs':
        pieces.append(Scatter(8, finish - 4, 6, gap=1.5, scale=(0.8, 1.2)))
    return dict(finish=finish, half_width=hw, upgrades=0, money=CURVE_MONEY, seed=100 + index,
                layers=list(zip(tops, speeds)), pieces=pieces, theme=theme)


def table_rows():
    """Design index of each level table row: 1-30, then 11-30 by turns (2050 rows)."""
    rows = list(range(1, 11))
    while len(rows) < 10 + CURVE_ROWS + LAP_ROWS:
        rows += list(range(11, 11 + CURVE_DESIGNS))
    return rows[:10 + CURVE_ROWS + LAP_ROWS]


# ---- building a level ----
def blocked_start(r):
    return any(abs(x) < START_SHAFT[0] and -y < START_SHAFT[1] for x, y in r.points) or \
        r.distance(0.0, 0.0) < START_SHAFT[0]


def place(design):
    hw = design['half_width']
    rng = Rng(design['seed'])
    rocks, pockets, fields = [], [], []
    for piece in design['pieces']:
        if isinstance(piece, Scatter):
            fields.append(piece)
            continue
        for item in piece:
            (rocks if isinstance(item, Rock) else pockets).append(item)
    for f in fields:
        x0 = -hw + 0.6 if f.x0 is None else f.x0
        x1 = hw - 0.6 if f.x1 is None else f.x1
        placed, tries = 0, 0
        while placed < f.count and tries < 4000:
            tries += 1
            s = rng.range(*f.scale)
            r = Rock(rng.index(len(BOULDERS)), rng.range(x0, x1), rng.range(f.d0, f.d1), rng.range(-180, 180),
                     s, s * rng.range(0.8, 1.1))
            if blocked_start(r) or any(not p.clear_of(r, POCKET_CLEARANCE + 0.2) for p in pockets):
                continue
            if r.d + r.reach() > design['finish'] - 0.8 or abs(r.x) + r.reach() > hw + 0.2:
                continue
            if any(gap_between(r, o) < f.gap for o in rocks):
                continue
            rocks.append(r)
            placed += 1
        if placed < f.count:
            raise SystemExit('level %d: the field at %g..%g fits only %d of %d rocks'
                             % (design['index'], f.d0, f.d1, placed, f.count))
    return rocks, pockets


def check(design, rocks, pockets):
    index, finish, hw = design['index'], design['finish'], design['half_width']
    problems = []
    tops = [t for t, _ in design['layers']]
    if not 3 <= len(tops) <= 5 or tops != sorted(tops) or tops[0] != 0 or tops[-1] >= finish:
        problems.append('layers must be 3-5, sorted, from 0, the last above the finish')
    for p in pockets:
        if abs(p.x) + p.radius() > hw or p.d < 1 or p.d > finish - 1:
            problems.append('pocket at (%g, %g) is outside the level' % (p.x, p.d))
        for r in rocks:
            if not p.clear_of(r, POCKET_CLEARANCE):
                problems.append('pocket at (%g, %g) touches a rock at (%.2f, %.2f)' % (p.x, p.d, r.x, r.d))
    for i, p in enumerate(pockets):
        for q in pockets[i + 1:]:
            if math.hypot(p.x - q.x, p.d - q.d) < p.radius() + q.radius() + 0.2:
                problems.append('pockets at (%g, %g) and (%g, %g) overlap' % (p.x, p.d, q.x, q.d))
    if index <= WAY_IN:
        for r in rocks:
            if r.distance(0.0, r.d) < MIDDLE_CLEAR:
                problems.append('rock at (%.2f, %.2f) stands in the way straight down' % (r.x, r.d))
        for p in pockets:
            if p.template in (WATER, LAKE) and p.x - p.radius() < GAUGE_EDGE and p.template != LAKE:
                problems.append('water at (%g, %g) lies behind the depth gauge' % (p.x, p.d))
    for r in rocks:
        if blocked_start(r):
            problems.append('rock at (%.2f, %.2f) blocks the start' % (r.x, r.d))
        if r.d + r.reach() > finish + FINISH_SLACK:
            problems.append('rock at (%.2f, %.2f) reaches the finish line' % (r.x, r.d))
    path = shortest_path(design, rocks)
    if path is None:
        problems.append('no way from the start to the finish')
    if problems:
        raise SystemExit('level %d:\n  ' % index + '\n  '.join(problems))
    return path


def shortest_path(design, rocks):
    """Length of the shortest way (4-neighbour grid) a root can grow from the start to the finish."""
    hw, finish = design['half_width'], design['finish']
    cols = int(2 * hw / PATH_CELL)
    rows = int(finish / PATH_CELL) + 1
    free = [[True] * cols for _ in range(rows)]
    for r in rocks:
        reach = r.reach() + PATH_CLEARANCE
        for row in range(max(0, int((r.d - reach) / PATH_CELL)), min(rows, int((r.d + reach) / PATH_CELL) + 2)):
            for col in range(max(0, int((r.x - reach + hw) / PATH_CELL)),
                             min(cols, int((r.x + reach + hw) / PATH_CELL) + 2)):
                if free[row][col] and r.distance(-hw + (col + 0.5) * PATH_CELL, row * PATH_CELL) < PATH_CLEARANCE:
                    free[row][col] = False
    start = (0, cols // 2)
    if not free[start[0]][start[1]]:
        return None
    seen = {start: 0}
    frontier = [start]
    while frontier:
        nxt = []
        for row, col in frontier:
            if row == rows - 1:
                return seen[(row, col)] * PATH_CELL
            for dr, dc in ((1, 0), (0, 1), (0, -1), (-1, 0)):
                n = (row + dr, col + dc)
                if 0 <= n[0] < rows and 0 <= n[1] < cols and n not in seen and free[n[0]][n[1]]:
                    seen[n] = seen[(row, col)] + 1
                    nxt.append(n)
        frontier = nxt
    return None


def sprite(path, material=None, color=None):
    settings = {'Sprite': path}
    if material:
        settings['Material'] = material
    if color:
        settings['Color'] = color
    return {'type': 'SpriteRenderer', 'settings': settings}


def box(size, trigger=False):
    settings = {'Size': [num(size[0]), num(size[1])]}
    if trigger:
        settings['IsTrigger'] = True
    return {'type': 'BoxCollider2D', 'settings': settings}


def level_document(design, rocks, pockets):
    index, finish, hw = design['index'], design['finish'], design['half_width']
    max_depth = finish + GROUND_BELOW_FINISH
    width = 2 * hw + 2 * SOIL_MARGIN
    tops = [t for t, _ in design['layers']]
    bottoms = tops[1:] + [max_depth + SOIL_MARGIN]

    soil = []
    for i, (top, bottom) in enumerate(zip(tops, bottoms)):
        soil.append({'name': 'Soil%d' % i, 'position': [0, num(-(top + bottom) / 2), num(Z_SOIL)],
                     'scale': [num(width), num(bottom - top), 1],
                     'components': [sprite(SOIL_SPRITES[i], SOIL_MATERIAL)]})
    turf_count = math.ceil(width / TURF_TILE)
    turf_scale = TURF_TILE / (512 / PIXELS_PER_UNIT)
    turf = [{'name': 'Turf%d' % i,
             'position': [num(-turf_count * TURF_TILE / 2 + (i + 0.5) * TURF_TILE), 0.1, Z_LINE],
             'scale': [num(turf_scale), num(turf_scale), 1], 'components': [sprite(TURF_SPRITE)]}
            for i in range(turf_count)]
    line_scale = PIXELS_PER_UNIT / 4

    obstacles = [
        {'name': 'WallLeft', 'layer': OBSTACLE_LAYER, 'position': [num(-hw - WALL_THICKNESS / 2), num(-max_depth / 2), 0],
         'components': [box((WALL_THICKNESS, max_depth + SKY_HEIGHT))]},
        {'name': 'WallRight', 'layer': OBSTACLE_LAYER, 'position': [num(hw + WALL_THICKNESS / 2), num(-max_depth / 2), 0],
         'components': [box((WALL_THICKNESS, max_depth + SKY_HEIGHT))]},
        {'name': 'Ceiling', 'layer': OBSTACLE_LAYER, 'position': [0, num(CEILING_GAP + WALL_THICKNESS / 2), 0],
         'components': [box((2 * hw + 2 * WALL_THICKNESS, WALL_THICKNESS))]},
    ]
    for i, r in enumerate(sorted(rocks, key=lambda r: (r.d, r.x))):
        node = {'template': 'templates/boulder_%d.json' % r.kind, 'name': 'Rock%03d' % i,
                'position': [num(r.x), num(-r.d), Z_ROCKS]}
        if num(r.rot, 1) != 0:
            node['rotation'] = num(r.rot, 1)
        node['scale'] = [num(r.sx), num(r.sy), 1]
        obstacles.append(node)

    pickups = []
    counts = {WATER: 0, POISON: 0, LAKE: 0}
    names = {WATER: 'Water%02d', POISON: 'Poison%02d', LAKE: 'Lake%02d'}
    for p in sorted(pockets, key=lambda p: (p.d, p.x)):
        name = names[p.template] % counts[p.template]
        counts[p.template] += 1
        node = {'template': p.template, 'name': name, 'position': [num(p.x), num(-p.d), Z_PICKUPS]}
        if num(p.s) != 1:
            node['scale'] = [num(p.s), num(p.s), 1]
        pickups.append(node)

    finish_y = -(finish + FINISH_SLACK + FINISH_THICKNESS / 2)
    return {
        'name': 'Level%02d' % index,
        'components': [{'type': 'Level', 'settings': {
            '_leftBound': 'LeftBound', '_rightBound': 'RightBound', '_finishDepth': 'FinishDepth'}}],
        'children': [
            {'name': 'LeftBound', 'position': [num(-hw), 0, 0]},
            {'name': 'RightBound', 'position': [num(hw), 0, 0]},
            {'name': 'FinishDepth', 'position': [0, num(-finish), 0]},
            {'name': 'Ground', 'scale': [1, num(max_depth), 1], 'components': [{'type': 'Ground', 'settings': {
                '_layers': [{'Depth': num(t / max_depth, 5), 'Speed': num(s)} for t, s in design['layers']]}}]},
            {'name': 'Sky', 'position': [0, num((SKY_HEIGHT - SKY_BELOW) / 2), num(Z_SKY)],
             'scale': [num(width), num((SKY_HEIGHT + SKY_BELOW) / 2), 1], 'components': [sprite(SKY_SPRITE)]},
            {'name': 'Soil', 'children': soil},
            {'name': 'Surface', 'children': turf},
            {'name': 'FinishLine', 'tag': 'Finish', 'position': [0, num(finish_y), 0],
             'components': [box((2 * hw, FINISH_THICKNESS), trigger=True)],
             'children': [{'name': 'Stripe', 'position': [0, num(-finish - finish_y), Z_LINE],
                           'scale': [num(2 * hw * line_scale), num(0.16 * line_scale), 1],
                           'components': [sprite(LINE_SPRITE, color='#FFE27AE6')]}]},
            {'name': 'Obstacles', 'tag': 'Obstacles', 'layer': OBSTACLE_LAYER, 'children': obstacles},
            {'name': 'Pickups', 'children': pickups},
        ],
    }


def levels_table():
    """The curve (rows 1-60) and the lap after it (rows 61-2050), where a player who has come through
    the curve plays the later designs with the difficulty shift and the level money held where level
    60 left them: a shift that went on rising would ask for upgrades whose prices, rising with it,
    would outrun a level money that may not grow past the 32-bit count within a few thousand runs."""
    out = []
    for row, index in enumerate(table_rows(), start=1):
        d = LEVELS[index - 1]
        if row > 10 + CURVE_ROWS:
            upgrades, money = 0, 1.0
        elif row > 10:
            upgrades, money = CURVE_UPGRADES, d['money']
        else:
            upgrades, money = WAY_IN_UPGRADES[row - 1], d['money']
        out.append({'level': 'levels/level_%02d.json' % index, 'upgradesPerLevel': upgrades,
                    'moneyPerLevel': money})
    return {'Levels': out}


# ---- output: stable, diff-friendly JSON (short nodes on one line) ----
def dumps(value, indent=0):
    flat = json.dumps(value, ensure_ascii=False, separators=(', ', ': '))
    if len(flat) + indent <= 118 or not isinstance(value, (dict, list)):
        return flat
    pad, inner = ' ' * indent, ' ' * (indent + 2)
    if isinstance(value, list):
        return '[\n' + ',\n'.join(inner + dumps(v, indent + 2) for v in value) + '\n' + pad + ']'
    items = [inner + json.dumps(k) + ': ' + dumps(v, indent + 2) for k, v in value.items()]
    return '{\n' + ',\n'.join(items) + '\n' + pad + '}'


def write(relative, document):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(dumps(document) + '\n')
    os.replace(tmp, path)


def main(argv):
    only_check = '--check' in argv
    LEVELS.extend(curve_design(i) for i in range(11, 11 + CURVE_DESIGNS))
    for i, design in enumerate(LEVELS, start=1):
        design['index'] = i
    previous = 0
    built = []
    for design in LEVELS:
        if design['index'] <= 10 and design['finish'] <= previous:
            raise SystemExit('level %d is not deeper than the one before' % design['index'])
        previous = design['finish']
        rocks, pockets = place(design)
        path = check(design, rocks, pockets)
        waters = sum(1 for p in pockets if p.template in (WATER, LAKE))
        print('level %2d: finish %5.1f, %d layers, %3d rocks, %2d water, %2d poison, shortest way %.0f%s'
              % (design['index'], design['finish'], len(design['layers']), len(rocks), waters,
                 len(pockets) - waters, path, ' (%s)' % design['theme'] if 'theme' in design else ''))
        built.append((design, rocks, pockets))
    if only_check:
        return
    for i in range(len(BOULDERS)):
        write('templates/boulder_%d.json' % i, boulder_template(i))
    for design, rocks, pockets in built:
        write('levels/level_%02d.json' % design['index'], level_document(design, rocks, pockets))
    write('config/levels.json', levels_table())


if __name__ == '__main__':
    main(sys.argv[1:])
