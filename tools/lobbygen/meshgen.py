"""Mesh files for the shapes the built-ins cannot give: the ten piece outlines as the picture
generator draws them (tools/artgen/Pieces.cpp), cut flat (a punched hole) or extruded with a
bevelled top (a die, a piece), and rounded plates.

Outlines are built in the pictures' unit frame (about -1..1, y down) from the same primitives as
the pictures: rounded polygons are polygons grown by a radius (round convex corners, sharp
concave ones), unions of discs and polygons are traced ray by ray from their middle. Each look
is then centred on its bounds, scaled to a largest extent of 1 and laid on the x-z plane with
the picture's top toward +z. Caps are triangulated by ear clipping.

Mesh files follow the engine's winding: seen from its front a triangle runs clockwise in the
right-handed sense, i.e. dot(cross(b - a, c - a), normal) < 0 (Mesh.h); `Mesh.tri` turns any
triangle it is given that way round.
"""
import functools
import json
import math
from pathlib import Path

from docs import write_text

TAU = 2.0 * math.pi


# --- 2D helpers ---------------------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def cross2(a, b):
    return a[0] * b[1] - a[1] * b[0]


def length(a):
    return math.hypot(a[0], a[1])


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n) if n > 1e-12 else (0.0, 0.0)


def rotated(v, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def from_angle(a):
    return (math.cos(a), math.sin(a))


def area(poly):
    """Signed area; positive when the points run counter-clockwise in the math sense (x right,
    second axis up)."""
    s = 0.0
    for i in range(len(poly)):
        s += cross2(poly[i - 1], poly[i])
    return s * 0.5


def ccw(poly):
    return list(poly) if area(poly) > 0 else list(reversed(poly))


def inside(p, poly):
    c = False
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[i - 1]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if p[0] < x:
                c = not c
    return c


def edge_normals(poly):
    """Outward unit normal of edge i (from point i to point i + 1) of a counter-clockwise polygon."""
    out = []
    n = len(poly)
    for i in range(n):
        d = norm(sub(poly[(i + 1) % n], poly[i]))
        out.append((d[1], -d[0]))
    return out


# --- outlines of the picture generator's primitives ---------------------------------------------

def circle(centre, radius, steps=64):
    return [(centre[0] + math.cos(TAU * i / steps) * radius, centre[1] + math.sin(TAU * i / steps) * radius)
            for i in range(steps)]


def regular_points(centre, radius, corners, rotation=0.0):
    return [(centre[0] + from_angle(-math.pi / 2 + rotation + TAU * i / corners)[0] * radius,
             centre[1] + from_angle(-math.pi / 2 + rotation + TAU * i / corners)[1] * radius) for i in range(corners)]


def star_points(centre, outer, inner, tips, rotation=0.0):
    out = []
    for i in range(tips * 2):
        a = -math.pi / 2 + rotation + math.pi * i / tips
        rad = outer if i % 2 == 0 else inner
        out.append((centre[0] + math.cos(a) * rad, centre[1] + math.sin(a) * rad))
    return out


def grown(poly, radius, arc_step=math.radians(9)):
    """The polygon grown by `radius`: convex corners become arcs, concave ones stay sharp."""
    poly = ccw(poly)
    normals = edge_normals(poly)
    n = len(poly)
    out = []
    for i in range(n):
        p = poly[i]
        n_in, n_out = normals[i - 1], normals[i]
        turn = cross2(sub(p, poly[i - 1]), sub(poly[(i + 1) % n], p))
        if turn > 1e-12:
            a0 = math.atan2(n_in[1], n_in[0])
            a1 = math.atan2(n_out[1], n_out[0])
            while a1 < a0:
                a1 += TAU
            steps = max(1, int(math.ceil((a1 - a0) / arc_step)))
            for k in range(steps + 1):
                d = from_angle(a0 + (a1 - a0) * k / steps)
                out.append((p[0] + d[0] * radius, p[1] + d[1] * radius))
        else:
            m = norm((n_in[0] + n_out[0], n_in[1] + n_out[1]))
            c = max(m[0] * n_in[0] + m[1] * n_in[1], 0.2)
            out.append((p[0] + m[0] * radius / c, p[1] + m[1] * radius / c))
    return out


def rounded_polygon(centre, radius, corners, rotation, rnd):
    apothem = radius * math.cos(math.pi / corners)
    inner = (apothem - rnd) / math.cos(math.pi / corners)
    return grown(regular_points(centre, inner, corners, rotation), rnd)


def rounded_star(centre, outer, inner, tips, rotation, rnd):
    return grown(star_points(centre, outer - rnd, inner - rnd, tips, rotation), rnd)


def rounded_box(centre, half, rnd):
    hx, hy = half[0] - rnd, half[1] - rnd
    cx, cy = centre
    return grown([(cx - hx, cy - hy), (cx + hx, cy - hy), (cx + hx, cy + hy), (cx - hx, cy + hy)], rnd)


def wrap_angle(a):
    while a > math.pi:
        a -= TAU
    while a < -math.pi:
        a += TAU
    return a


def crescent(centre, radius, cut_centre, cut_radius, rnd, steps=48):
    """A disc with a disc cut off, tips rounded, built like the picture generator's."""
    ra, rb = radius - rnd, cut_radius + rnd
    axis = sub(cut_centre, centre)
    d = length(axis)
    u = (axis[0] / d, axis[1] / d)
    a = (ra * ra - rb * rb + d * d) / (2.0 * d)
    alpha = math.acos(max(-1.0, min(1.0, a / ra)))
    axis_angle = math.atan2(u[1], u[0])
    pts = []
    for i in range(steps + 1):
        t = axis_angle + alpha + (TAU - 2.0 * alpha) * i / steps
        pts.append((centre[0] + math.cos(t) * ra, centre[1] + math.sin(t) * ra))
    s = math.atan2(pts[-1][1] - cut_centre[1], pts[-1][0] - cut_centre[0])
    e = math.atan2(pts[0][1] - cut_centre[1], pts[0][0] - cut_centre[0])
    delta = wrap_angle(e - s)
    mid = from_angle(s + delta * 0.5)
    if mid[0] * -u[0] + mid[1] * -u[1] < 0:
        delta += -TAU if delta > 0 else TAU
    for i in range(1, steps):
        pts.append((cut_centre[0] + math.cos(s + delta * i / steps) * rb,
                    cut_centre[1] + math.sin(s + delta * i / steps) * rb))
    return grown(pts, rnd)


def heart_parts(centre, size, rnd):
    """The picture generator's heart: two lobes and the lines that touch them from the tip,
    grown by `rnd` (a union of grown parts is the grown union)."""
    k = size / 1.92
    r = rnd / k
    lobe = 0.50 - r
    tip = (0.0, 0.92 - r * 1.6)
    touch = []
    for side in (-1.0, 1.0):
        c = (0.46 * side, -0.28)
        to_c = sub(c, tip)
        d = length(to_c)
        a = math.asin(lobe / d)
        reach = math.sqrt(d * d - lobe * lobe)
        dn = (to_c[0] / d, to_c[1] / d)
        p1 = tuple(tip[i] + rotated(dn, a)[i] * reach for i in range(2))
        p2 = tuple(tip[i] + rotated(dn, -a)[i] * reach for i in range(2))
        touch.append(p1 if side * p1[0] > side * p2[0] else p2)
    mid = (0.0, (0.92 - 0.78) * 0.5)

    def place(pts):  # unit heart frame -> picture frame
        return [((x - mid[0]) * k + centre[0], (y - mid[1]) * k + centre[1]) for x, y in pts]

    lobes = [place(circle(c, lobe + r, 72)) for c in ((-0.46, -0.28), (0.46, -0.28))]
    body = place(grown([tip, touch[1], (0.46, -0.28), (-0.46, -0.28), touch[0]], r))
    return lobes + [body]


def traced(parts, centre, rays=180):
    """The outline of a union of polygons that every ray from `centre` leaves once."""
    out = []
    far = 1.6  # every look fits well inside this in the unit frame
    for i in range(rays):
        d = from_angle(TAU * i / rays)

        def at(t):
            return (centre[0] + d[0] * t, centre[1] + d[1] * t)

        def filled(t):
            p = at(t)
            return any(inside(p, poly) for poly in parts)

        t = far
        while t > 0 and not filled(t):
            t -= 0.01
        lo, hi = max(t, 0.0), t + 0.01
        for _ in range(24):
            m = (lo + hi) * 0.5
            if filled(m):
                lo = m
            else:
                hi = m
        out.append(at((lo + hi) * 0.5))
    return out


def rotate_all(parts, pivot, angle):
    return [[(pivot[0] + rotated(sub(p, pivot), angle)[0], pivot[1] + rotated(sub(p, pivot), angle)[1]) for p in poly]
            for poly in parts]


def capsule(a, b, half_width, steps=10):
    d = norm(sub(b, a))
    n = (d[1], -d[0])
    pts = []
    base = math.atan2(n[1], n[0])
    for k in range(steps + 1):  # round end at b, from +n to -n through +d
        t = base + math.pi * k / steps
        pts.append((b[0] + math.cos(t) * half_width, b[1] + math.sin(t) * half_width))
    for k in range(steps + 1):  # round end at a
        t = base + math.pi + math.pi * k / steps
        pts.append((a[0] + math.cos(t) * half_width, a[1] + math.sin(t) * half_width))
    return ccw(pts)


def simplified(poly, tolerance):
    """Drops points closer than `tolerance` to the line through their neighbours, one at a time,
    the least needed first (deterministic)."""
    pts = list(poly)
    while len(pts) > 8:
        best, best_i = None, -1
        n = len(pts)
        for i in range(n):
            a, p, b = pts[i - 1], pts[i], pts[(i + 1) % n]
            ab = sub(b, a)
            lab = length(ab)
            dist = abs(cross2(ab, sub(p, a))) / lab if lab > 1e-12 else length(sub(p, a))
            if best is None or dist < best:
                best, best_i = dist, i
        if best > tolerance:
            break
        del pts[best_i]
    return pts


def unit_parts(look):
    """The parts of a look, in the picture frame, as the pictures draw them."""
    if look == "Circle":
        return [circle((0, 0), 0.92, 72)]
    if look == "Square":
        return [rounded_box((0, 0), (0.80, 0.80), 0.22)]
    if look == "Star":
        return [rounded_star((0, 0.06), 1.04, 0.50, 5, 0.0, 0.14)]
    if look == "Heart":
        return [traced(heart_parts((0, 0.03), 1.90, 0.095), (0, 0.05))]
    if look == "Moon":
        return rotate_all([crescent((0, 0), 0.96, (0.52, -0.34), 0.68, 0.10)], (0, 0), 0.12)
    if look == "Triangle":
        return [rounded_polygon((0, 0.16), 1.10, 3, 0.0, 0.18)]
    if look == "Flower":
        parts = [circle((0, 0), 0.50)]
        for i in range(5):
            c = from_angle(-math.pi * 0.5 + TAU * i / 5.0)
            parts.append(circle((c[0] * 0.52, c[1] * 0.52), 0.44))
        return [traced(parts, (0, 0), 200)]
    if look == "Diamond":
        pts = [(-0.46, -0.74), (0.46, -0.74), (0.98, -0.24), (0.0, 0.96), (-0.98, -0.24)]
        return [grown([(x * 0.95, y * 0.95) for x, y in pts], 0.05)]
    if look == "Sun":
        return [traced([rounded_star((0, 0), 1.0, 0.66, 10, 0.0, 0.07), circle((0, 0), 0.64)], (0, 0), 240)]
    if look == "Clover":
        # Four heart leaves whose tips point at the middle, a disc and a cross closing the slits
        # between them (one traced outline), and the stem on its own.
        m = (0.0, -0.03)
        leaves = []
        for i in range(4):
            angle = math.pi * 0.25 + math.pi * 0.5 * i
            c = rotated((0, -0.46), angle)
            leaves += rotate_all(heart_parts((c[0] + m[0], c[1] + m[1]), 1.0, 0.05), (c[0] + m[0], c[1] + m[1]),
                                 angle)
        leaves += [circle(m, 0.22), capsule((m[0] - 0.34, m[1]), (m[0] + 0.34, m[1]), 0.07),
                   capsule((m[0], m[1] - 0.34), (m[0], m[1] + 0.34), 0.07)]
        stem = [capsule((0.0, 0.15), (0.06, 0.62), 0.10), capsule((0.06, 0.62), (0.24, 0.98), 0.10)]
        return [traced(leaves, m, 240)] + stem
    raise SystemExit(f"meshgen: no outline for the look {look}")


# The press heads' looks, in press order: the one list both generators read
# (tools/common/press_heads.json; its pictures-only looks are tools/artgen's alone).
HEAD_LOOKS = [row for row in json.loads((Path(__file__).resolve().parent.parent / "common" / "press_heads.json")
                                        .read_text(encoding="utf-8"))["looks"] if row["head"]]
LOOKS = tuple(row["name"] for row in HEAD_LOOKS)


@functools.lru_cache(maxsize=None)
def look_outline(look):
    """The look's parts on the x-z plane (picture top toward +z), counter-clockwise, centred on
    their bounds and scaled to a largest extent of 1."""
    parts = [simplified(ccw(p), 0.0025) for p in unit_parts(look)]
    xs = [p[0] for poly in parts for p in poly]
    ys = [p[1] for poly in parts for p in poly]
    cx, cy = (min(xs) + max(xs)) * 0.5, (min(ys) + max(ys)) * 0.5
    s = 1.0 / max(max(xs) - min(xs), max(ys) - min(ys))
    return [ccw([((x - cx) * s, -(y - cy) * s) for x, y in poly]) for poly in parts]


def rounded_rect(width, depth, rnd):
    return ccw(rounded_box((0, 0), (width / 2, depth / 2), rnd))


# --- triangulation --------------------------------------------------------------------------------

def in_triangle(p, a, b, c):
    """Strictly inside: a point on an edge (where an outline touches itself) blocks nothing."""
    d1, d2, d3 = cross2(sub(b, a), sub(p, a)), cross2(sub(c, b), sub(p, b)), cross2(sub(a, c), sub(p, c))
    return d1 > 1e-14 and d2 > 1e-14 and d3 > 1e-14


def deduplicated(poly, eps=1e-5):
    out = []
    for p in poly:
        if not out or length(sub(p, out[-1])) > eps:
            out.append(p)
    while len(out) > 3 and length(sub(out[0], out[-1])) <= eps:
        out.pop()
    return out


def ear_clip(poly):
    """Triangles (index triples into poly, counter-clockwise) of a simple counter-clockwise
    polygon. Of the ears, the one with the widest smallest angle is cut first, which keeps long
    slivers out of caps."""
    idx = list(range(len(poly)))
    tris = []

    def quality(i_prev, i, i_next):
        a, b, c = poly[i_prev], poly[i], poly[i_next]
        angles = []
        for p, q, s in ((a, b, c), (b, c, a), (c, a, b)):
            u, v = norm(sub(q, p)), norm(sub(s, p))
            angles.append(math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1]))))
        return min(angles)

    while len(idx) > 3:
        n = len(idx)
        best, best_k = -1.0, -1
        for k in range(n):
            i_prev, i, i_next = idx[k - 1], idx[k], idx[(k + 1) % n]
            a, b, c = poly[i_prev], poly[i], poly[i_next]
            if cross2(sub(b, a), sub(c, b)) <= 1e-14:
                continue  # reflex or flat corner
            if any(in_triangle(poly[j], a, b, c) for j in idx if j not in (i_prev, i, i_next)):
                continue
            q = quality(i_prev, i, i_next)
            if q > best:
                best, best_k = q, k
        if best_k < 0:
            # Only flat corners left (points on a line): drop one and go on.
            for k in range(n):
                a, b, c = poly[idx[k - 1]], poly[idx[k]], poly[idx[(k + 1) % n]]
                if abs(cross2(sub(b, a), sub(c, b))) <= 1e-12:
                    del idx[k]
                    break
            else:
                raise SystemExit("meshgen: the outline is not a simple polygon; no ear to cut")
            continue
        k = best_k
        tris.append((idx[k - 1], idx[k], idx[(k + 1) % len(idx)]))
        del idx[k]
    tris.append((idx[0], idx[1], idx[2]))
    return tris


