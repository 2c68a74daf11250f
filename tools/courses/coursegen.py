#!/usr/bin/env python3
"""Course sources to game files.

Reads tools/courses/src/<scene>.toml (the format is in FORMAT.md next to this script) and writes
the course scenes, their preview scenes, the course icons, the course catalogue and an overview
picture of every scene. Python 3.11 standard library only.

    python3 tools/courses/coursegen.py [--root DIR] [--check] [SCENE ...]
"""

import argparse
import math
import os
import re
import sys
import tomllib
import xml.etree.ElementTree as ET

TOOL_DIR = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ROOT = os.path.dirname(os.path.dirname(TOOL_DIR))

ROAD_SPACING = 0.6          # the longest step between resampled road points
BACKGROUND_MARGIN = 200     # how far the world's background reaches past its bounds
KEEP_CLEAR_OF_COURSE = 3.0  # scattered objects stay this far from starts, finish lines and flags
PREVIEW_ASPECT = 1080 / 1920  # the preview camera frames the world on a portrait phone
ICON_SIZE = 256

CATALOGUE_HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The course catalogue: every challenge course in the order of the course selector.
     A course names its scene, the flag set and finish line it keeps of that scene, the car's
     start (degrees: 0 points up the screen, 90 left) and speed, the camera's start and bounds,
     the flyover path and its challenges. Challenge ids stay the same for ever: the save file
     remembers cleared challenges by them. The five challenges of a course: 1 a clean lap in
     time, 2 few turns, 3 every flag, 4 a fast lap with fewer turns, 5 every flag with few turns. -->
"""

ICON_SECTION = "# --- course pictures ---"


class SourceError(Exception):
    pass


def warn(message):
    print("warning: " + message, file=sys.stderr)


# ---------------------------------------------------------------- numbers and text


def num(v):
    """A number with at most two decimals and no trailing zeros."""
    r = round(float(v) + 0.0, 2)
    s = f"{r:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points, per_line=8, indent="          "):
    parts = [f"{num(x)} {num(y)}" for x, y in points]
    lines = [", ".join(parts[i:i + per_line]) for i in range(0, len(parts), per_line)]
    return (",\n" + indent).join(lines)


def attr(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def comment_text(text):
    text = " ".join(str(text).split())
    while "--" in text:
        text = text.replace("--", "-")
    return text.rstrip("-")


def wrap(text, width, first_prefix, prefix):
    words = comment_text(text).split()
    lines, line = [], first_prefix
    for w in words:
        if len(line) + len(w) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = prefix
        line += w + " "
    lines.append(line.rstrip())
    return "\n".join(lines)


# ---------------------------------------------------------------- geometry


def chaikin(points, passes, closed):
    p = [tuple(map(float, q)) for q in points]
    for _ in range(passes):
        if len(p) < 3:
            break
        out = []
        n = len(p)
        segments = n if closed else n - 1
        if not closed:
            out.append(p[0])
        for i in range(segments):
            a, b = p[i], p[(i + 1) % n]
            out.append((0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]))
            out.append((0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]))
        if not closed:
            out.append(p[-1])
        p = out
    return p


def resample(points, spacing, closed):
    """Points at equal steps of at most `spacing` along the line, keeping its ends."""
    p = list(points)
    if closed:
        p = p + [p[0]]
    lengths = [0.0]
    for a, b in zip(p, p[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]
    if total <= 0:
        return list(points)
    steps = max(1, math.ceil(total / spacing - 1e-9))
    out = []
    j = 0
    count = steps if closed else steps + 1
    for i in range(count):
        d = total * i / steps
        while j < len(lengths) - 2 and lengths[j + 1] < d:
            j += 1
        seg = lengths[j + 1] - lengths[j]
        t = 0.0 if seg <= 0 else (d - lengths[j]) / seg
        a, b = p[j], p[j + 1]
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def polygon_area(p):
    return 0.5 * sum(p[i][0] * p[(i + 1) % len(p)][1] - p[(i + 1) % len(p)][0] * p[i][1]
                     for i in range(len(p)))


def inside(point, polygon):
    x, y = point
    result = False
    n = len(polygon)
    for i in range(n):
        (x1, y1), (x2, y2) = polygon[i], polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    d2 = dx * dx + dy * dy
    t = 0.0 if d2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / d2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def segments_of(points, closed):
    segs = list(zip(points, points[1:]))
    if closed and len(points) > 2:
        segs.append((points[-1], points[0]))
    return segs


class SegmentIndex:
    """Line segments in a grid, for nearest-distance questions."""

    CELL = 2.0

    def __init__(self):
        self.cells = {}

    def add(self, a, b, tag=None):
        c = self.CELL
        for i in range(math.floor(min(a[0], b[0]) / c), math.floor(max(a[0], b[0]) / c) + 1):
            for j in range(math.floor(min(a[1], b[1]) / c), math.floor(max(a[1], b[1]) / c) + 1):
                self.cells.setdefault((i, j), []).append((a, b, tag))

    def distance(self, p, reach):
        """The distance to the nearest segment, or `reach` when none is nearer."""
        c = self.CELL
        best = reach
        for i in range(math.floor((p[0] - reach) / c), math.floor((p[0] + reach) / c) + 1):
            for j in range(math.floor((p[1] - reach) / c), math.floor((p[1] + reach) / c) + 1):
                for a, b, _ in self.cells.get((i, j), ()):
                    best = min(best, segment_distance(p, a, b))
        return best

    def nearest_tag(self, p, reach):
        c = self.CELL
        best, tag = reach, None
        for i in range(math.floor((p[0] - reach) / c), math.floor((p[0] + reach) / c) + 1):
            for j in range(math.floor((p[1] - reach) / c), math.floor((p[1] + reach) / c) + 1):
                for a, b, t in self.cells.get((i, j), ()):
                    d = segment_distance(p, a, b)
                    if d < best:
                        best, tag = d, t
        return best, tag


class Random:
    """SplitMix64: the same numbers from the same seed on every Python."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = (int(seed) * 0x2545F4914F6CDD1D + 0x1234567) & self.MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * ((self.next() >> 11) / float(1 << 53))


# ---------------------------------------------------------------- colours and art


def parse_color(text, where):
    if not isinstance(text, str) or not re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", text):
        raise SourceError(f"{where}: colour '{text}' is not #rrggbb or #rrggbbaa")
    return text.lower()


def svg_paint(color):
    """fill/stroke colour and opacity for SVG from #rrggbb[aa]."""
    if len(color) == 9:
        return color[:7], int(color[7:], 16) / 255.0
    return color, 1.0


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


