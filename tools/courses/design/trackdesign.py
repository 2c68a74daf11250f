"""Helpers for writing course sources: roads as corner-rounded polylines (straights joined by
circle arcs, the very pieces the car drives), walls of solid objects along both sides of every
road, flags, gates and flyover points along a course's loop, and the TOML text of all of it.

A scene's design script (next to this file) describes its loops and calls write_source(); the
TOML it writes into tools/courses/src/ is the source that coursegen.py reads."""

import math
import random


def fillet_path(vertices, radii, loop=True, step=0.5):
    """Centre line of a polyline whose corners are rounded with the given radii (one per vertex;
    the ends of an open line take none). Returns (points, pieces): points every ~step units, and
    the pieces ("S", length) / ("A", radius, signed degrees) in driving order."""
    n = len(vertices)
    if isinstance(radii, (int, float)):
        radii = [radii] * n
    corners = []  # (tangent-in point, tangent-out point, centre, radius, signed angle)
    idx = range(n) if loop else range(1, n - 1)
    for i in idx:
        p0, p1, p2 = vertices[i - 1], vertices[i], vertices[(i + 1) % n]
        d1 = _unit(p1[0] - p0[0], p1[1] - p0[1])
        d2 = _unit(p2[0] - p1[0], p2[1] - p1[1])
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        dot = d1[0] * d2[0] + d1[1] * d2[1]
        ang = math.atan2(cross, dot)
        r = radii[i]
        t = r * math.tan(abs(ang) / 2)
        a = (p1[0] - d1[0] * t, p1[1] - d1[1] * t)
        b = (p1[0] + d2[0] * t, p1[1] + d2[1] * t)
        side = 1 if ang > 0 else -1
        c = (a[0] - d1[1] * r * side, a[1] + d1[0] * r * side)
        corners.append((a, b, c, r, ang, t))
    # Two rounded corners must not overlap on the straight between them.
    for k in range(len(corners) - (0 if loop else 1)):
        k2 = (k + 1) % len(corners)
        p, q = corners[k], corners[k2]
        i1 = k + (0 if loop else 1)
        seglen = math.dist(vertices[i1 % n], vertices[(i1 + 1) % n])
        if p[5] + q[5] > seglen + 1e-6:
            raise ValueError(f"corners at {vertices[i1 % n]} and {vertices[(i1 + 1) % n]} overlap "
                             f"({p[5]:.1f} + {q[5]:.1f} > {seglen:.1f})")
    pts, pieces = [], []
    if loop:
        start = corners[-1][1]
    else:
        start = vertices[0]
    cur = start
    seq = corners if loop else corners + [None]
    for k, cor in enumerate(seq):
        target = cor[0] if cor else vertices[-1]
        length = math.dist(cur, target)
        if length > 1e-6:
            pieces.append(("S", length))
            m = max(1, int(math.ceil(length / step)))
            for j in range(m):
                f = j / m
                pts.append((cur[0] + (target[0] - cur[0]) * f, cur[1] + (target[1] - cur[1]) * f))
        if cor is None:
            pts.append(target)
            break
        a, b, c, r, ang, _ = cor
        pieces.append(("A", r, math.degrees(ang)))
        a0 = math.atan2(a[1] - c[1], a[0] - c[0])
        m = max(2, int(math.ceil(abs(ang) * r / step)))
        for j in range(m):
            th = a0 + ang * j / m
            pts.append((c[0] + r * math.cos(th), c[1] + r * math.sin(th)))
        cur = b
    return pts, pieces


def _unit(x, y):
    d = math.hypot(x, y)
    return (x / d, y / d)


def length_of(points, loop=True):
    total = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    if loop:
        total += math.dist(points[-1], points[0])
    return total


def resample(points, loop, step):
    """Points every `step` units along the line, with the direction (unit vector) at each."""
    segs = list(zip(points, points[1:] + (points[:1] if loop else [])))
    out = []
    carry = 0.0
    for p, q in segs:
        d = math.dist(p, q)
        if d < 1e-9:
            continue
        u = ((q[0] - p[0]) / d, (q[1] - p[1]) / d)
        s = carry
        while s < d:
            out.append(((p[0] + u[0] * s, p[1] + u[1] * s), u))
            s += step
        carry = s - d
    return out