# --- meshes -------------------------------------------------------------------------------------

class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.i = [], [], [], []

    def vertex(self, p, n, uv=(0.0, 0.0)):
        self.v.append(tuple(p))
        self.n.append(tuple(n))
        self.uv.append(tuple(uv))
        return len(self.v) - 1

    def tri(self, a, b, c, facing):
        """A triangle wound so that it is seen from the side `facing` points to."""
        pa, pb, pc = self.v[a], self.v[b], self.v[c]
        u = [pb[k] - pa[k] for k in range(3)]
        w = [pc[k] - pa[k] for k in range(3)]
        cr = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        if cr[0] * facing[0] + cr[1] * facing[1] + cr[2] * facing[2] > 0:
            b, c = c, b
        self.i += [a, b, c]

    def quad(self, a, b, c, d, facing):
        self.tri(a, b, c, facing)
        self.tri(a, c, d, facing)

    def cap(self, poly, y, up, uv_of=None):
        poly = deduplicated(poly)
        base = len(self.v)
        for x, z in poly:
            self.vertex((x, y, z), (0, 1 if up else -1, 0), uv_of((x, z)) if uv_of else (x + 0.5, z + 0.5))
        for a, b, c in ear_clip(poly):
            self.tri(base + a, base + b, base + c, (0, 1 if up else -1, 0))

    def write(self, rel):
        def nums(values):
            return "[" + ", ".join(_num(x) for x in values) + "]"

        def block(items):
            lines, line = [], ""
            for it in items:
                piece = it + ", "
                if len(line) + len(piece) > 110:
                    lines.append(line.rstrip())
                    line = ""
                line += piece
            lines.append(line.rstrip().rstrip(","))
            return "[\n    " + "\n    ".join(lines) + "\n  ]"

        text = "{\n"
        text += '  "vertices": ' + block([nums(p) for p in self.v]) + ",\n"
        text += '  "normals": ' + block([nums(p) for p in self.n]) + ",\n"
        text += '  "uvs": ' + block([nums(p) for p in self.uv]) + ",\n"
        text += '  "indices": ' + block([str(i) for i in self.i]) + "\n}\n"
        write_text(rel + ".mesh.json", text)
        return rel[:-len(".mesh.json")] if rel.endswith(".mesh.json") else rel