class Art:
    def __init__(self, root):
        self.root = root
        self.images_path = os.path.join(root, "resources", "art", "images.txt")
        self.images = set()
        with open(self.images_path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    self.images.add(line.split()[0])
        self.colors = {}

    def check_sprite(self, sprite, where):
        if not isinstance(sprite, str) or sprite not in self.images:
            raise SourceError(f"{where}: sprite '{sprite}' is not listed in resources/art/images.txt")

    def base_color(self, sprite):
        """The colour a tiling sprite is mostly: the fill of its first full rectangle."""
        if sprite not in self.colors:
            color = "#808080"
            try:
                with open(os.path.join(self.root, "resources", "art", sprite + ".svg"), encoding="utf-8") as f:
                    m = re.search(r'<rect[^>]*fill="(#[0-9a-fA-F]{6})"', f.read())
                if m:
                    color = m.group(1).lower()
            except OSError:
                pass
            self.colors[sprite] = color
        return self.colors[sprite]

    def paint_of(self, item):
        if item.get("color"):
            return item["color"]
        if item.get("sprite"):
            return self.base_color(item["sprite"])
        return "#808080"


class Templates:
    """What the tool needs to know of an object template: how big it is, for the pictures."""

    def __init__(self, root):
        self.root = root
        self.radius = {}

    def path(self, name):
        return os.path.join(self.root, "resources", "scenes", name + ".xml")

    def exists(self, name):
        return os.path.isfile(self.path(name))

    def size(self, name):
        if name not in self.radius:
            r = None
            try:
                tree = ET.parse(self.path(name))
                for c in tree.iter("Collider2D"):
                    shape = c.get("shape", "0")
                    if shape == "1":
                        r = float(c.get("radius", "0.5"))
                    elif shape == "0":
                        w, h = (float(v) for v in c.get("size", "1 1").split())
                        r = 0.5 * max(w, h)
                    elif c.get("points"):
                        ps = parse_points(c.get("points"))
                        r = max(math.hypot(x, y) for x, y in ps)
                    break
            except (OSError, ET.ParseError, ValueError):
                pass
            self.radius[name] = (r, r is not None)
        return self.radius[name]


def parse_points(text):
    out = []
    for part in text.split(","):
        part = part.split()
        if part:
            out.append((float(part[0]), float(part[1])))
    return out


# ---------------------------------------------------------------- reading sources


def check_keys(table, allowed, required, where):
    if not isinstance(table, dict):
        raise SourceError(f"{where}: expected a table")
    for key in table:
        if key not in allowed:
            raise SourceError(f"{where}: unknown key '{key}' (known: {', '.join(sorted(allowed))})")
    for key in required:
        if key not in table:
            raise SourceError(f"{where}: '{key}' is missing")


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def number(table, key, where, default=None, positive=False):
    v = table.get(key, default)
    if v is None:
        return None
    if not is_number(v):
        raise SourceError(f"{where}: '{key}' must be a number")
    if positive and v <= 0:
        raise SourceError(f"{where}: '{key}' must be above 0")
    return float(v)


def integer(table, key, where, default=None, minimum=None):
    v = table.get(key, default)
    if v is None:
        return None
    if not isinstance(v, int) or isinstance(v, bool):
        raise SourceError(f"{where}: '{key}' must be a whole number")
    if minimum is not None and v < minimum:
        raise SourceError(f"{where}: '{key}' must be at least {minimum}")
    return v


def vector(table, key, where, sizes, default=None):
    v = table.get(key, default)
    if v is None:
        return None
    if not isinstance(v, list) or len(v) not in sizes or not all(is_number(x) for x in v):
        raise SourceError(f"{where}: '{key}' must be a list of {' or '.join(map(str, sizes))} numbers")
    return [float(x) for x in v]


def point_list(table, key, where, minimum, sizes=(2,), default=None):
    v = table.get(key, default)
    if v is None:
        return None
    if not isinstance(v, list):
        raise SourceError(f"{where}: '{key}' must be a list of points [x, y]")
    out = []
    for i, p in enumerate(v):
        if not isinstance(p, list) or len(p) not in sizes or not all(is_number(x) for x in p):
            raise SourceError(f"{where}: '{key}' point {i + 1} must be [x, y]"
                              + (" (optionally with rotation and scale)" if max(sizes) > 2 else ""))
        out.append(tuple(float(x) for x in p))
    if len(out) < minimum:
        raise SourceError(f"{where}: '{key}' needs at least {minimum} points")
    return out


def box(table, key, where, default=None):
    b = vector(table, key, where, (4,), default)
    if b is not None and not (b[0] < b[2] and b[1] < b[3]):
        raise SourceError(f"{where}: '{key}' must be [minX, minY, maxX, maxY] with min below max")
    return b


def paint(table, where, art, sprite_allowed=True):
    has_color, has_sprite = "color" in table, "sprite" in table
    if has_color == has_sprite:
        raise SourceError(f"{where}: give either 'sprite' or 'color'")
    if has_color:
        return {"color": parse_color(table["color"], where), "sprite": None}
    art.check_sprite(table["sprite"], where)
    return {"color": None, "sprite": table["sprite"]}


def name_of(table, key, where, default=None):
    v = table.get(key, default)
    if v is None:
        return None
    if not isinstance(v, str) or not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9 _.-]*", v):
        raise SourceError(f"{where}: '{key}' must be a plain name (letters, digits, space, _ . -)")
    return v


CHALLENGE_KEYS = {"time", "turns", "flags"}


def challenge(table, where):
    check_keys(table, CHALLENGE_KEYS, (), where)
    if not table:
        raise SourceError(f"{where}: a challenge needs time, turns or flags")
    values = {"time": number(table, "time", where, positive=True),
              "turns": integer(table, "turns", where, minimum=1),
              "flags": integer(table, "flags", where, minimum=1)}
    values["order"] = list(table)  # written in the source's order
    return values


TOP_KEYS = {"scene", "title", "about", "generated", "world", "ground", "road", "solid", "place", "course"}
SCENE_ONLY_KEYS = {"world", "ground", "road", "solid", "place"}
WORLD_KEYS = {"background", "bounds"}
GROUND_KEYS = {"name", "points", "smooth", "sprite", "color", "texture_size", "sorting"}
ROAD_KEYS = {"name", "points", "loop", "smooth", "width", "sprite", "color", "texture_size", "edge", "edge_width"}
SOLID_KEYS = {"name", "points", "shape", "smooth", "sprite", "color", "texture_size", "width", "loop", "sorting"}
PLACE_KEYS = {"template", "name", "at", "along", "spacing", "offset", "scatter", "group", "scale"}
SCATTER_KEYS = {"area", "count", "seed", "clear_of_roads", "min_gap", "scale"}
COURSE_KEYS = {"number", "about", "max_turns", "car", "speed", "finish", "midway", "flags", "flyover",
               "camera_bounds", "camera_start", "unlock", "challenges", "roads", "route",
               "flag_set", "finish_line", "midway_point"}


def load_source(path, art, templates):
    rel = os.path.relpath(path, art.root)
    try:
        with open(path, "rb") as f:
            data = tomllib.load(f)
    except tomllib.TOMLDecodeError as e:
        raise SourceError(f"{rel}: {e}")
    check_keys(data, TOP_KEYS, ("scene", "title", "course"), rel)
    scene = data["scene"]
    if not isinstance(scene, str) or not re.fullmatch(r"[a-z0-9]+(-[a-z0-9]+)*", scene):
        raise SourceError(f"{rel}: 'scene' must be a lower-case name like river-park")
    if os.path.basename(path) != scene + ".toml":
        raise SourceError(f"{rel}: the file of scene '{scene}' must be named {scene}.toml")
    if not isinstance(data["title"], str) or not data["title"].strip():
        raise SourceError(f"{rel}: 'title' must be a text")
    generated = data.get("generated", True)
    if not isinstance(generated, bool):
        raise SourceError(f"{rel}: 'generated' must be true or false")
    src = {"file": rel, "scene": scene, "title": data["title"], "about": data.get("about", ""),
           "generated": generated, "grounds": [], "roads": [], "solids": [], "places": []}
    if not isinstance(src["about"], str):
        raise SourceError(f"{rel}: 'about' must be a text")

    if generated:
        if "world" not in data:
            raise SourceError(f"{rel}: [world] is missing")
        world = data["world"]
        check_keys(world, WORLD_KEYS, WORLD_KEYS, f"{rel}: world")
        src["background"] = parse_color(world["background"], f"{rel}: world")
        src["bounds"] = box(world, "bounds", f"{rel}: world")
        load_scene_parts(data, src, rel, art, templates)
    else:
        for key in SCENE_ONLY_KEYS:
            if key in data:
                raise SourceError(f"{rel}: '{key}' belongs to generated scenes; this one is hand-kept")
        read_hand_kept_scene(src, art)

    courses = data["course"]
    if not isinstance(courses, list) or not courses:
        raise SourceError(f"{rel}: at least one [[course]] is needed")
    if len(courses) > 9:
        raise SourceError(f"{rel}: at most 9 courses a scene (the selector shows a name's last "
                          "character as its sub-index)")
    road_names = {r["name"] for r in src["roads"]}
    src["courses"] = [load_course(c, k + 1, src, rel, road_names) for k, c in enumerate(courses)]
    return src


