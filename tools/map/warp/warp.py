#!/usr/bin/env python3
"""Authoring tool of the default map: warps real geography onto the 51 x 40 hex grid.

Run by hand when the geography changes; the game's build never runs it. It reads the
coastline and country data of the npm package world-atlas 2.0.2 (land-50m.json and
countries-50m.json, fetched with `npm pack world-atlas@2.0.2`) and its own tables (control
points, 1939 corrections, terrain polygons, river waypoints, gazetteer), and writes the
geographic layers of assets/map/: political.txt, landform.txt, hexsides.txt, control42.txt,
control44.txt, places.txt and desert.txt (flags.txt and fronts.txt are written by hand). With --check it compares instead of writing.

Usage: warp.py --atlas DIR [--map assets/map] [--check]
Standard library only.
"""

import argparse
import hashlib
import heapq
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ATLAS_FILES = {
    "land-50m.json": "619477ff690c086885e45cb91707d783805561bd75ae8e437b7d4694b0204e0f",
    "countries-50m.json": "04342cdc1e3016bcd7db1630de95684d67b79fe3c8c460321e87aef469502394",
}

COLS, ROWS = 51, 40
SQ3 = math.sqrt(3.0)


# ---------------------------------------------------------------- hex grid
def step(col, row, d):
    odd = row % 2 == 1
    if d == 1:
        return (col + 1 if odd else col), row - 1
    if d == 2:
        return col + 1, row
    if d == 3:
        return (col + 1 if odd else col), row + 1
    if d == 4:
        return (col if odd else col - 1), row + 1
    if d == 5:
        return col - 1, row
    if d == 6:
        return (col if odd else col - 1), row - 1
    return col, row


def opposite(d):
    return (d + 2) % 6 + 1


def name(col, row):
    letters = chr(65 + row) if row < 26 else chr(65 + row - 26) * 2
    return "%s%d" % (letters, col - row // 2 + 16)


def centre(col, row):
    return col + 0.5 * (row % 2), row * SQ3 / 2.0


def in_grid(col, row):
    return 0 <= col < COLS and 0 <= row < ROWS and not (row % 2 == 1 and col == 50)


def in_region(col, row):
    """The playable region of the map."""
    if not in_grid(col, row):
        return False
    c, r = col, row
    if r in (0, 2):
        return c >= 8
    if r in (1, 3):
        return c >= 7
    if r <= 10:
        return c >= 4
    if r <= 16:
        return True
    if r <= 18:
        return c not in (15, 16)
    if r <= 27:
        return True
    if r == 28:
        return c <= 45
    if r == 29:
        return c <= 44
    if r == 30:
        return c <= 45 and not 6 <= c <= 11
    if r == 31:
        return c <= 44 and not 5 <= c <= 11
    if r == 32:
        return 12 <= c <= 45
    return 12 <= c <= 40


# ---------------------------------------------------------------- sources
def read_grid(path):
    rows = {}
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].rstrip()
            if not line.strip():
                continue
            toks = line.split()
            r = int(toks[0][1:])
            rows[r] = toks[1:]
    return [rows[r] for r in range(ROWS)]


def read_table(path):
    out = []
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                out.append([t.strip() for t in line.split("|")])
    return out


def read_nations(path):
    nations = {}
    for f in read_table(path):
        nations[int(f[0])] = {"code": f[1], "front": f[3], "band": f[4] == "band",
                              "holder": f[5]}
    return nations


# ---------------------------------------------------------------- projection and warp
def project(lat, lon):
    return (lon - 20.0) * math.cos(math.radians(lat)), lat - 45.0


def unproject(x, y):
    lat = y + 45.0
    return lat, x / math.cos(math.radians(lat)) + 20.0


def tps_u(r2):
    return 0.0 if r2 <= 0.0 else 0.5 * r2 * math.log(r2)  # r^2 ln r


def solve(a, b):
    n = len(a)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(m[i][c]))
        m[c], m[p] = m[p], m[c]
        piv = m[c][c]
        for i in range(c + 1, n):
            f = m[i][c] / piv
            if f:
                mi, mc = m[i], m[c]
                for j in range(c, n + 1):
                    mi[j] -= f * mc[j]
    x = [0.0] * n
    for i in range(n - 1, -1, -1):
        s = m[i][n] - sum(m[i][j] * x[j] for j in range(i + 1, n))
        x[i] = s / m[i][i]
    return x