def _num(x):
    y = round(float(x), 4)
    if y == 0:
        return "0"
    if y == int(y):
        return str(int(y))
    return repr(y)


def inset(poly, d):
    """Each point moved `d` inward along its corner's bisector (a mitred offset). Where a corner
    is rounder than `d`, its points would cross over: those edges, turned round, are closed up."""
    normals = edge_normals(poly)
    src, out = list(poly), []
    for i, p in enumerate(poly):
        n_in, n_out = normals[i - 1], normals[i]
        m = norm((n_in[0] + n_out[0], n_in[1] + n_out[1]))
        c = max(m[0] * n_in[0] + m[1] * n_in[1], 0.35)
        out.append((p[0] - m[0] * d / c, p[1] - m[1] * d / c))
    # Closed-up points stay in the list (twice), so that the result still pairs with poly.
    changed = True
    while changed:
        changed = False
        for i in range(len(out)):
            j = (i + 1) % len(out)
            a, b = sub(src[j], src[i]), sub(out[j], out[i])
            if a[0] * b[0] + a[1] * b[1] < -1e-15:
                mid = ((out[i][0] + out[j][0]) / 2, (out[i][1] + out[j][1]) / 2)
                out[i] = out[j] = mid
                changed = True
    return out


def vertex_normals(poly, smooth_degrees):
    """Per corner: the shared normal where the outline turns gently, or None at a crease."""
    normals = edge_normals(poly)
    limit = math.radians(smooth_degrees)
    out = []
    for i in range(len(poly)):
        a, b = normals[i - 1], normals[i]
        turn = math.acos(max(-1.0, min(1.0, a[0] * b[0] + a[1] * b[1])))
        out.append(norm((a[0] + b[0], a[1] + b[1])) if turn < limit else None)
    return normals, out