def load_scene_parts(data, src, rel, art, templates):
    names = set()

    def unique(name, where):
        if name in names:
            raise SourceError(f"{where}: the name '{name}' is used twice")
        names.add(name)

    for i, g in enumerate(table_list(data, "ground", rel)):
        where = f"{rel}: ground {i + 1}"
        check_keys(g, GROUND_KEYS, ("points",), where)
        p = paint(g, where, art)
        name = name_of(g, "name", where, f"Ground{i + 1}")
        unique(name, where)
        outline = chaikin(point_list(g, "points", where, 3), integer(g, "smooth", where, 0, 0), True)
        src["grounds"].append({"name": name, "points": outline, **p,
                               "texture_size": number(g, "texture_size", where, positive=True),
                               "sorting": integer(g, "sorting", where, -40 + i)})
    for i, r in enumerate(table_list(data, "road", rel)):
        where = f"{rel}: road {i + 1}"
        check_keys(r, ROAD_KEYS, ("points", "width"), where)
        name = name_of(r, "name", where, f"Road{i + 1}")
        where = f"{rel}: road {i + 1} ({name})"
        unique(name, where)
        unique(name + "Edge", where)
        loop = r.get("loop", False)
        if not isinstance(loop, bool):
            raise SourceError(f"{where}: 'loop' must be true or false")
        p = paint(r, where, art)
        line = chaikin(point_list(r, "points", where, 3 if loop else 2), integer(r, "smooth", where, 0, 0), loop)
        line = resample(line, ROAD_SPACING, loop)
        edge = parse_color(r["edge"], where) if "edge" in r else None
        if "edge_width" in r and edge is None:
            raise SourceError(f"{where}: 'edge_width' without 'edge'")
        src["roads"].append({"name": name, "points": line, "loop": loop, **p,
                             "width": number(r, "width", where, positive=True),
                             "texture_size": number(r, "texture_size", where, positive=True),
                             "edge": edge, "edge_width": number(r, "edge_width", where, 0.35, positive=True)})
    for i, s in enumerate(table_list(data, "solid", rel)):
        where = f"{rel}: solid {i + 1}"
        check_keys(s, SOLID_KEYS, ("points",), where)
        name = name_of(s, "name", where, f"Solid{i + 1}")
        where = f"{rel}: solid {i + 1} ({name})"
        unique(name, where)
        shape = s.get("shape", "polygon")
        if shape not in ("polygon", "chain"):
            raise SourceError(f"{where}: 'shape' must be \"polygon\" or \"chain\"")
        if shape == "polygon":
            for key in ("width", "loop"):
                if key in s:
                    raise SourceError(f"{where}: '{key}' is for shape = \"chain\"")
        loop = s.get("loop", False) if shape == "chain" else True
        if not isinstance(loop, bool):
            raise SourceError(f"{where}: 'loop' must be true or false")
        p = paint(s, where, art)
        line = chaikin(point_list(s, "points", where, 3 if loop else 2), integer(s, "smooth", where, 0, 0), loop)
        if shape == "polygon" and abs(polygon_area(line)) < 0.05:
            raise SourceError(f"{where}: the outline has no area")
        src["solids"].append({"name": name, "shape": shape, "points": line, "loop": loop, **p,
                              "texture_size": number(s, "texture_size", where, positive=True),
                              "width": number(s, "width", where, 0.6, positive=True),
                              "sorting": integer(s, "sorting", where, -30 if shape == "polygon" else 4)})
    for i, pl in enumerate(table_list(data, "place", rel)):
        where = f"{rel}: place {i + 1}"
        check_keys(pl, PLACE_KEYS, ("template",), where)
        template = pl["template"]
        if not isinstance(template, str) or not templates.exists(template):
            raise SourceError(f"{where}: no template resources/scenes/{template}.xml")
        name = name_of(pl, "name", where, template.rsplit("/", 1)[-1])
        group = pl.get("group", "Obstacles")
        if group not in ("Obstacles", "Decoration"):
            raise SourceError(f"{where}: 'group' must be \"Obstacles\" or \"Decoration\"")
        modes = [m for m in ("at", "along", "scatter") if m in pl]
        if len(modes) != 1:
            raise SourceError(f"{where}: give exactly one of 'at', 'along', 'scatter'")
        mode = modes[0]
        for key in ("spacing", "offset"):
            if key in pl and mode != "along":
                raise SourceError(f"{where}: '{key}' is for 'along'")
        if "scale" in pl and mode == "scatter":
            raise SourceError(f"{where}: a scatter's scale goes inside it: scatter = {{ scale = [lo, hi] }}")
        place = {"template": template, "name": name, "group": group, "mode": mode,
                 "scale": number(pl, "scale", where, positive=True)}
        if mode == "at":
            place["at"] = point_list(pl, "at", where, 1, (2, 3, 4))
            for p in place["at"]:
                if len(p) == 4 and p[3] <= 0:
                    raise SourceError(f"{where}: a scale must be above 0")
        elif mode == "along":
            place["along"] = point_list(pl, "along", where, 2)
            if "spacing" not in pl:
                raise SourceError(f"{where}: 'along' needs 'spacing'")
            place["spacing"] = number(pl, "spacing", where, positive=True)
            place["offset"] = number(pl, "offset", where, 0.0)
        else:
            sc = pl["scatter"]
            w = f"{where}: scatter"
            check_keys(sc, SCATTER_KEYS, ("area", "count", "seed"), w)
            scale = vector(sc, "scale", w, (2,), [1.0, 1.0])
            if not 0 < scale[0] <= scale[1]:
                raise SourceError(f"{w}: 'scale' must be [lo, hi] with 0 < lo <= hi")
            place["scatter"] = {"area": box(sc, "area", w), "count": integer(sc, "count", w, minimum=1),
                                "seed": integer(sc, "seed", w), "scale": scale,
                                "clear_of_roads": number(sc, "clear_of_roads", w, 2.5),
                                "min_gap": number(sc, "min_gap", w, 1.5)}
        src["places"].append(place)


def table_list(data, key, rel):
    v = data.get(key, [])
    if not isinstance(v, list) or not all(isinstance(t, dict) for t in v):
        raise SourceError(f"{rel}: '{key}' must be written as [[{key}]] tables")
    return v


def load_course(c, k, src, rel, road_names):
    where = f"{rel}: course {k}"
    generated = src["generated"]
    required = ["number", "max_turns", "car", "speed", "flyover"]
    if generated:
        required += ["finish", "midway", "flags"]
        for key in ("flag_set", "finish_line", "midway_point"):
            if key in c:
                raise SourceError(f"{where}: '{key}' is for hand-kept scenes; this scene names its "
                                  f"flag sets and finish lines itself")
    else:
        required += ["flag_set", "finish_line"]
        for key in ("finish", "midway", "flags"):
            if key in c:
                raise SourceError(f"{where}: '{key}' is for generated scenes; this scene is hand-kept")
    check_keys(c, COURSE_KEYS, required, where)
    n = integer(c, "number", where, minimum=1)
    if n > 40:
        raise SourceError(f"{where}: 'number' must be 1 to 40")
    car = vector(c, "car", where, (3,))
    course = {"k": k, "number": n, "name": f"{src['title']} {k}", "where": where,
              "about": c.get("about", ""),
              "max_turns": integer(c, "max_turns", where, minimum=1),
              "car": car, "speed": number(c, "speed", where, positive=True),
              "flyover": point_list(c, "flyover", where, 1),
              "camera_start": vector(c, "camera_start", where, (2,), car[:2]),
              "camera_bounds": box(c, "camera_bounds", where),
              "unlock": integer(c, "unlock", where, 0 if n <= 3 else 4 * (n - 3), 0),
              "route": point_list(c, "route", where, 3),
              "challenges": None}
    if not isinstance(course["about"], str):
        raise SourceError(f"{where}: 'about' must be a text")
    roads = c.get("roads")
    if roads is not None:
        if not isinstance(roads, list) or not roads or not all(isinstance(r, str) for r in roads):
            raise SourceError(f"{where}: 'roads' must be a list of road names")
        for r in roads:
            if r not in road_names:
                raise SourceError(f"{where}: no road named '{r}' (roads: {', '.join(sorted(road_names))})")
    course["roads"] = roads
    if generated:
        course["finish"] = vector(c, "finish", where, (3,))
        course["midway"] = vector(c, "midway", where, (3,))
        course["flags"] = point_list(c, "flags", where, 1)
        course["flag_set"] = f"FlagSet{k}"
        course["finish_line"] = f"FinishLine{k}"
        course["midway_point"] = f"MidwayPoint{k}"
    else:
        course["flag_set"] = name_of(c, "flag_set", where)
        course["finish_line"] = name_of(c, "finish_line", where)
        # The gate a lap must pass before the line counts; without one the first crossing ends it.
        course["midway_point"] = name_of(c, "midway_point", where) if "midway_point" in c else None
        course["finish"] = course["midway"] = None
        course["flags"] = src["hand_flags"].get(course["flag_set"])
        if course["flags"] is None:
            raise SourceError(f"{where}: the scene has no flag set '{course['flag_set']}' in its Flags group")
        if course["finish_line"] not in src["hand_finish"]:
            raise SourceError(f"{where}: the scene has no finish line '{course['finish_line']}'")
        course["finish"] = src["hand_finish"][course["finish_line"]]
    if "challenges" in c:
        ch = c["challenges"]
        if not isinstance(ch, list) or not ch:
            raise SourceError(f"{where}: 'challenges' must be a list of {{ time/turns/flags }} tables")
        course["challenges"] = [challenge(t, f"{where}: challenge {i + 1}") for i, t in enumerate(ch)]
    return course