class Spline:
    """Thin-plate spline from source points to target points, exact at every point."""

    def __init__(self, src, dst):
        n = len(src)
        a = [[0.0] * (n + 3) for _ in range(n + 3)]
        for i in range(n):
            for j in range(n):
                dx, dy = src[i][0] - src[j][0], src[i][1] - src[j][1]
                a[i][j] = tps_u(dx * dx + dy * dy)
            a[i][n], a[i][n + 1], a[i][n + 2] = 1.0, src[i][0], src[i][1]
            a[n][i], a[n + 1][i], a[n + 2][i] = 1.0, src[i][0], src[i][1]
        self.src = src
        self.wx = solve(a, [p[0] for p in dst] + [0.0, 0.0, 0.0])
        self.wy = solve(a, [p[1] for p in dst] + [0.0, 0.0, 0.0])

    def __call__(self, x, y):
        n = len(self.src)
        fx = self.wx[n] + self.wx[n + 1] * x + self.wx[n + 2] * y
        fy = self.wy[n] + self.wy[n + 1] * x + self.wy[n + 2] * y
        for i, (px, py) in enumerate(self.src):
            u = tps_u((x - px) ** 2 + (y - py) ** 2)
            fx += self.wx[i] * u
            fy += self.wy[i] * u
        return fx, fy


# ---------------------------------------------------------------- land polygons
def check_atlas(atlas_dir):
    for fname, digest in ATLAS_FILES.items():
        with open(os.path.join(atlas_dir, fname), "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != digest:
                sys.exit("warp: %s is not the expected file of world-atlas 2.0.2" % fname)


def load_topo(atlas_dir, fname, obj):
    """Polygons of one TopoJSON object near the map: (bbox..., rings, name)."""
    with open(os.path.join(atlas_dir, fname)) as f:
        topo = json.load(f)
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))  # lon, lat
        arcs.append(pts)

    def ring(indices):
        pts = []
        for i in indices:
            a = arcs[i] if i >= 0 else list(reversed(arcs[~i]))
            pts.extend(a if not pts else a[1:])
        return pts

    polys = []
    for geom in topo["objects"][obj]["geometries"]:
        if geom["type"] not in ("Polygon", "MultiPolygon"):
            continue
        shapes = geom["arcs"] if geom["type"] == "MultiPolygon" else [geom["arcs"]]
        pname = geom.get("properties", {}).get("name", "")
        for shape in shapes:
            rings = [ring(r) for r in shape]
            xs = [p[0] for p in rings[0]]
            ys = [p[1] for p in rings[0]]
            if max(xs) < -25 or min(xs) > 65 or max(ys) < 20 or min(ys) > 75:
                continue
            polys.append((min(xs), max(xs), min(ys), max(ys), rings, pname))
    return polys


def load_land(atlas_dir):
    check_atlas(atlas_dir)
    return load_topo(atlas_dir, "land-50m.json", "land")


