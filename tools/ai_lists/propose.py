#!/usr/bin/env python3
"""Proposes first hex lists of the computer opponent from the built map, run by hand.

    python3 tools/ai_lists/propose.py --data build/default/bin/data --assets assets --out DIR

It reads "binmap.bin" and the map sources (the 1942 and 1944 controllers, the place names)
and writes one source file per area and one of the sea fronts, in the form of assets/ai/.
The lists it proposes are a start: the committed files in assets/ai/ are the data, edited
by hand from there. The game's build never runs this tool.
"""
import argparse
import os
import struct

COLS, ROWS = 51, 40
CLEAR, MOUNTAIN, ISLAND, BEACH, SWAMP, FORTRESS, ISLAND_FORT, QUATTERA, OCEAN = range(1, 10)

KEY_HEX = {3: (36, 15), 23: (34, 32), 25: (4, 26), 26: (44, 28), 27: (38, 36), 28: (15, 29),
           29: (18, 34), 30: (33, 38), 31: (36, 36), 32: (37, 36), 33: (36, 33), 34: (41, 30),
           35: (23, 26), 36: (19, 32), 37: (10, 28), 38: (1, 29), 39: (26, 15), 41: (29, 3),
           42: (34, 7)}
CAPITAL = {1: (13, 14), 2: (12, 10), 4: (34, 7), 5: (20, 11), 6: (18, 24), 7: (15, 12),
           8: (26, 24), 9: (20, 8), 10: (26, 3), 11: (26, 29), 12: (23, 18), 13: (15, 10),
           14: (20, 2), 15: (25, 12), 16: (28, 22), 17: (6, 21), 18: (24, 4), 19: (33, 26),
           20: (23, 21), 21: (16, 14), 22: (9, 7), 24: (2, 21), 40: (12, 17)}
AXIS = {5, 6, 8, 10, 12, 16, 40}
ALLIED = {1, 2, 3, 4, 41}


def key_hex(area):
    return KEY_HEX.get(area) or CAPITAL[area]


def step(c, r, d):
    odd = r & 1
    if d == 1:
        return (c + 1 if odd else c, r - 1)
    if d == 2:
        return (c + 1, r)
    if d == 3:
        return (c + 1 if odd else c, r + 1)
    if d == 4:
        return (c if odd else c - 1, r + 1)
    if d == 5:
        return (c - 1, r)
    return (c if odd else c - 1, r - 1)


def cube(c, r):
    x = c - (r - (r & 1)) // 2
    return x, r, -x - r


def distance(a, b):
    ax, ay, az = cube(*a)
    bx, by, bz = cube(*b)
    return max(abs(ax - bx), abs(ay - by), abs(az - bz))


def name(c, r):
    letters = chr(65 + r) if r < 26 else chr(65 + r - 26) * 2
    return f"{letters}{c - r // 2 + 16}"


class Map:
    def __init__(self, data, assets):
        raw = open(os.path.join(data, "binmap.bin"), "rb").read()
        self.control = {}
        self.terrain = {}
        for c in range(COLS):
            for r in range(ROWS):
                at = c * 880 + r * 22
                self.control[(c, r)] = struct.unpack_from("<I", raw, at + 10)[0]
                self.terrain[(c, r)] = struct.unpack_from("<I", raw, at + 14)[0]
        codes = {}
        for line in open(os.path.join(assets, "nations", "nations.txt")):
            line = line.split("#")[0].strip()
            if not line:
                continue
            f = [x.strip() for x in line.split("|")]
            if f[1] != "-":
                codes[f[1]] = int(f[0])
        self.ctl = {}
        for year, file in ((1942, "control42.txt"), (1944, "control44.txt")):
            grid = {}
            for line in open(os.path.join(assets, "map", file)):
                if not line.startswith("r"):
                    continue
                row = int(line[1:3])
                for col, tok in enumerate(line[3:].split()):
                    if tok in codes:
                        grid[(col, row)] = codes[tok]
            self.ctl[year] = grid
        self.places = {}
        for line in open(os.path.join(assets, "map", "places.txt")):
            if line.startswith("#") or " " not in line:
                continue
            n, place = line.strip().split(" ", 1)
            self.places[n] = place

    def form(self, h):
        return self.terrain[h] >> 28 if h in self.terrain else 0

    def land(self, h):
        return h in self.terrain and 1 <= self.form(h) <= 8 and h[0] >= 1 and not (h[1] & 1 and h[0] == 50)

    def owner(self, h):
        return self.control[h] & 63

    def region(self, h):
        return (self.control[h] >> 12) & 1

    def water(self, h):
        return self.control[h] >> 28

    def flag(self, h, bit):
        return (self.terrain[h] >> bit) & 1

    def neighbours(self, h):
        """Neighbours across a land hexside or a crossing."""
        t = self.terrain[h]
        out = []
        for d in range(1, 7):
            if (t >> (d - 1)) & 1 or (t >> (d + 5)) & 1:
                n = step(h[0], h[1], d)
                if self.land(n):
                    out.append(n)
        return out

    def crossing(self, h):
        return (self.terrain[h] >> 6) & 63

    def label(self, h):
        n = name(*h)
        return f"{n:<6}# {self.places[n]}" if n in self.places else n