def read_hand_kept_scene(src, art):
    """A hand-kept scene still has roads, flags and finish lines to draw: read them from it."""
    path = os.path.join(art.root, "resources", "scenes", src["scene"] + ".xml")
    try:
        tree = ET.parse(path)
    except (OSError, ET.ParseError) as e:
        raise SourceError(f"{src['file']}: cannot read the hand-kept scene resources/scenes/{src['scene']}.xml: {e}")
    src["hand_scene"] = tree
    src["hand_flags"], src["hand_finish"] = {}, {}
    for group in tree.getroot().iter("object"):
        if group.get("name") == "Flags":
            for fs in group.findall("object"):
                src["hand_flags"][fs.get("name")] = [position_of(u)[:2] for u in fs.iter("use")]
        if group.get("name") == "FinishLines":
            for u in group.findall("use"):
                src["hand_finish"][u.get("name")] = position_of(u)
    for obj in tree.getroot().iter("object"):
        for pr in obj.findall("PathRenderer"):
            if pr.get("sprite"):
                src["roads"].append({"name": obj.get("name"), "points": parse_points(pr.get("points")),
                                     "loop": pr.get("loop") == "true", "width": float(pr.get("width", "1")),
                                     "color": None, "sprite": pr.get("sprite"), "edge": None})
        for pr in obj.findall("PolygonRenderer"):
            src["grounds"].append({"name": obj.get("name"), "points": parse_points(pr.get("points")),
                                   "color": pr.get("color"), "sprite": pr.get("sprite")})
    src["background"] = next((g["color"] for g in src["grounds"] if g["color"]), "#808080")
    # The far background is no ground of its own; the rest gives the world's extent.
    src["grounds"] = [g for g in src["grounds"] if g["sprite"] or
                      (g["points"] and (max(p[0] for p in g["points"]) - min(p[0] for p in g["points"])) < 200)]
    every = [p for g in src["grounds"] for p in g["points"]] + [p for r in src["roads"] for p in r["points"]]
    every = every or [(-10, -10), (10, 10)]
    src["bounds"] = [math.floor(min(p[0] for p in every)) - 2, math.floor(min(p[1] for p in every)) - 2,
                     math.ceil(max(p[0] for p in every)) + 2, math.ceil(max(p[1] for p in every)) + 2]


def position_of(use):
    p = [float(v) for v in use.get("position", "0 0").split()]
    return [p[0], p[1], float(use.get("rotation", "0"))]


def load_challenge_table(root):
    path = os.path.join(root, "tools", "courses", "challenges.toml")
    if not os.path.exists(path):
        return {}
    rel = "tools/courses/challenges.toml"
    try:
        with open(path, "rb") as f:
            data = tomllib.load(f)
    except tomllib.TOMLDecodeError as e:
        raise SourceError(f"{rel}: {e}")
    out = {}
    for name, table in data.items():
        where = f"{rel}: {name}"
        if not isinstance(table, dict):
            raise SourceError(f"{where}: expected a table of challenge-1 .. challenge-5")
        ids = sorted(table, key=lambda s: int(s.rsplit("-", 1)[1]) if re.fullmatch(r"challenge-\d+", s) else 0)
        for i, key in enumerate(ids):
            if key != f"challenge-{i + 1}":
                raise SourceError(f"{where}: challenge ids must be challenge-1, challenge-2, ... (found '{key}')")
        out[name] = [challenge(table[key], f"{where}: {key}") for key in ids]
    return out


def game_services(root):
    tree = ET.parse(os.path.join(root, "resources", "game-services.xml"))
    return {s.get("name"): s.get("value") for s in tree.getroot().iter("setting")}


# ---------------------------------------------------------------- checks across a source


def course_road_lines(src, course):
    roads = [r for r in src["roads"] if course["roads"] is None or r["name"] in course["roads"]]
    return roads


def road_index(roads):
    index = SegmentIndex()
    for r in roads:
        for a, b in segments_of(r["points"], r["loop"]):
            index.add(a, b, r)
    return index


def check_course(src, course, challenges, services):
    where = course["where"]
    flags = course["flags"]
    # The solver's challenges (challenges.toml) win over the provisional ones of the course table.
    if challenges.get(course["name"]) is not None:
        course["challenges"] = challenges[course["name"]]
    if course["challenges"] is None:
        warn(f"{where}: no challenges (neither tools/courses/challenges.toml nor the course table has them)")
        course["challenges"] = []
    for i, ch in enumerate(course["challenges"]):
        if ch["flags"] is not None and ch["flags"] > len(flags):
            raise SourceError(f"{where}: challenge {i + 1} asks for {ch['flags']} flags of {len(flags)}")
        if ch["turns"] is not None and ch["turns"] > course["max_turns"]:
            raise SourceError(f"{where}: challenge {i + 1} allows {ch['turns']} turns, more than "
                              f"max_turns = {course['max_turns']}")
    course["leaderboard"] = None
    if course["number"] % 5 == 0:
        key = f"leaderboard_challenge_course_{course['number']}"
        if key not in services:
            raise SourceError(f"{where}: resources/game-services.xml has no setting {key}")
        course["leaderboard"] = services[key]
    roads = course_road_lines(src, course)
    if course["camera_bounds"] is None:
        every = [p for r in roads for p in r["points"]]
        if course["route"]:
            every = course["route"]
        if not every:
            raise SourceError(f"{where}: no roads to take the camera bounds from; give 'camera_bounds'")
        course["camera_bounds"] = [min(p[0] for p in every) - 6, min(p[1] for p in every) - 6,
                                   max(p[0] for p in every) + 6, max(p[1] for p in every) + 6]
    if src["generated"] and roads:
        index = road_index(src["roads"])
        # Gates span the road from its middle (the stripe is drawn 2.6 wide); flags only need to be on it.
        marks = [("the car start", course["car"], 0.3), ("the finish line", course["finish"], 0.3),
                 ("the midway gate", course["midway"], 0.3)]
        marks += [(f"flag {i + 1}", f, 0.5) for i, f in enumerate(flags)]
        for what, p, part in marks:
            d, road = index.nearest_tag(p[:2], 50.0)
            if road is None or d > road["width"] * part:
                warn(f"{where}: {what} at {num(p[0])} {num(p[1])} is {num(d)} from the nearest road's "
                     f"centre line" + (" (off the road)" if road is None or d > road["width"] / 2 else ""))


# ---------------------------------------------------------------- placing objects