def in_ring(lon, lat, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > lat) != (yj > lat) and lon < (xj - xi) * (lat - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def on_land(polys, lat, lon):
    return polygon_at(polys, lat, lon) is not None


def polygon_at(polys, lat, lon):
    for x0, x1, y0, y1, rings, pname in polys:
        if x0 <= lon <= x1 and y0 <= lat <= y1 and in_ring(lon, lat, rings[0]):
            if not any(in_ring(lon, lat, h) for h in rings[1:]):
                return pname
    return None


# ---------------------------------------------------------------- the map's own facts
def hexes(text):
    out = []
    for tok in text.split():
        a, b = tok.split(",")
        out.append((int(a), int(b)))
    return out


# Hexsides between two land hexes whose kind is fixed whatever the sampling says
# (printed names; water letter or '' for the nearest water).
FORCED_LAND = """D41|D42 J36|I37 L21|L22 L24|L25 N20|M21 T37|T38 U18|U19 U21|U22 U22|V22
U25|U26 U38|V38 V20|U21 V24|W24 V24|U25 V35|W35 W34|W35 Y19|Y20 Z8|AA7 Z11|AA10 Z18|Y19
Z18|AA18 Z19|AA19 BB23|AA24 DD21|EE21 DD27|DD28 EE20|EE21 FF35|GG34 GG26|GG27 JJ34|KK33
KK18|KK19 KK19|LL19 LL18|KK19 LL31|MM30"""
FORCED_WATER = """X20|Y20 L23|M23"""
CROSSINGS = """U40|U41 Z33|Z34 X20|Y19 I32|I33 I31|I32 I30|I31 AA31|BB31 DD21|DD22"""
CANALS = """LL31|MM30"""
# The narrows of the map: straits narrower than a hex stay open to fleets and closed to
# ground units (col,row pairs).
NARROWS = [
    ((22, 26), (23, 26), "M"), ((20, 29), (20, 30), "M"), ((15, 23), (16, 24), "M"),
    ((12, 11), (13, 11), "A"), ((12, 11), (13, 10), "A"), ((13, 10), (13, 11), "A"),
    ((13, 11), (14, 10), "A"), ((14, 10), (14, 11), "A"), ((14, 10), (15, 10), "A"),
    ((12, 11), (13, 12), "A"), ((11, 11), (11, 12), "A"), ((10, 11), (11, 12), "A"),
    ((20, 8), (20, 9), "B"), ((20, 9), (21, 8), "B"), ((18, 9), (19, 8), "B"),
    ((18, 7), (19, 8), "A"), ((13, 1), (13, 2), "A"), ((10, 7), (11, 7), "A"),
    ((10, 7), (11, 8), "A"), ((11, 7), (11, 8), "A"), ((26, 7), (27, 6), "B"),
    ((31, 19), (32, 20), "K"), ((16, 21), (16, 22), "M"), ((16, 22), (17, 22), "M"),
    ((27, 25), (28, 26), "M"), ((25, 27), (26, 26), "M"), ((34, 30), (34, 31), "M"),
    ((29, 31), (30, 30), "M"), ((3, 27), (4, 26), "M"),
]
# Water letters of the crossings that the nearest-sea rule would get wrong.
CROSSING_WATER = {((20, 8), (21, 8)): "B", ((19, 8), (20, 8)): "B", ((18, 8), (19, 8)): "A",
                  ((29, 25), (30, 25)): "K", ((28, 26), (28, 27)): "M",
                  ((34, 20), (35, 20)): "K", ((19, 29), (20, 29)): "M",
                  ((15, 23), (15, 24)): "M", ((33, 37), (33, 38)): "M"}
# Land hexes whose ocean hexsides face two waters: direction lists of the second set.
SECOND = {(18, 9): [1, 2], (21, 7): [3], (4, 25): [5], (3, 27): [2], (28, 25): [3],
          (33, 20): [1]}

FIXED_LANDFORM = {(29, 3): "f", (32, 21): "f", (15, 15): "f", (16, 15): "f", (16, 16): "f",
                  (19, 32): "F", (4, 26): "F", (29, 39): "q",
                  (17, 12): "c", (16, 13): "c", (17, 14): "c", (17, 15): "c", (16, 14): "c",
                  (12, 17): "c"}
# Coastal hexes that must be Beach: the invasion targets of the computer and Marseilles.
BEACH = hexes("18,10 13,11 13,12 11,13 11,12 10,13 9,13 9,17 3,19 18,2 13,1 13,9 12,11 "
              "11,11 10,11 13,21")

SPECIAL_BLOCK = [(c, r) for c in (13, 14) for r in range(18, 22)] + \
                [(c, r) for c in (11, 12) for r in range(17, 21)] + [(10, 19)]
CORSICA = [(16, 22), (15, 23)]
SICILY = hexes("17,29 18,29 19,29 18,30 19,30 20,30")
SARDINIA = hexes("15,24 16,24 14,25 15,25 15,26 16,26")
CRIMEA = hexes("32,20 33,20 34,20 32,21")
RHODES = (29, 31)
NILE = hexes("31,37 32,38 33,37 33,38")


def parse_pair(text):
    a, b = text.split("|")
    return from_name(a), from_name(b)


def from_name(text):
    i = 0
    while i < len(text) and text[i].isalpha():
        i += 1
    letters, number = text[:i], int(text[i:])
    row = ord(letters[0]) - 65 + (26 if len(letters) == 2 else 0)
    return number + row // 2 - 16, row


def direction(a, b):
    for d in range(1, 7):
        if step(a[0], a[1], d) == b:
            return d
    raise SystemExit("warp: %s and %s are not neighbours" % (name(*a), name(*b)))


def key(a, b):
    return (a, b) if a <= b else (b, a)


# ---------------------------------------------------------------- the tool
class Map:
    def __init__(self, mapdir, atlas):
        self.mapdir = mapdir
        self.pol = read_grid(os.path.join(mapdir, "political.txt"))
        self.nations = read_nations(os.path.join(mapdir, "..", "nations", "nations.txt"))
        self.code_to_n = {v["code"]: k for k, v in self.nations.items() if v["code"] != "-"}
        pts = [(r[2], r[3], r[4]) for r in read_table(os.path.join(HERE, "control_points.txt"))]
        geo = [project(float(a), float(b)) for a, b, _ in pts]
        grid = [centre(*hexes(h)[0]) for _, _, h in pts]
        self.to_grid = Spline(geo, grid)
        self.to_geo = Spline(grid, geo)
        self.land_polys = load_land(atlas) if atlas else None

    def tok(self, c, r):
        if not in_grid(c, r):
            return "--"
        return self.pol[r][c]

    def is_land(self, c, r):
        t = self.tok(c, r)
        return t[0] not in "~-"

    def is_sea(self, c, r):
        return self.tok(c, r)[0] == "~"

    def owner(self, c, r):
        return self.code_to_n[self.tok(c, r).upper()]

    def flagged(self, c, r):
        return self.is_land(c, r) and self.tok(c, r).islower()

    def geo(self, x, y):
        return unproject(*self.to_geo(x, y))

    def land_hexes(self):
        return [(c, r) for r in range(ROWS) for c in range(COLS) if self.is_land(c, r)]

    # ---- hexsides
    def build_hexsides(self):
        kinds = {}  # pair -> (kind, letter)
        for c, r in self.land_hexes():
            for d in (1, 2, 3):
                b = step(c, r, d)
                if not self.is_land(*b):
                    continue
                kinds[key((c, r), b)] = ("land", "")
        if self.land_polys:
            for (a, b) in list(kinds):
                (x0, y0), (x1, y1) = centre(*a), centre(*b)
                n = 0
                for i in range(1, 10):
                    t = i / 10.0
                    lat, lon = self.geo(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
                    n += on_land(self.land_polys, lat, lon)
                if n < 5:
                    kinds[(a, b)] = ("water", "")
        for text in FORCED_LAND.split():
            kinds[key(*parse_pair(text))] = ("land", "")
        for text in FORCED_WATER.split():
            kinds[key(*parse_pair(text))] = ("water", "")
        for a, b, w in NARROWS:
            if key(a, b) in kinds:
                kinds[key(a, b)] = ("water", w)
        for text in CROSSINGS.split():
            kinds[key(*parse_pair(text))] = ("crossing", "")
        for text in CANALS.split():
            kinds[key(*parse_pair(text))] = ("canal", "")
        for pair, (kind, w) in list(kinds.items()):
            if kind == "land":
                continue
            w = CROSSING_WATER.get(pair, w) or self.nearest_water(*pair)
            if w == "C":  # no fleet uses the Caspian: its shores stay land
                kinds[pair] = ("land", "")
            else:
                kinds[pair] = (kind, w)
        self.kinds = kinds

    def nearest_water(self, a, b):
        (x0, y0), (x1, y1) = centre(*a), centre(*b)
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        best = None
        for r in range(max(0, a[1] - 4), min(ROWS, a[1] + 5)):
            for c in range(max(0, a[0] - 4), min(COLS, a[0] + 5)):
                if self.is_sea(c, r):
                    x, y = centre(c, r)
                    dist = (x - mx) ** 2 + (y - my) ** 2
                    if best is None or dist < best[0] - 1e-9:
                        best = (dist, self.tok(c, r)[1])
        return best[1]

    def side_kind(self, a, d):
        b = step(a[0], a[1], d)
        if self.is_land(*b):
            return self.kinds[key(a, b)]
        if self.is_sea(*b) and self.tok(*b) != "~C":
            return ("sea", self.tok(*b)[1])
        return (None, "")

    # ---- landforms
    def in_polygon(self, c, r, verts):
        lat, lon = self.geo(*centre(c, r))
        return in_ring(lon, lat, [(v[1], v[0]) for v in verts])

    def build_landforms(self):
        polys = []
        for f in read_table(os.path.join(HERE, "terrain.txt")):
            verts = [tuple(float(t) for t in p.split(",")) for p in f[2].split()]
            polys.append(("m" if f[0] == "Mountain" else "s", verts))
        forms = {}
        for c, r in self.land_hexes():
            sides = [self.side_kind((c, r), d) for d in range(1, 7)]
            joined = any(k in ("land", "crossing", "canal") for k, _ in sides)
            coast = any(k in ("sea", "water", "crossing", "canal") and w in "AMS"
                        for k, w in sides)
            form = FIXED_LANDFORM.get((c, r))
            if form is None and not joined:
                form = "i"
            if form is None:
                for lf in ("m", "s"):
                    if any(p[0] == lf and self.in_polygon(c, r, p[1]) for p in polys):
                        form = lf
                        break
            if (c, r) in BEACH and coast:
                form = "b"
            if form is None:
                form = "b" if coast else "c"
            forms[(c, r)] = form
        self.forms = forms

    # ---- rivers
    def build_rivers(self):
        graph = {}
        R = 1.0 / SQ3
        ang = {1: (-90, -30), 2: (-30, 30), 3: (30, 90), 4: (90, 150), 5: (150, 210),
               6: (210, 270)}

        def corner(c, r, deg):
            x, y = centre(c, r)
            return (round((x + R * math.cos(math.radians(deg))) * 100),
                    round((y + R * math.sin(math.radians(deg))) * 100))

        for (a, b), (kind, _) in self.kinds.items():
            if kind != "land":
                continue
            d = direction(a, b)
            p, q = corner(a[0], a[1], ang[d][0]), corner(a[0], a[1], ang[d][1])
            graph.setdefault(p, []).append((q, (a, b)))
            graph.setdefault(q, []).append((p, (a, b)))
        corners = list(graph)

        def snap(x, y):
            return min(corners, key=lambda k: (k[0] / 100 - x) ** 2 + (k[1] / 100 - y) ** 2)

        def seg_dist(px, py, ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
            return math.hypot(px - ax - t * dx, py - ay - t * dy)

        rivers = []
        for f in read_table(os.path.join(HERE, "rivers.txt")):
            pts = [self.to_grid(*project(*(float(t) for t in p.split(","))))
                   for p in f[1].split()]
            sides = []
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                s, t = snap(ax, ay), snap(bx, by)
                if s == t:
                    continue
                dist = {s: 0.0}
                prev = {}
                heap = [(0.0, s)]
                while heap:
                    dd, u = heapq.heappop(heap)
                    if u == t:
                        break
                    if dd > dist[u]:
                        continue
                    for v, pair in graph[u]:
                        mx, my = (u[0] + v[0]) / 200, (u[1] + v[1]) / 200
                        nd = dd + 1.0 + 1e-3 * seg_dist(mx, my, ax, ay, bx, by)
                        if nd < dist.get(v, 1e18):
                            dist[v] = nd
                            prev[v] = (u, pair)
                            heapq.heappush(heap, (nd, v))
                if t not in prev:
                    print("warp: river %s: no land path near %.1f,%.1f" % (f[0], bx, by),
                          file=sys.stderr)
                    continue
                path = []
                u = t
                while u != s:
                    u, pair = prev[u]
                    path.append(pair)
                for pair in reversed(path):
                    if pair not in sides:
                        sides.append(pair)
            rivers.append((f[0], sides))
        self.rivers = rivers

    # ---- scenario controllers
    def controllers_1939(self):
        out = {}
        for c, r in self.land_hexes():
            o = self.owner(c, r)
            holder = self.nations[o]["holder"]
            out[(c, r)] = self.code_to_n[holder] if holder != "-" else o
        return out

    def scenario_controllers(self, year):
        ctl = self.controllers_1939()
        for h in ctl:
            if self.flagged(*h) and 10 <= h[0] <= 40:
                ctl[h] = 5
        if year == 42:
            cut = [31, 30, 30, 30, 30, 30, 31, 32, 32, 32, 33, 33, 34, 34, 35, 35, 35, 35, 35,
                   34, 34]
        else:
            cut = [30, 29, 29, 28, 28, 28, 29, 29, 29, 29, 30, 29, 29, 29, 30, 30, 31, 31, 32,
                   31, 34, 33]
        for (c, r), n in ctl.items():
            if self.owner(c, r) == 4 and r < len(cut):
                ctl[(c, r)] = 5 if c <= cut[r] else 4
        for h in ctl:
            o = self.owner(*h)
            x = h[0] + 0.5 * (h[1] % 2)
            german = o in (7, 9, 11, 13, 14, 20, 21) or (o == 15 and not self.flagged(*h))
            if year == 42:
                german = german or (o == 1 and h not in SPECIAL_BLOCK and h not in CORSICA) \
                    or h in CRIMEA[:3]
            else:
                german = german or o in (1, 35) or h in CRIMEA or o == 6
            if german:
                ctl[h] = 5
            if year == 42:
                if h in ((29, 3), (32, 21)):
                    ctl[h] = 4
                if (o == 20 and h[1] >= 21 and x <= 22.5 and h != (21, 22)) or \
                        h in ((24, 27), (25, 27), (25, 29), (25, 30)):
                    ctl[h] = 6
                if o == 33 or (o == 29 and h[0] >= 25):
                    ctl[h] = 2
                if h in SPECIAL_BLOCK or h in CORSICA or o in (28, 37, 38):
                    ctl[h] = 40
            else:
                if h in CORSICA or o in (28, 29, 33, 37, 38) or h in SICILY or \
                        h in SARDINIA or (o == 6 and h[1] >= 25 and h != RHODES):
                    ctl[h] = 2
        return ctl

    # ---- output
    def grid_text(self, header, cell):
        lines = [header]
        lines.append("#    " + " ".join("%02d" % c for c in range(COLS)))
        for r in range(ROWS):
            n = COLS - (r % 2)
            lines.append("r%02d %s%s" % (r, " " if r % 2 else "",
                                         " ".join(cell(c, r) for c in range(n))))
        return "\n".join(lines) + "\n"

    def outputs(self):
        out = {"political.txt": self.grid_text(POLITICAL_HEADER, lambda c, r: self.tok(c, r))}
        lf = self.grid_text(
            "# Landform of every position: '-' outside the valid region, '~' sea, 'c' Clear,\n"
            "# 'm' Mountain, 'i' Island, 'b' Beach, 's' Swamp, 'f' Fortress, 'F' Island Fort,\n"
            "# 'q' Quattera. Written by tools/map/warp/warp.py; same grid as political.txt.",
            lambda c, r: ("~" if self.is_sea(c, r) else
                          self.forms[(c, r)] if self.is_land(c, r) else "-"))
        out["landform.txt"] = lf
        lines = ["# Hexsides between two land hexes that are not plain land hexsides, the",
                 "# second ocean sets and the rivers. Written by tools/map/warp/warp.py.",
                 "#   water A B w      a channel: fleets pass, ground units do not",
                 "#   crossing A B w   a strait that ground units cross and fleets pass",
                 "#   canal A B w      land and ocean hexside at once",
                 "#   second H d...    directions of land hex H that form its second ocean set",
                 "#   river NAME A|B...  the river's hexsides from its source down",
                 "# w is the water of the strait: A Atlantic, B Baltic, M Mediterranean,",
                 "# K Black Sea, S Gulf of Suez.", ""]
        order = sorted(self.kinds, key=lambda p: (p[0][1], p[0][0], p[1][1], p[1][0]))
        for kind in ("water", "crossing", "canal"):
            for p in order:
                k, w = self.kinds[p]
                if k == kind:
                    lines.append("%s %s %s %s" % (kind, name(*p[0]), name(*p[1]), w))
            lines.append("")
        for h in sorted(SECOND, key=lambda h: (h[1], h[0])):
            lines.append("second %s %s" % (name(*h), " ".join(str(d) for d in SECOND[h])))
        lines.append("")
        for rname, sides in self.rivers:
            lines.append("river %s %s" % (rname.replace(" ", "_"), " ".join(
                "%s|%s" % (name(*a), name(*b)) for a, b in sides)))
        out["hexsides.txt"] = "\n".join(lines) + "\n"
        codes = {n: v["code"] for n, v in self.nations.items()}
        codes[40] = "VF"
        for year in (42, 44):
            ctl = self.scenario_controllers(year)
            out["control%d.txt" % year] = self.grid_text(
                "# Intended controller of every land hex at the start of the 19%d scenario,\n"
                "# after the loader's own changes (region-flag hexes show DE). '~~' sea, '--'\n"
                "# outside. Written by tools/map/warp/warp.py." % year,
                lambda c, r: (codes[ctl[(c, r)]] if (c, r) in ctl else
                              "~~" if self.is_sea(c, r) else "--"))
        out["places.txt"] = self.places_text()
        out["desert.txt"] = self.desert_text()
        return out

    def places_text(self):
        cands = [(hexes(f[4])[0], f[1]) for f in read_table(os.path.join(HERE, "control_points.txt"))]
        cands += [(hexes(f[0])[0], f[1]) for f in read_table(os.path.join(HERE, "places_extra.txt"))]
        # The map pictures print the names of the hexes that carry a place symbol (flags.txt).
        symbols = set()
        with open(os.path.join(self.mapdir, "flags.txt")) as f:
            for line in f:
                toks = line.split("#")[0].split()
                if toks and set(toks[1:]) & {"capital", "city", "port"}:
                    symbols.add(from_name(toks[0]))
        # A name stands on one hex only (the pictures print it once): on a hex with a symbol
        # where one of its hexes has one, else on the first.
        named = {}
        for with_symbol in (True, False):
            for h, n in cands:
                if self.is_land(*h) and (h in symbols or not with_symbol) and h not in named \
                        and n not in named.values():
                    named[h] = n
        lines = ["# Place names of land hexes, for the map pictures: hex name.",
                 "# Written by tools/map/warp/warp.py from its gazetteer."]
        for h in sorted(named, key=lambda h: (h[1], h[0])):
            lines.append("%s %s" % (name(*h), named[h]))
        return "\n".join(lines) + "\n"

    def desert_text(self):
        lines = ["# Desert land hexes, for the map pictures. Written by tools/map/warp/warp.py."]
        row = []
        for c, r in sorted(self.land_hexes(), key=lambda h: (h[1], h[0])):
            o = self.owner(c, r)
            lat, _ = self.geo(*centre(c, r))
            if (o in (27, 29, 30, 32, 34) or (o in (28, 31, 33, 37, 38) and lat < 34.0)) \
                    and (c, r) not in NILE:
                row.append(name(c, r))
                if len(row) == 12:
                    lines.append(" ".join(row))
                    row = []
        if row:
            lines.append(" ".join(row))
        return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- owners from the borders
# Hexes that must be sea whatever the coastline says (col,row).
FORCED_SEA = (hexes("3,11 6,15 0,29 0,30 0,31 4,15 17,9 19,9 25,4 26,4 27,4 28,4 28,3 33,39 29,26")
              + [(0, r) for r in range(11, 32)] + [(4, r) for r in range(4, 10)]
              + [(c, 11) for c in range(4)])
# Explicit hex corrections after the polygons: hex -> owner code ('~' a sea hex).
HEX_CORRECTIONS = {}
for _text, _code in [
        ("4,26", "GB"), ("13,11 14,12", "FR"), ("17,18", "DE"), ("23,17", "HU"), ("16,22 15,23", "FR"),
        ("15,24 16,24 14,25 15,25 15,26 16,26", "IT"),
        ("17,29 18,29 19,29 18,30 19,30 20,30 20,29 16,21", "IT"), ("26,32 27,32 28,32", "GR"),
        ("29,31", "IT"), ("34,32 34,31 33,33", "GB"), ("30,22", "RO"), ("35,35", "PA"), ("38,36", "SA"),
        ("32,20 34,20", "SU"), ("28,0 29,0 30,0 28,1 29,1 28,2 29,2", "FI"), ("28,5 29,8", "SU"),
        ("39,23 39,24 40,24 40,25 41,26 41,25", "SU"), ("2,21", "PT"), ("11,20", "FR"), ("21,36", "LY"),
        ("47,23", "SU"), ("29,26", "~"),
        # Luxembourg stands on its capital hex; Galilee is Palestinian, the Yarmouk valley and
        # the eastern desert to the Iraqi border Transjordanian.
        ("16,14", "LU"), ("36,34", "PA"), ("36,35", "TJ"), ("39,34", "TJ"),
        # The Balearic Islands, one island hex off Valencia (the coastline data leave them at sea).
        ("11,23", "ES")]:
    for _h in hexes(_text):
        HEX_CORRECTIONS[_h] = _code
# The 1939 Soviet border: Polish and Baltic hexes of rows 9..16 from this col eastward are Soviet.
SOVIET_BORDER = {9: 29, 10: 29, 11: 28, 12: 28, 13: 28, 14: 28, 15: 28, 16: 29}
REGION_EXTRA = hexes("27,17 28,17 29,18 29,19")


def sea_water(lat, lon, h):
    """Water of a sea hex from the position of its centre."""
    if h == (33, 39):
        return "S"
    if lon > 46 and 36 < lat < 47.6:
        return "C"
    if 40.3 < lat < 47.6 and 27.6 < lon < 42.5:
        return "K"
    if 55.95 < lat < 59.6 and 9.7 < lon < 12.9:
        return "A"
    if lat > 53.2 and lon > 9.7:
        return "B"
    if (lat < 46.5 and -5.6 < lon < 37.5 and not (lon < 0.6 and lat > 41.9)) or (lat < 36.2 and lon > -5.6):
        return "M"
    return "A"


def political_grid(m, atlas):
    """Owners, region flag and waters by the method: sampling, votes, corrections."""
    countries = load_topo(atlas, "countries-50m.json", "countries")
    to_code = {}
    codes = {n: v["code"] for n, v in m.nations.items()}
    for f in read_table(os.path.join(HERE, "countries.txt")):
        for cname in f[1].split(","):
            to_code[cname.strip()] = "--" if f[0] == "0" else codes[int(f[0])]
    corrections = []
    for f in read_table(os.path.join(HERE, "corrections.txt")):
        corrections.append((f[0], [(float(v.split(",")[1]), float(v.split(",")[0])) for v in f[2].split()]))
    forced_land = set(hexes(" ".join(f[0] for f in read_table(os.path.join(HERE, "setup_hexes.txt")))))
    forced_land.add((20, 20))
    grid = {}
    for r in range(ROWS):
        for c in range(COLS):
            if not in_region(c, r):
                continue
            x, y = centre(c, r)
            points = [(x, y)] + [(x + 0.33 * math.cos(math.radians(a)), y + 0.33 * math.sin(math.radians(a)))
                                 for a in range(30, 360, 60)]
            n = 0
            votes = {}
            for px, py in points:
                lat, lon = m.geo(px, py)
                if on_land(m.land_polys, lat, lon):
                    n += 1
                    cname = polygon_at(countries, lat, lon)
                    if cname in to_code:
                        votes[to_code[cname]] = votes.get(to_code[cname], 0) + 1
            land = (n >= 4 or (c, r) in forced_land) and (c, r) not in FORCED_SEA
            lat, lon = m.geo(x, y)
            if not land:
                grid[(c, r)] = "~" + sea_water(lat, lon, (c, r))
                continue
            owner = None
            for code, ring in corrections:
                if in_ring(lon, lat, ring):
                    owner = code
                    break
            if owner is None and votes:
                owner = max(sorted(votes), key=lambda k: votes[k])
            grid[(c, r)] = owner or "??"
    for h, code in HEX_CORRECTIONS.items():
        if code == "~":
            lat, lon = m.geo(*centre(*h))
            grid[h] = "~" + sea_water(lat, lon, h)
        else:
            grid[h] = code
    for (c, r), code in list(grid.items()):
        if code in ("PL", "BA") and r in SOVIET_BORDER and c >= SOVIET_BORDER[r]:
            grid[(c, r)] = "SU"
    for (c, r), code in list(grid.items()):
        x = c + 0.5 * (r % 2)
        if code == "BA" or (code == "PL" and x >= 26.5) or ((c, r) in REGION_EXTRA and code == "RO"):
            grid[(c, r)] = code.lower()
    return grid


POLITICAL_HEADER = """# Owners, region flag and waters of every position of the 51 x 40 map, 1939.
# One line per row (rNN), one token per col (51 on even rows; odd rows have 50 and are
# indented by one space so the grid looks like the map). Tokens: '--' outside the valid
# region; '~A' Atlantic, '~B' Baltic, '~M' Mediterranean, '~K' Black Sea, '~S' Gulf of
# Suez, '~C' Caspian for a sea hex; the nation code (assets/nations/nations.txt) for a
# land hex, in lower case when the hex carries the region flag.
# Written by tools/map/warp/warp.py from the coastline and border data and its corrections."""


def take_political(m, atlas):
    """Replaces the map's owner layer by the one the border data and corrections give."""
    grid = political_grid(m, atlas)
    unowned = [name(*h) for h, t in grid.items() if t == "??"]
    if unowned:
        sys.exit("warp: land hexes without an owner (add a correction): " + " ".join(sorted(unowned)))
    m.pol = [[grid.get((c, r), "--") for c in range(COLS - (r % 2))] for r in range(ROWS)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--atlas", help="folder holding land-50m.json of world-atlas 2.0.2")
    ap.add_argument("--map", default=os.path.join(HERE, "..", "..", "..", "assets", "map"))
    ap.add_argument("--check", action="store_true", help="compare with the committed files")
    args = ap.parse_args()
    if not args.atlas:
        sys.exit("warp: --atlas is required (npm pack world-atlas@2.0.2, then unpack)")
    m = Map(args.map, args.atlas)
    take_political(m, args.atlas)
    m.build_hexsides()
    m.build_landforms()
    m.build_rivers()
    differ = 0
    for fname, text in m.outputs().items():
        path = os.path.join(args.map, fname)
        if args.check:
            old = open(path).read() if os.path.exists(path) else ""
            if old != text:
                print("warp: %s differs" % fname)
                differ = 1
        else:
            with open(path, "w") as f:
                f.write(text)
    sys.exit(differ)


if __name__ == "__main__":
    main()