def side(n):
    return 2 if n in AXIS else 1 if n in ALLIED else 0


# Hexes the rules name for an area, which its minimum-defence list holds: the British
# replacement hexes and the weakest-target beaches.
FIXED = {
    2: [(11, 11), (13, 1), (13, 9), (10, 10), (12, 5), (12, 11), (10, 11), (13, 10), (14, 10),
        (13, 2), (13, 6), (12, 6)],
    1: [(13, 11), (13, 12), (11, 13), (11, 12), (10, 13), (9, 13), (9, 17)],
    5: [(18, 10)], 24: [(3, 19)], 14: [(18, 2)],
    # The seven Soviet objectives whose controllers decide Southern Russia's side.
    3: [(31, 9), (34, 14), (33, 16), (39, 13), (42, 17), (37, 20), (42, 20)],
}
# Germany's 1939 deployment: both approaches to Warsaw (25,13) are listed, from Silesia
# (25,16) and from East Prussia (25,10), so that all three path tests find a plan.
LANES = {5: [((25, 16), (25, 13)), ((25, 10), (25, 13))]}


def shortest_path(m, a, b):
    prev = {a: None}
    todo = [a]
    while todo:
        h = todo.pop(0)
        if h == b:
            break
        for n in m.neighbours(h):
            if n not in prev:
                prev[n] = h
                todo.append(n)
    path = []
    h = b if b in prev else None
    while h is not None:
        path.append(h)
        h = prev[h]
    return path[::-1]


def area_hexes(m, area):
    land = [h for h in m.terrain if m.land(h)]
    if area == 39:
        return [h for h in land if m.region(h)]
    if area in (41, 42):
        return [h for h in land if m.owner(h) == 4 and distance(h, key_hex(area)) <= 4]
    if area == 3:
        south = [h for h in land if m.owner(h) == 4 and distance(h, key_hex(3)) <= 7 and h[1] >= 12]
        return south + [h for h in FIXED[3] if h not in south]
    if area in (23, 25, 36):
        return [h for h in land if m.owner(h) == 2 and distance(h, key_hex(area)) <= 2 and h[1] > 12]
    if area == 40:
        return [h for h in land if (h[0] in (13, 14) and 18 <= h[1] <= 21) or
                (h[0] in (11, 12) and 17 <= h[1] <= 20) or h == (10, 19)]
    if area == 2:
        return [h for h in land if m.owner(h) == 2 and h[1] <= 11]
    return [h for h in land if m.owner(h) == area]


def later_fronts(m, hexes):
    """Hexes of the set on the 1942 or 1944 front: held by one side next to the other."""
    out = []
    for year in (1942, 1944):
        ctl = m.ctl[year]
        for h in hexes:
            s = side(ctl.get(h, 0))
            if s and any(side(ctl.get(n, 0)) not in (0, s) for n in m.neighbours(h)):
                out.append(h)
                out.extend(n for n in m.neighbours(h) if side(ctl.get(n, 0)) not in (0, s))
    return out


def unique(seq):
    seen, out = set(), []
    for h in seq:
        if h not in seen:
            seen.add(h)
            out.append(h)
    return out


def propose(m, area, hexes, caps, coast_first=False):
    k = key_hex(area)
    inside = set(hexes)
    by_k = lambda h: (distance(h, k), h)
    ring = m.neighbours(k)
    border = sorted((h for h in hexes if any(n not in inside for n in m.neighbours(h))), key=by_k)
    across = []
    for h in border:
        across.extend(n for n in m.neighbours(h) if n not in inside)
    places = sorted((h for h in hexes if m.flag(h, 23) or m.flag(h, 24) or m.flag(h, 22)), key=by_k)
    crossings = sorted((h for h in hexes if m.crossing(h)), key=by_k)
    beaches = sorted((h for h in hexes if m.form(h) == BEACH and m.water(h)), key=by_k)
    mandatory = unique([k] + ring + [h for h in FIXED.get(area, []) if h in inside])
    minimum = unique(mandatory + places + beaches + crossings)[:max(caps[0], len(mandatory))]
    front = []
    for h in border:
        front.append(h)
        front.extend(n for n in m.neighbours(h) if n not in inside)
    strong = sorted((h for h in hexes if m.form(h) in (FORTRESS, ISLAND_FORT, MOUNTAIN)
                     and h in border), key=by_k)
    coast = sorted((h for h in hexes if m.water(h)), key=by_k)
    lanes = []
    for a, b in LANES.get(area, []):
        lanes += shortest_path(m, a, b)
    if coast_first:
        # An invasion coast: the beaches and ports first, then the land front.
        beach_first = sorted(coast, key=lambda h: (m.form(h) != BEACH, not m.flag(h, 24), by_k(h)))
        infantry = unique([k] + beach_first + front + strong + places)[:caps[2]]
    else:
        infantry = unique([k] + lanes + later_fronts(m, hexes) + front + strong + places + coast)[:caps[2]]
    open_ground = sorted((h for h in hexes + across if m.form(h) in (CLEAR, BEACH)), key=by_k)
    armor = unique([k] + open_ground)[:caps[1]]
    return minimum, armor, infantry