def at_distance(points, dist, loop=True):
    """Position and heading (degrees, 0 = up, counter-clockwise) at a distance along the line."""
    total = length_of(points, loop)
    dist %= total
    n = len(points)
    for i in range(n if loop else n - 1):
        p, q = points[i], points[(i + 1) % n]
        d = math.dist(p, q)
        if dist <= d and d > 0:
            f = dist / d
            x, y = p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f
            heading = math.degrees(math.atan2(-(q[0] - p[0]), q[1] - p[1])) % 360
            return (x, y, heading)
        dist -= d
    p = points[-1]
    return (p[0], p[1], 0.0)


def offset_at(points, dist, side, loop=True):
    """A point `side` units to the left (negative: right) of the line at a distance along it."""
    x, y, h = at_distance(points, dist, loop)
    r = math.radians(h)
    fx, fy = -math.sin(r), math.cos(r)
    return (x - fy * side, y + fx * side)


def min_dist_to(lines, x, y):
    best = 1e9
    for pts in lines:
        for px, py in pts:
            d = (px - x) ** 2 + (py - y) ** 2
            if d < best:
                best = d
    return math.sqrt(best)


class Walls:
    """Solid objects lining roads. Every object keeps its collider at least `clear` (the half
    width of the free corridor) from the centre line of every road it could block."""

    def __init__(self, seed=1):
        self.rng = random.Random(seed)
        self.placed = []  # (template, x, y, rotation, scale, radius)
        self.keep_clear = []  # (dense centre line points, clear)

    def protect(self, points, clear, loop=True):
        dense = [p for p, _ in resample(points, loop, 0.25)]
        self.keep_clear.append((dense, clear))

    def fits(self, x, y, radius, gap=0.05):
        for dense, clear in self.keep_clear:
            for px, py in dense:
                if (px - x) ** 2 + (py - y) ** 2 < (clear + radius) ** 2:
                    return False
        for _, ox, oy, _, _, orad in self.placed:
            if (ox - x) ** 2 + (oy - y) ** 2 < (orad + radius + gap) ** 2:
                return False
        return True

    def line(self, points, side, clear, kinds, loop=True, gap=0.2, rows=1, row_gap=0.3,
             skip=None, min_gap=0.05):
        """A wall `clear` units beside the line (side +1 left, -1 right), objects chosen from
        kinds = [(template, radius, weight), ...], `gap` free between neighbours (keep it under
        the car's width so it cannot slip through). skip(x, y) -> True leaves a spot empty."""
        for row in range(rows):
            dense = resample(points, loop, 0.2)
            base = clear
            travelled = 1e9
            want = 0.0
            for (p, u) in dense:
                travelled += 0.2
                if travelled < want:
                    continue
                tpl, rad, scale = self._pick(kinds)
                r = rad * scale
                off = base + r + row * (2 * r + row_gap)
                x = p[0] - u[1] * off * side
                y = p[1] + u[0] * off * side
                if skip and skip(x, y):
                    continue
                if not self.fits(x, y, r, gap=min_gap):
                    continue
                self.placed.append((tpl, x, y, self.rng.uniform(0, 360), scale, r))
                travelled = 0.0
                want = 2 * r + gap
        return self

    def _pick(self, kinds):
        total = sum(k[2] for k in kinds)
        v = self.rng.uniform(0, total)
        for tpl, rad, w in kinds:
            v -= w
            if v <= 0:
                return tpl, rad, round(self.rng.uniform(0.9, 1.1), 2)
        return kinds[-1][0], kinds[-1][1], 1.0

    def single(self, tpl, x, y, radius, scale=1.0, force=False):
        r = radius * scale
        if force or self.fits(x, y, r):
            self.placed.append((tpl, x, y, self.rng.uniform(0, 360), scale, r))

    def fill(self, area, kinds, count, seed, min_gap=0.4, inside=None):
        """Scatter solid objects in the areas no road reaches (the ones walls enclose)."""
        rng = random.Random(seed)
        for _ in range(count * 20):
            if count <= 0:
                break
            x = rng.uniform(area[0], area[2])
            y = rng.uniform(area[1], area[3])
            if inside and not inside(x, y):
                continue
            tpl, rad, scale = self._pick(kinds)
            r = rad * scale
            if self.fits(x, y, r, gap=min_gap):
                self.placed.append((tpl, x, y, self.rng.uniform(0, 360), scale, r))
                count -= 1

    def by_template(self):
        groups = {}
        for tpl, x, y, rot, scale, _ in self.placed:
            groups.setdefault(tpl, []).append((x, y, rot, scale))
        return groups


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts_toml(points, per_line=6, indent="  "):
    items = [f"[{fmt(p[0])}, {fmt(p[1])}" + "".join(f", {fmt(v)}" for v in p[2:]) + "]"
             for p in points]
    lines = []
    for i in range(0, len(items), per_line):
        lines.append(indent + ", ".join(items[i:i + per_line]) + ",")
    return "[\n" + "\n".join(lines) + "\n]"