def extrude(mesh, poly, y0, y1, bevel=0.0, bottom=True, smooth_degrees=32, uv_of=None):
    """A prism of the counter-clockwise outline from y0 to y1, its top edge bevelled by `bevel`
    (45 degrees)."""
    poly = deduplicated(poly)
    n = len(poly)
    edge_n, corner_n = vertex_normals(poly, smooth_degrees)
    top = inset(poly, bevel) if bevel > 0 else poly
    y_side = y1 - bevel
    perimeter = sum(length(sub(poly[(i + 1) % n], poly[i])) for i in range(n))
    s = 0.0
    for i in range(n):
        j = (i + 1) % n
        en = edge_n[i]
        na = corner_n[i] or en
        nb = corner_n[j] or en
        seg = length(sub(poly[j], poly[i]))
        u0, u1 = s / perimeter, (s + seg) / perimeter
        s += seg
        face = (en[0], 0.0, en[1])
        a = mesh.vertex((poly[i][0], y0, poly[i][1]), (na[0], 0, na[1]), (u0, 0))
        b = mesh.vertex((poly[j][0], y0, poly[j][1]), (nb[0], 0, nb[1]), (u1, 0))
        c = mesh.vertex((poly[j][0], y_side, poly[j][1]), (nb[0], 0, nb[1]), (u1, 1))
        d = mesh.vertex((poly[i][0], y_side, poly[i][1]), (na[0], 0, na[1]), (u0, 1))
        mesh.quad(a, b, c, d, face)
        if bevel > 0:
            k = 1 / math.sqrt(2)
            ba = mesh.vertex((poly[i][0], y_side, poly[i][1]), (na[0] * k, k, na[1] * k), (u0, 1))
            bb = mesh.vertex((poly[j][0], y_side, poly[j][1]), (nb[0] * k, k, nb[1] * k), (u1, 1))
            bc = mesh.vertex((top[j][0], y1, top[j][1]), (nb[0] * k, k, nb[1] * k), (u1, 1))
            bd = mesh.vertex((top[i][0], y1, top[i][1]), (na[0] * k, k, na[1] * k), (u0, 1))
            mesh.quad(ba, bb, bc, bd, (en[0] * k, k, en[1] * k))
    mesh.cap(top, y1, True, uv_of)
    if bottom:
        mesh.cap(poly, y0, False, uv_of)


def scaled(poly, s):
    return [(x * s, z * s) for x, z in poly]


def look_mesh(rel, look, width, y0, y1, bevel, flat=False, grow=0.0):
    """A look's outline `width` across: a flat cap at y1 (flat) or a bevelled prism."""
    mesh = Mesh()
    for part in look_outline(look):
        poly = scaled(part, width)
        if grow:
            poly = inset(poly, -grow)
        if flat:
            mesh.cap(poly, y1, True)
        else:
            extrude(mesh, poly, y0, y1, bevel)
    return mesh.write(rel)


def plate_mesh(rel, width, depth, thickness, rnd, bevel):
    """A board plate: its top at y 0, left to right along x; the picture spans the whole top."""
    mesh = Mesh()

    def uv_of(p):
        return (p[0] / width + 0.5, p[1] / depth + 0.5)

    extrude(mesh, rounded_rect(width, depth, rnd), -thickness, 0.0, bevel, uv_of=uv_of)
    return mesh.write(rel)