def place_objects(src, templates):
    """Every object of the [[place]] tables: (group, name, template, x, y, rotation, scale)."""
    placed = []
    counters = {}
    roads = road_index(src["roads"])
    solids_areas = [s["points"] for s in src["solids"] if s["shape"] == "polygon"]
    walls = SegmentIndex()
    for s in src["solids"]:
        if s["shape"] == "chain":
            for a, b in segments_of(s["points"], s["loop"]):
                walls.add(a, b)
    keep_clear = []
    for c in src["courses"]:
        keep_clear.append(c["car"][:2])
        keep_clear.append(c["finish"][:2])
        keep_clear.append(c["midway"][:2])
        keep_clear += [f[:2] for f in c["flags"]]
    bx0, by0, bx1, by1 = src["bounds"]

    def add(place, x, y, rot, scale):
        counters[place["name"]] = counters.get(place["name"], 0) + 1
        placed.append({"group": place["group"], "name": f"{place['name']} {counters[place['name']]}",
                       "template": place["template"], "x": x, "y": y, "rotation": rot, "scale": scale})

    for i, pl in enumerate(src["places"]):
        if pl["mode"] == "at":
            for p in pl["at"]:
                add(pl, p[0], p[1], p[2] if len(p) > 2 else 0.0, p[3] if len(p) > 3 else pl["scale"])
        elif pl["mode"] == "along":
            line = pl["along"]
            travelled = 0.0
            next_at = 0.0
            for a, b in zip(line, line[1:]):
                length = math.dist(a, b)
                if length == 0:
                    continue
                dx, dy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
                while next_at <= travelled + length + 1e-9:
                    t = next_at - travelled
                    x = a[0] + dx * t - dy * pl["offset"]
                    y = a[1] + dy * t + dx * pl["offset"]
                    add(pl, x, y, math.degrees(math.atan2(dy, dx)), pl["scale"])
                    next_at += pl["spacing"]
                travelled += length
        else:
            sc = pl["scatter"]
            rng = Random(sc["seed"])
            x0, y0, x1, y1 = sc["area"]
            wanted, got, tries = sc["count"], 0, 0
            reach = max(sc["clear_of_roads"], sc["min_gap"], KEEP_CLEAR_OF_COURSE) + 1
            while got < wanted and tries < wanted * 200:
                tries += 1
                x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
                rot = rng.uniform(0.0, 360.0)
                scale = rng.uniform(sc["scale"][0], sc["scale"][1])
                p = (x, y)
                if not (bx0 + 0.5 < x < bx1 - 0.5 and by0 + 0.5 < y < by1 - 0.5):
                    continue
                if roads.distance(p, reach) < sc["clear_of_roads"]:
                    continue
                if any(math.dist(p, q) < KEEP_CLEAR_OF_COURSE for q in keep_clear):
                    continue
                if any(math.dist(p, (o["x"], o["y"])) < sc["min_gap"] for o in placed):
                    continue
                if any(inside(p, area) for area in solids_areas) or walls.distance(p, reach) < sc["min_gap"]:
                    continue
                add(pl, x, y, rot, None if sc["scale"] == [1.0, 1.0] else scale)
                got += 1
            if got < wanted:
                warn(f"{src['file']}: place {i + 1} ({pl['name']}): only {got} of {wanted} found room")
    return placed


# ---------------------------------------------------------------- the scene file


def renderer_paint(item):
    out = ""
    if item.get("sprite"):
        out += f' sprite="{attr(item["sprite"])}"'
        if item.get("texture_size"):
            out += f' textureSize="{num(item["texture_size"])}"'
    else:
        out += f' color="{item["color"]}"'
    return out


def use_line(indent, template, name, x, y, rotation=None, scale=None):
    s = f'{indent}<use template="{attr(template)}" name="{attr(name)}" position="{num(x)} {num(y)}"'
    if rotation is not None and num(rotation) != "0":
        s += f' rotation="{num(rotation)}"'
    if scale is not None and num(scale) != "1":
        s += f' scale="{num(scale)}"'
    return s + "/>"