def course_marks(points, finish_back=0.9, flyover_count=6):
    """Car start (the loop's first point), finish line 0.9 behind it, midway gate half a lap on,
    flyover points spread over the lap, the lap's length."""
    total = length_of(points)
    car = at_distance(points, 0)
    fin = at_distance(points, -finish_back)
    mid = at_distance(points, total / 2)
    fly = []
    for k in range(1, flyover_count + 1):
        x, y, _ = at_distance(points, total * k / (flyover_count + 1))
        fly.append((x, y))
    return {"car": car, "finish": fin, "midway": mid, "flyover": fly, "length": total}


def rot_for_gate(heading):
    """Rotation of a finish line or gate that the car drives through at this heading."""
    h = heading % 360
    return h - 360 if h > 180 else h


def start_at(points, x, y):
    """The same loop, its first point the one nearest (x, y)."""
    i = min(range(len(points)), key=lambda k: (points[k][0] - x) ** 2 + (points[k][1] - y) ** 2)
    return points[i:] + points[:i]


def log_beside(walls, points, dist, side, clear, tpl, half_length=0.92, half_width=0.2):
    """A fallen log lying along the road at a distance along the line, `clear` beside it."""
    x, y, h = at_distance(points, dist)
    r = math.radians(h)
    fx, fy = -math.sin(r), math.cos(r)
    off = clear + half_width + 0.05
    cx, cy = x - fy * off * side, y + fx * off * side
    probes = [(cx + fx * t, cy + fy * t) for t in (-half_length + 0.2, 0, half_length - 0.2)]
    if all(walls.fits(px, py, half_width) for px, py in probes):
        for px, py in probes:  # keep other objects off the log's whole length
            walls.placed.append((None, px, py, 0, 1, half_width + 0.1))
        walls.placed.append((tpl, cx, cy, (h + 90) % 360, 1.0, 0.0))