HEADER = """\
# Hexes by printed name, one a line, in preference order; every list starts at the key hex.
# [minimum]  what a minimum garrison holds: the key hex and its ring, the hexes the rules
#            name for the area, objectives, ports, beaches and crossings.
# [armor]    open ground around the key hex and toward it.
# [infantry] the front, both sides of it: the border hexes and the hexes across them, the
#            1942 and 1944 fronts, fortresses and mountains on the border, the coast.
"""
NOTES = {
    1: ["[... liberation]: the lists once France and Vichy France have both fallen: the",
        "liberation of France, its invasion beaches and ports first."],
    5: ["Germany's 1939 deployment: [infantry] lists both approaches to Warsaw's neighbour",
        "N35, from Q33 in Silesia (Q33 P34 O35 N35) and from K36 in East Prussia (K36 L36",
        "M36 N35), so all three path tests find a plan and the pincer deployment runs: armour",
        "at Q32 and K35, infantry at Q33 and K36."],
    3: ["The seven Soviet objectives that decide the area's side are in [minimum]."],
    39: ["[infantry from turn 16]: the front of the Russian war, the region and its ring."],
    40: ["[... vichy]: Vichy France's block, once France has fallen; the infantry list holds",
         "every block hex, so that all Vichy ground counters find room."],
}


def write_area(m, out, area, title, sections):
    k = key_hex(area)
    with open(os.path.join(out, f"area{area:02d}.txt"), "w") as f:
        place = m.places.get(name(*k))
        f.write(f"# Area {area}: {title}. Key hex {name(*k)}" + (f" ({place})" if place else "") + ".\n")
        f.write(HEADER)
        for note in NOTES.get(area, []):
            f.write(f"# {note}\n")
        for head, hexes in sections:
            f.write(f"\n[{head}]\n")
            for h in hexes:
                f.write(m.label(h) + "\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--data", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    m = Map(a.data, a.assets)
    names = [l.rstrip("\n") for l in open(os.path.join(a.assets, "text", "ainames.txt"))]
    os.makedirs(a.out, exist_ok=True)
    big = {4: (24, 60, 140), 5: (24, 50, 110), 1: (22, 45, 80), 2: (24, 36, 60), 6: (22, 40, 70),
           39: (18, 36, 70), 3: (20, 40, 80), 41: (16, 30, 60), 42: (16, 30, 60)}
    for area in range(1, 43):
        caps = big.get(area, (16, 30, 50))
        lists = propose(m, area, area_hexes(m, area), caps)
        sections = [("minimum", lists[0]), ("armor", lists[1]), ("infantry", lists[2])]
        if area == 1:
            france = area_hexes(m, 1)
            lib = propose(m, 1, france, (22, 45, 80), coast_first=True)
            sections += [("minimum liberation", lib[0]), ("armor liberation", lib[1]),
                         ("infantry liberation", lib[2])]
        if area == 39:
            east = area_hexes(m, 39)
            deep = unique([n for h in east for n in m.neighbours(h)] + east)
            sections.append(("infantry from turn 16", propose(m, 39, deep, (18, 36, 100))[2]))
        if area == 40:
            block = area_hexes(m, 40)
            v = list(propose(m, 40, block, (10, 20, 40)))
            v[2] = unique(v[2][:1] + sorted(block, key=lambda h: (distance(h, key_hex(40)), h)) + v[2])
            sections += [("minimum vichy", v[0]), ("armor vichy", v[1]), ("infantry vichy", v[2])]
        write_area(m, a.out, area, names[area - 1], sections)
    # Ports by water: West, Baltic, Mediterranean, Black Sea.
    ports = sorted(h for h in m.terrain if m.land(h) and m.flag(h, 24))
    seas = [("west", lambda w: w & 1 and not w & 8), ("baltic", lambda w: w & 2 and not w & 8),
            ("mediterranean", lambda w: w & 4), ("black sea", lambda w: w & 2 and w & 8)]
    with open(os.path.join(a.out, "sea_fronts.txt"), "w") as f:
        f.write("# The ports of the four sea fronts.\n")
        for head, test in seas:
            f.write(f"\n[{head}]\n")
            for h in ports:
                if test(m.water(h)):
                    f.write(m.label(h) + "\n")


if __name__ == "__main__":
    main()