def scene_xml(src, placed):
    scene = src["scene"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    about = src["about"] or src["title"]
    out.append(wrap(f"{src['title']}: {about}" if src["about"] else about, 100, "<!-- ", "     "))
    out.append(wrap(f"Written by tools/courses/coursegen.py from tools/courses/src/{scene}.toml: change that "
                    "file and run the tool again, not this one. No car here: the race scene brings it, "
                    "and the course catalogue gives its start.", 96, "     ", "     ") + " -->")
    out.append(f'<scene name="{attr(scene)}">')
    x0, y0, x1, y1 = src["bounds"]
    m = BACKGROUND_MARGIN
    out.append("  <!-- The ground far round the world, and the solid wall at its edge. -->")
    out.append('  <object name="World">')
    out.append(f'    <PolygonRenderer points="{pts([(x0 - m, y0 - m), (x1 + m, y0 - m), (x1 + m, y1 + m), (x0 - m, y1 + m)])}"'
               f' color="{src["background"]}" sortingOrder="-50"/>')
    out.append('    <object name="Bounds">')
    out.append(f'      <Collider2D shape="3" loop="true" points="{pts([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])}"/>')
    out.append("      <CrashCollider/>")
    out.append("    </object>")
    out.append("  </object>")
    if src["grounds"]:
        out.append('  <object name="Grounds">')
        for g in src["grounds"]:
            out.append(f'    <object name="{attr(g["name"])}">')
            out.append(f'      <PolygonRenderer points="{pts(g["points"])}"{renderer_paint(g)} sortingOrder="{g["sorting"]}"/>')
            out.append("    </object>")
        out.append("  </object>")
    if src["roads"]:
        out.append("  <!-- The roads; every road's edge is drawn under all roads, so junctions stay open. -->")
        out.append('  <object name="Track">')
        for r in src["roads"]:
            if r["edge"]:
                out.append(f'    <object name="{attr(r["name"])}Edge">')
                out.append(f'      <PathRenderer points="{pts(r["points"])}" loop="{str(r["loop"]).lower()}"'
                           f' width="{num(r["width"] + 2 * r["edge_width"])}" color="{r["edge"]}" sortingOrder="-22"/>')
                out.append("    </object>")
        for r in src["roads"]:
            out.append(f'    <object name="{attr(r["name"])}">')
            out.append(f'      <PathRenderer points="{pts(r["points"])}" loop="{str(r["loop"]).lower()}"'
                       f' width="{num(r["width"])}"{renderer_paint(r)} sortingOrder="-21"/>')
            out.append("    </object>")
        out.append("  </object>")
    if src["solids"]:
        out.append("  <!-- Solid areas and walls: a touch ends the race. -->")
        out.append('  <object name="Solids">')
        for s in src["solids"]:
            out.append(f'    <object name="{attr(s["name"])}">')
            if s["shape"] == "polygon":
                out.append(f'      <PolygonRenderer points="{pts(s["points"])}"{renderer_paint(s)} sortingOrder="{s["sorting"]}"/>')
                out.append(f'      <Collider2D shape="3" loop="true" points="{pts(s["points"])}"/>')
            else:
                loop = str(s["loop"]).lower()
                out.append(f'      <PathRenderer points="{pts(s["points"])}" loop="{loop}" width="{num(s["width"])}"'
                           f'{renderer_paint(s)} sortingOrder="{s["sorting"]}"/>')
                out.append(f'      <Collider2D shape="3" loop="{loop}" points="{pts(s["points"])}"/>')
            out.append("      <CrashCollider/>")
            out.append("    </object>")
        out.append("  </object>")
    for group, note in (("Obstacles", "Obstacles: what a crash collider here touches ends the race."),
                        ("Decoration", "Decoration.")):
        objs = [o for o in placed if o["group"] == group]
        if not objs:
            continue
        out.append(f"  <!-- {note} -->")
        out.append(f'  <object name="{group}">')
        for o in objs:
            out.append(use_line("    ", o["template"], o["name"], o["x"], o["y"], o["rotation"], o["scale"]))
        out.append("  </object>")
    out.append("  <!-- One flag set per course; the race keeps only the set its course names. -->")
    out.append('  <object name="Flags">')
    for c in src["courses"]:
        out.append(f'    <object name="{c["flag_set"]}">')
        for i, f in enumerate(c["flags"]):
            out.append(use_line("      ", "templates/course/Flag", f"Flag {i + 1}", f[0], f[1]))
        out.append("    </object>")
    out.append("  </object>")
    out.append("  <!-- One finish line per course, rotated like the car that drives through it; the race keeps only its own. -->")
    out.append('  <object name="FinishLines">')
    for c in src["courses"]:
        f = c["finish"]
        out.append(use_line("    ", "templates/course/FinishLine", c["finish_line"], f[0], f[1], f[2]))
    out.append("  </object>")
    out.append("  <!-- Half-way gates for lap counting, one per course. -->")
    out.append('  <object name="MidwayPoints">')
    for c in src["courses"]:
        m = c["midway"]
        out.append(use_line("    ", "templates/course/MidwayGate", f"MidwayPoint{c['k']}", m[0], m[1], m[2]))
    out.append("  </object>")
    out.append("</scene>")
    return "\n".join(out) + "\n"


def preview_xml(src):
    scene = src["scene"]
    first = src["courses"][0]
    x0, y0, x1, y1 = src["bounds"]
    half_h = max((y1 - y0) / 2 + 1, ((x1 - x0) / 2 + 1) / PREVIEW_ASPECT)
    size = math.ceil(half_h)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- A look at the {comment_text(src['title'])} course scene without a race scene: a camera over the whole
     world and a car at the start of the course named below. CoursePreview makes that course the
     current one, loads its scene on top and keeps only its flag set and finish line.
     Written by tools/courses/coursegen.py; start the game with the scene option:
     arcrally, scene {scene}-preview. -->
<scene name="{scene}-preview">
  <object name="Main Camera" position="{num((x0 + x1) / 2)} {num((y0 + y1) / 2)} -10">
    <Camera orthographicSize="{size}" backgroundColor="{src['background']}"/>
  </object>
  <object name="Preview">
    <CoursePreview course="{attr(first['name'])}"/>
  </object>
  <!-- The car as a race scene holds it: child 1 is the shadow. -->
  <object name="Car">
    <CarBehaviour radialSpeed="{num(first['speed'])}"/>
    <Rigidbody2D/>
    <Collider2D size="0.52 0.96"/>
    <object name="Body">
      <SpriteRenderer sprite="car" sortingOrder="10"/>
    </object>
    <object name="Shadow">
      <SpriteRenderer sprite="car-shadow" sortingOrder="9"/>
    </object>
  </object>
</scene>
"""


# ---------------------------------------------------------------- the catalogue


def kept_catalogue_courses(root, scenes):
    """Courses of today's catalogue whose scene has no source here, as written: {number: text}.

    A work tree without some scene's source must not lose that scene's courses."""
    path = os.path.join(root, "resources", "courses.xml")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return {}
    kept = {}
    for m in re.finditer(r"(?:  <!--[^\n]*-->\n)?  <course>\n.*?\n  </course>\n", text, re.S):
        block = m.group(0)
        scene = re.search(r"<scenePath>(.*?)</scenePath>", block)
        number = re.search(r"<number>\s*(\d+)\s*</number>", block)
        if scene and number and scene.group(1) not in scenes:
            kept[int(number.group(1))] = (scene.group(1), block)
    return kept


def catalogue_xml(courses):
    out = [CATALOGUE_HEADER.rstrip("\n"), "<courses>"]
    for c in courses:
        if isinstance(c, str):
            out.append(c.rstrip("\n"))
            continue
        if c["about"]:
            out.append(f"  <!-- {comment_text(c['about'])} -->")
        car, cam, cb = c["car"], c["camera_start"], c["camera_bounds"]
        out += ["  <course>",
                f"    <name>{attr(c['name'])}</name>",
                f"    <number>{c['number']}</number>",
                f"    <scenePath>{c['scene']}</scenePath>",
                f"    <iconUrl>course-icons/{c['scene']}-{c['k']}</iconUrl>",
                f"    <maxTurns>{c['max_turns']}</maxTurns>",
                f"    <unlockTrophyAmount>{c['unlock']}</unlockTrophyAmount>",
                f'    <car speed="{num(c["speed"])}" startX="{num(car[0])}" startY="{num(car[1])}" startRotation="{num(car[2])}"/>',
                f'    <cameraSetting startX="{num(cam[0])}" startY="{num(cam[1])}" minX="{num(cb[0])}" minY="{num(cb[1])}"'
                f' maxX="{num(cb[2])}" maxY="{num(cb[3])}"/>',
                "    <flyoverPoints>"]
        out += [f'      <point x="{num(x)}" y="{num(y)}"/>' for x, y in c["flyover"]]
        out += ["    </flyoverPoints>",
                f'    <gameObjects flags="{attr(c["flag_set"])}" finishline="{attr(c["finish_line"])}"'
                + (f' midwayPoint="{attr(c["midway_point"])}"' if c.get("midway_point") else "") + "/>",
                "    <challenges>"]
        for i, ch in enumerate(c["challenges"]):
            a = f'id="challenge-{i + 1}"'
            for key in ch["order"]:
                a += f' {key}="{num(ch[key]) if key == "time" else ch[key]}"'
            out.append(f"      <challenge {a}/>")
        out.append("    </challenges>")
        if c["leaderboard"]:
            out.append(f"    <leaderboardId>{attr(c['leaderboard'])}</leaderboardId>")
        out.append("  </course>")
    out.append("</courses>")
    return "\n".join(out) + "\n"


def images_txt(text, sources):
    """The image list with every course's icon in its course pictures section."""
    lines = text.split("\n")
    try:
        start = lines.index(ICON_SECTION) + 1
    except ValueError:
        raise SourceError(f"resources/art/images.txt: no line '{ICON_SECTION}'")
    end = start
    while end < len(lines) and lines[end].strip():
        end += 1
    ours = re.compile(r"course-icons/[a-z0-9-]+-\d+$")  # per-course icons are all this tool's
    entries = {e for e in lines[start:end] if not ours.match(e)}
    for s in sources:
        for c in s["courses"]:
            entries.add(f"course-icons/{s['scene']}-{c['k']}")
    return "\n".join(lines[:start] + sorted(entries) + lines[end:])


# ---------------------------------------------------------------- pictures


class Frame:
    """World units to picture pixels (y grows downwards in the picture)."""

    def __init__(self, bounds, width, height, margin):
        x0, y0, x1, y1 = bounds
        self.scale = min((width - 2 * margin) / max(x1 - x0, 1e-6), (height - 2 * margin) / max(y1 - y0, 1e-6))
        self.ox = width / 2 - self.scale * (x0 + x1) / 2
        self.oy = height / 2 + self.scale * (y0 + y1) / 2

    def p(self, x, y):
        return self.ox + self.scale * x, self.oy - self.scale * y

    def path(self, points, closed):
        q = [self.p(x, y) for x, y in points]
        d = "M" + " L".join(f"{num(a)} {num(b)}" for a, b in q)
        return d + (" Z" if closed else "")


def fill_attrs(color):
    c, o = svg_paint(color)
    return f'fill="{c}"' + (f' fill-opacity="{num(o)}"' if o < 1 else "")


def stroke_attrs(color):
    c, o = svg_paint(color)
    return f'stroke="{c}"' + (f' stroke-opacity="{num(o)}"' if o < 1 else "")


def icon_svg(src, course, art):
    roads = course_road_lines(src, course)
    ground = next((art.paint_of(g) for g in src["grounds"]), src["background"])
    road_color = art.paint_of(roads[0]) if roads else "#6b6f7a"
    edge = next((r["edge"] for r in roads if r.get("edge")), None) or "#f7f3e6"
    if course["route"]:
        lines = [(chaikin(course["route"], 3, True), True)]
        others = [(r["points"], r["loop"]) for r in src["roads"]]
    else:
        lines = [(r["points"], r["loop"]) for r in roads]
        others = [(r["points"], r["loop"]) for r in src["roads"] if r not in roads]
    every = [p for line, _ in lines for p in line] + [tuple(course["car"][:2])]
    x0, x1 = min(p[0] for p in every), max(p[0] for p in every)
    y0, y1 = min(p[1] for p in every), max(p[1] for p in every)
    side = max(x1 - x0, y1 - y0, 4)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    frame = Frame([cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2], ICON_SIZE, ICON_SIZE, 46)
    faint = mix(road_color, ground, 0.55)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_SIZE}" height="{ICON_SIZE}">',
           f"  <!-- {comment_text(course['name'])}: its loop on the scene's ground, the start and the finish "
           "marked. Written by tools/courses/coursegen.py. -->",
           '  <defs><clipPath id="card"><rect x="8" y="8" width="240" height="240" rx="36"/></clipPath></defs>',
           '  <g clip-path="url(#card)">',
           f'    <rect width="256" height="256" {fill_attrs(ground)}/>']
    for line, closed in others:
        out.append(f'    <path d="{frame.path(line, closed)}" fill="none" stroke="{faint}" stroke-width="14"'
                   ' stroke-linecap="round" stroke-linejoin="round"/>')
    for width, paint in ((42, stroke_attrs(edge)), (32, stroke_attrs(road_color))):
        for line, closed in lines:
            out.append(f'    <path d="{frame.path(line, closed)}" fill="none" {paint} stroke-width="{width}"'
                       ' stroke-linecap="round" stroke-linejoin="round"/>')
    for line, closed in lines:
        out.append(f'    <path d="{frame.path(line, closed)}" fill="none" stroke="#ffffff" stroke-width="3"'
                   ' stroke-dasharray="10 10" opacity="0.6"/>')
    fx, fy = frame.p(course["finish"][0], course["finish"][1])
    cells = "".join(f'<rect x="{-24 + 8 * i}" y="{-8 + 8 * j}" width="8" height="8" fill="#2b2d42"/>'
                    for i in range(6) for j in range(2) if (i + j) % 2 == 0)
    out.append(f'    <g transform="translate({num(fx)} {num(fy)}) rotate({num(-course["finish"][2])})">'
               '<rect x="-24" y="-8" width="48" height="16" fill="#fdfcf7" stroke="#2b2d42" stroke-width="2"/>'
               f'{cells}</g>')
    sx, sy = frame.p(course["car"][0], course["car"][1])
    out.append(f'    <g transform="translate({num(sx)} {num(sy)}) rotate({num(-course["car"][2])})">'
               '<path d="M0 -30 L14 -8 L5 -8 L5 -2 L-5 -2 L-5 -8 L-14 -8 Z" fill="#ffd23f" stroke="#2b2d42"'
               ' stroke-width="2.5" stroke-linejoin="round"/></g>')
    out += ["  </g>",
            '  <rect x="8" y="8" width="240" height="240" rx="36" fill="none" stroke="#2b2d42" stroke-width="8"/>',
            '  <rect x="20" y="16" width="216" height="14" rx="7" fill="#fff" opacity="0.35"/>',
            "</svg>"]
    return "\n".join(out) + "\n"