def write_source(path, head, grounds, roads, walls, scatters, courses, solids=(), places=()):
    """The TOML source: head = dict(scene, title, about, background, bounds); grounds =
    [dict(points, smooth, sprite|color, texture_size)]; roads = [(name, points, sprite, edge)];
    walls: Walls; scatters = [dict(template, name, area, count, seed, clear, gap, scale)];
    courses = [dict(number, loop, max_turns, about, flags=[(dist, side)], challenges)]."""
    out = []
    w = out.append
    w(f'scene = "{head["scene"]}"')
    w(f'title = "{head["title"]}"')
    w(f'about = "{head["about"]}"')
    w('generated = true\n')
    w(f'[world]\nbackground = "{head["background"]}"\nbounds = {list(head["bounds"])}\n')
    for g in grounds:
        w('[[ground]]')
        if "name" in g:
            w(f'name = "{g["name"]}"')
        w('points = ' + pts_toml(g["points"]))
        w(f'smooth = {g.get("smooth", 0)}')
        if "sprite" in g:
            w(f'sprite = "{g["sprite"]}"\ntexture_size = {g.get("texture_size", 2.56)}')
        else:
            w(f'color = "{g["color"]}"')
        w('')
    for road in roads:
        if isinstance(road, tuple):
            name, loop, sprite, edge = road
            road = dict(name=name, points=loop, sprite=sprite, edge=edge)
        w(f'[[road]]\nname = "{road["name"]}"\npoints = ' + pts_toml(road["points"]) +
          f'\nloop = true\nsmooth = 0\nwidth = {road.get("width", 3.2)}')
        if "sprite" in road:
            w(f'sprite = "{road["sprite"]}"')
        else:
            w(f'color = "{road["color"]}"')
        if road.get("edge"):
            w(f'edge = "{road["edge"]}"\nedge_width = {road.get("edge_width", 0.3)}')
        w('')
    for sol in solids:
        w(f'[[solid]]\nname = "{sol["name"]}"\npoints = ' + pts_toml(sol["points"]) +
          f'\nshape = "{sol["shape"]}"\nsmooth = 0\ncolor = "{sol["color"]}"')
        if sol["shape"] == "chain":
            w(f'width = {sol.get("width", 0.6)}\nloop = {"true" if sol.get("loop") else "false"}')
        w('')
    for tpl, items in walls.by_template().items():
        if tpl is None:
            continue
        short = tpl.rsplit("/", 1)[1]
        w(f'[[place]]\ntemplate = "{tpl}"\nname = "{short}"\nat = ' +
          pts_toml(items, per_line=4) + '\ngroup = "Obstacles"\n')
    for tpl, name, items, group in places:
        w(f'[[place]]\ntemplate = "{tpl}"\nname = "{name}"\nat = ' +
          pts_toml(items, per_line=4) + f'\ngroup = "{group}"\n')
    for s in scatters:
        w(f'[[place]]\ntemplate = "{s["template"]}"\nname = "{s["name"]}"\n'
          f'scatter = {{ area = {list(s["area"])}, count = {s["count"]}, seed = {s["seed"]}, '
          f'clear_of_roads = {s.get("clear", 2.2)}, min_gap = {s.get("gap", 1.5)}, '
          f'scale = {list(s.get("scale", [0.85, 1.15]))} }}\ngroup = "{s.get("group", "Decoration")}"\n')
    for c in courses:
        m = course_marks(c["loop"])
        car, fin, mid = m["car"], m["finish"], m["midway"]
        flags = [offset_at(c["loop"], d, s) for d, s in c["flags"]]
        print(f'course {c["number"]}: length {m["length"]:.0f}, flags {len(flags)}')
        w('[[course]]')
        w(f'number = {c["number"]}')
        w(f'about = "{c["about"]}"')
        w(f'max_turns = {c["max_turns"]}')
        w(f'car = [{fmt(car[0])}, {fmt(car[1])}, {fmt(round(car[2]) % 360)}]')
        w('speed = 5')
        w(f'finish = [{fmt(fin[0])}, {fmt(fin[1])}, {fmt(rot_for_gate(round(car[2])))}]')
        w(f'midway = [{fmt(mid[0])}, {fmt(mid[1])}, {fmt(rot_for_gate(round(mid[2])))}]')
        w('flags = ' + pts_toml(flags))
        w('flyover = ' + pts_toml(m["flyover"]))
        w('challenges = [\n' + ''.join(
            '  { ' + ', '.join(f'{k} = {fmt(v)}' for k, v in ch.items()) + ' },\n'
            for ch in c["challenges"]) + ']\n')
    with open(path, "w") as f:
        f.write("\n".join(out))


def shores(loops, step=0.3, min_points=4):
    """The water's edge along every loop: both sides at its corridor's half width, cut where
    another corridor opens. loops = [(points, clear)]. Returns [(points, closed, outward
    normal at the start, at the end)] runs."""
    dense = [([p for p, _ in resample(pts, True, 0.25)], clear) for pts, clear in loops]
    runs = []
    for pts, clear in loops:
        for side in (+1, -1):
            samples = resample(pts, True, step)
            keep = []
            for p, u in samples:
                nx, ny = -u[1] * side, u[0] * side
                x, y = p[0] + nx * clear, p[1] + ny * clear
                ok = True
                for dpts, dclear in dense:
                    lim = (dclear - 0.05) ** 2
                    for qx, qy in dpts:
                        if (qx - x) ** 2 + (qy - y) ** 2 < lim:
                            ok = False
                            break
                    if not ok:
                        break
                keep.append(((x, y), (nx, ny)) if ok else None)
            if all(keep):
                runs.append(([k[0] for k in keep], True, None, None))
                continue
            # rotate so that the list starts at a gap, then split into runs
            first_gap = keep.index(None)
            keep = keep[first_gap:] + keep[:first_gap]
            cur = []
            for k in keep + [None]:
                if k is None:
                    if len(cur) >= min_points:
                        runs.append(([c[0] for c in cur], False, cur[0][1], cur[-1][1]))
                    cur = []
                else:
                    cur.append(k)
    return runs