COURSE_COLORS = ["#e63946", "#1d4ed8", "#f59e0b", "#7c3aed", "#059669", "#db2777", "#0891b2", "#65a30d", "#9a3412"]


def overview_svg(src, placed, art, templates):
    x0, y0, x1, y1 = src["bounds"]
    px = 12
    width = (x1 - x0) * px + 80
    height = (y1 - y0) * px + 80
    frame = Frame(src["bounds"], width, height, 40)
    s = frame.scale
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(width)}" height="{num(height)}"'
           ' font-family="sans-serif">',
           f"  <!-- {comment_text(src['title'])} seen from above: grounds, roads, solids, objects (circles: red "
           "obstacles, grey decoration) and, per course in its colour, the start arrow, finish line (F), midway "
           "gate (M) and numbered flags. Grid lines every 10 units. -->",
           f'  <rect width="{num(width)}" height="{num(height)}" {fill_attrs(src["background"])}/>']
    for g in src["grounds"]:
        out.append(f'  <path d="{frame.path(g["points"], True)}" {fill_attrs(art.paint_of(g))}/>')
    for gx in range(math.ceil(x0 / 10) * 10, math.floor(x1 / 10) * 10 + 1, 10):
        a, b = frame.p(gx, y0), frame.p(gx, y1)
        out.append(f'  <line x1="{num(a[0])}" y1="{num(a[1])}" x2="{num(b[0])}" y2="{num(b[1])}" stroke="#000" stroke-opacity="0.15"/>')
        out.append(f'  <text x="{num(a[0] + 2)}" y="{num(a[1] - 3)}" font-size="10" fill="#000" fill-opacity="0.5">{gx}</text>')
    for gy in range(math.ceil(y0 / 10) * 10, math.floor(y1 / 10) * 10 + 1, 10):
        a, b = frame.p(x0, gy), frame.p(x1, gy)
        out.append(f'  <line x1="{num(a[0])}" y1="{num(a[1])}" x2="{num(b[0])}" y2="{num(b[1])}" stroke="#000" stroke-opacity="0.15"/>')
        out.append(f'  <text x="{num(a[0] + 2)}" y="{num(a[1] - 3)}" font-size="10" fill="#000" fill-opacity="0.5">{gy}</text>')
    for r in src["roads"]:
        if r.get("edge"):
            out.append(f'  <path d="{frame.path(r["points"], r["loop"])}" fill="none" {stroke_attrs(r["edge"])}'
                       f' stroke-width="{num((r["width"] + 2 * r["edge_width"]) * s)}" stroke-linejoin="round"/>')
    for r in src["roads"]:
        out.append(f'  <path d="{frame.path(r["points"], r["loop"])}" fill="none" {stroke_attrs(art.paint_of(r))}'
                   f' stroke-width="{num(r["width"] * s)}" stroke-linejoin="round"/>')
    for r in src["roads"]:
        if r["points"]:
            lx, ly = frame.p(*r["points"][0])
            out.append(f'  <text x="{num(lx)}" y="{num(ly)}" font-size="11" fill="#fff">{attr(r["name"])}</text>')
    for sd in src["solids"]:
        color = art.paint_of(sd)
        if sd["shape"] == "polygon":
            out.append(f'  <path d="{frame.path(sd["points"], True)}" {fill_attrs(color)} stroke="#b00020" stroke-width="1.5"/>')
        else:
            out.append(f'  <path d="{frame.path(sd["points"], sd["loop"])}" fill="none" {stroke_attrs(color)}'
                       f' stroke-width="{num(max(sd["width"] * s, 2))}"/>')
            out.append(f'  <path d="{frame.path(sd["points"], sd["loop"])}" fill="none" stroke="#b00020" stroke-width="1.5"/>')
    a = frame.p(x0, y0)
    b = frame.p(x1, y1)
    out.append(f'  <rect x="{num(a[0])}" y="{num(b[1])}" width="{num(b[0] - a[0])}" height="{num(a[1] - b[1])}"'
               ' fill="none" stroke="#b00020" stroke-width="3"/>')
    for o in placed:
        r, known = templates.size(o["template"])
        r = (r if known else 0.3) * (o["scale"] or 1.0)
        cx, cy = frame.p(o["x"], o["y"])
        color = "#5c3d1e" if o["group"] == "Obstacles" else "#9aa0a6"
        out.append(f'  <circle cx="{num(cx)}" cy="{num(cy)}" r="{num(max(r * s, 2))}" fill="{color}"'
                   ' fill-opacity="0.55" stroke="#000" stroke-opacity="0.5"/>')
    for i, c in enumerate(src["courses"]):
        color = COURSE_COLORS[i % len(COURSE_COLORS)]
        k = c["k"]
        if c["route"]:
            out.append(f'  <path d="{frame.path(chaikin(c["route"], 3, True), True)}" fill="none" stroke="{color}"'
                       ' stroke-width="2" stroke-dasharray="6 4"/>')
        fly = [c["car"][:2]] + list(c["flyover"])
        out.append(f'  <path d="{frame.path(fly, False)}" fill="none" stroke="{color}" stroke-width="1.5"'
                   ' stroke-dasharray="2 4" stroke-opacity="0.8"/>')
        for m, (name, pose, letter) in enumerate((("finish", c["finish"], "F"), ("midway", c["midway"], "M"))):
            if pose is None:
                continue
            gx, gy = frame.p(pose[0], pose[1])
            half = "" if letter == "F" else ' fill-opacity="0.5"'
            out.append(f'  <g transform="translate({num(gx)} {num(gy)}) rotate({num(-pose[2])})">'
                       f'<rect x="{num(-3 * s)}" y="-3" width="{num(6 * s)}" height="6" fill="{color}"'
                       f' stroke="#000" stroke-width="1"{half}/></g>')
            out.append(f'  <text x="{num(gx + 8)}" y="{num(gy - 6)}" font-size="13" font-weight="bold" fill="{color}"'
                       f' stroke="#fff" stroke-width="3" paint-order="stroke">{letter}{k}</text>')
        sx, sy = frame.p(c["car"][0], c["car"][1])
        out.append(f'  <g transform="translate({num(sx)} {num(sy)}) rotate({num(-c["car"][2])})">'
                   f'<path d="M0 -16 L9 6 L0 1 L-9 6 Z" fill="{color}" stroke="#000" stroke-width="1.5"/></g>')
        out.append(f'  <text x="{num(sx + 10)}" y="{num(sy + 14)}" font-size="13" font-weight="bold" fill="{color}"'
                   f' stroke="#fff" stroke-width="3" paint-order="stroke">{k}</text>')
        for j, f in enumerate(c["flags"]):
            fx, fy = frame.p(f[0], f[1])
            out.append(f'  <circle cx="{num(fx)}" cy="{num(fy)}" r="7" fill="{color}" stroke="#fff" stroke-width="2"/>')
            out.append(f'  <text x="{num(fx)}" y="{num(fy + 4)}" font-size="10" text-anchor="middle" fill="#fff">{j + 1}</text>')
    ly = 18
    for i, c in enumerate(src["courses"]):
        color = COURSE_COLORS[i % len(COURSE_COLORS)]
        out.append(f'  <text x="12" y="{ly}" font-size="14" font-weight="bold" fill="{color}" stroke="#fff"'
                   f' stroke-width="3" paint-order="stroke">{c["k"]}: {attr(c["name"])} (#{c["number"]}, '
                   f'{len(c["flags"])} flags, {c["max_turns"]} turns)</text>')
        ly += 18
    out.append("</svg>")
    return "\n".join(out) + "\n"


def hand_kept_placed(src):
    placed = []
    root = src["hand_scene"].getroot()
    for group in ("Obstacles", "Decoration"):
        for g in root.iter("object"):
            if g.get("name") == group:
                for u in g.iter("use"):
                    x, y, rot = position_of(u)
                    placed.append({"group": group, "name": u.get("name"), "template": u.get("template"),
                                   "x": x, "y": y, "rotation": rot, "scale": float(u.get("scale", "1"))})
    return placed


# ---------------------------------------------------------------- putting it together


def build(root, only):
    """Every output as {path relative to root: text}, and the overview pictures apart."""
    art = Art(root)
    templates = Templates(root)
    src_dir = os.path.join(root, "tools", "courses", "src")
    files = sorted(f for f in os.listdir(src_dir) if f.endswith(".toml")) if os.path.isdir(src_dir) else []
    if not files:
        raise SourceError("tools/courses/src: no course sources")
    sources = [load_source(os.path.join(src_dir, f), art, templates) for f in files]
    known = {s["scene"] for s in sources}
    for name in only:
        if name not in known:
            raise SourceError(f"no source tools/courses/src/{name}.toml")
    challenges = load_challenge_table(root)
    services = game_services(root)
    by_number = {}
    names = set()
    for s in sources:
        for c in s["courses"]:
            c["scene"] = s["scene"]
            if c["number"] in by_number:
                raise SourceError(f"{c['where']}: number {c['number']} is used twice (also {by_number[c['number']]['where']})")
            by_number[c["number"]] = c
            names.add(c["name"])
            check_course(s, c, challenges, services)
    for name in challenges:
        if name not in names:
            warn(f"tools/courses/challenges.toml: no course named '{name}'")

    outputs, overviews = {}, {}
    chosen = [s for s in sources if not only or s["scene"] in only]
    for s in chosen:
        if s["generated"]:
            placed = place_objects(s, templates)
            outputs[f"resources/scenes/{s['scene']}.xml"] = scene_xml(s, placed)
            outputs[f"resources/scenes/{s['scene']}-preview.xml"] = preview_xml(s)
        else:
            placed = hand_kept_placed(s)
        for c in s["courses"]:
            outputs[f"resources/art/course-icons/{s['scene']}-{c['k']}.svg"] = icon_svg(s, c, art)
        overviews[f"tools/courses/out/{s['scene']}-overview.svg"] = overview_svg(s, placed, art, templates)
    kept = kept_catalogue_courses(root, known)
    for n, (scene, block) in sorted(kept.items()):
        if n in by_number:
            raise SourceError(f"{by_number[n]['where']}: number {n} is used by a course of {scene}, "
                              "which has no source here (resources/courses.xml)")
        warn(f"resources/courses.xml: course {n} of scene {scene} has no source here; kept as it is")
    entries = {**{n: block for n, (_, block) in kept.items()}, **by_number}
    outputs["resources/courses.xml"] = catalogue_xml([entries[n] for n in sorted(entries)])
    with open(art.images_path, encoding="utf-8") as f:
        outputs["resources/art/images.txt"] = images_txt(f.read(), sources)
    stale = []
    icon_dir = os.path.join(root, "resources", "art", "course-icons")
    scenes = "|".join(re.escape(s["scene"]) for s in chosen) if only else r"[a-z0-9-]+"
    pattern = re.compile(r"(" + scenes + r")-\d+\.svg$")
    for f in sorted(os.listdir(icon_dir)) if os.path.isdir(icon_dir) else []:
        rel = f"resources/art/course-icons/{f}"
        if pattern.fullmatch(f) and rel not in outputs:
            stale.append(rel)
    if not only:
        # Scenes this tool wrote from a source that is gone (or is hand-kept now).
        scene_dir = os.path.join(root, "resources", "scenes")
        for f in sorted(os.listdir(scene_dir)):
            rel = f"resources/scenes/{f}"
            if not f.endswith(".xml") or rel in outputs:
                continue
            with open(os.path.join(scene_dir, f), encoding="utf-8") as g:
                head = g.read(1000)
            if "Written by tools/courses/coursegen.py" in head:
                stale.append(rel)
    return outputs, overviews, stale


def main(argv=None):
    parser = argparse.ArgumentParser(description="Turns tools/courses/src/*.toml into course scenes, "
                                     "icons and the course catalogue (see tools/courses/FORMAT.md).")
    parser.add_argument("scenes", nargs="*", help="only these scenes' files (the catalogue is always whole)")
    parser.add_argument("--root", default=DEFAULT_ROOT, help="the game's source tree (default: this script's)")
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a written file is stale")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        outputs, overviews, stale = build(root, args.scenes)
    except SourceError as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    if args.check:
        differ = []
        for rel, text in sorted(outputs.items()):
            try:
                with open(os.path.join(root, rel), encoding="utf-8", newline="") as f:
                    if f.read() == text:
                        continue
            except OSError:
                pass
            differ.append(rel)
        differ += [f"{rel} (no course has it any more)" for rel in stale]
        if differ:
            print("stale course outputs (run python3 tools/courses/coursegen.py):", file=sys.stderr)
            for rel in differ:
                print("  " + rel, file=sys.stderr)
            return 1
        print(f"course outputs are current ({len(outputs)} files)")
        return 0
    written = 0
    for rel, text in sorted(list(outputs.items()) + list(overviews.items())):
        path = os.path.join(root, rel)
        try:
            with open(path, encoding="utf-8", newline="") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        written += 1
        print("wrote " + rel)
    for rel in stale:
        os.remove(os.path.join(root, rel))
        print("removed " + rel)
    if not written and not stale:
        print("nothing to change")
    return 0


if __name__ == "__main__":
    sys.exit(main())
