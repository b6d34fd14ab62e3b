#!/usr/bin/env python3
"""Builds the detective as a skeletal figure, with her outfits, at build time.

    python3 detective.py OUT_DIR SCRATCH_DIR OUTFIT_TABLE [RSVG_CONVERT]
    python3 detective.py --poses SHEET.svg       # her moves at a few moments, to look at

Writes OUT_DIR/Skeletons/zhentan.json (bones, slots, setup attachments, animations and the atlas of
its textures), every outfit's textures for every dressable slot under OUT_DIR/clothes/ (plain and seen
through smoke under clothes/dajiayanwu/), the outfits' icons and drawings under OUT_DIR/UI/Texture/,
"clothes/clothes000" and "UI/Cloth/none". Parts are drawn as SVG in SCRATCH_DIR and turned into PNG by
rsvg-convert, many at once. Outfit 1 is the setup look: its textures are the setup regions.
"""
import json
import math
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The build runs this from the source tree: leave no compiled modules there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import parts  # noqa: E402
from outfits import OUTFITS, outfit  # noqa: E402

PX = 100.0  # region pixels per skeleton unit

# name, parent, x, y (units, in the parent's frame), rotation (degrees)
BONES = [
    ("root", None, 0, 0, 0),
    ("hips", "root", 0, 1.50, 0),
    ("torso", "hips", 0, 0.20, 0),
    ("neck", "torso", 0, 1.05, 0),
    ("head", "neck", 0, 0.10, 0),
    ("hat", "head", 0, 1.18, 0),
    ("arml", "torso", 0.58, 1.02, 8),
    ("arml2", "arml", 0, -0.68, 0),
    ("handl", "arml2", 0, -0.60, 0),
    ("armr", "torso", -0.58, 1.02, -8),
    ("armr2", "armr", 0, -0.68, 0),
    ("handr", "armr2", 0, -0.60, 0),
    ("legl", "hips", 0.26, 0, 0),
    ("legl2", "legl", 0, -0.72, 0),
    ("legr", "hips", -0.26, 0, 0),
]


def _mirror(side, body):
    return body if side > 0 else f'<g transform="scale(-1,1)">{body}</g>'


def _shoe_at(y0, side):
    return lambda o, uid: f'<g transform="translate(0,{y0}) scale({side},1)">{parts.shoe(o, uid)}</g>'


# Slots in draw order: name, bone, region box in the bone's pixels (centre x, centre y with y up,
# width, height), drawing, dressable. The outfit textures of a dressable slot have its region's size.
SLOTS = [
    ("maozihou", "hat", (0, -5, 210, 130), parts.hat_back, True),
    ("hairback", "head", (0, 60, 170, 150), parts.hair_back, False),
    ("leg", "legr", (0, -70, 40, 150), lambda o, u: parts.leg_piece(o, u, -5, 145, True), True),
    ("legl01", "legl", (0, -38, 40, 84), lambda o, u: parts.leg_piece(o, u, -4, 80, True), True),
    ("legl02", "legl2", (0, -36, 38, 72), lambda o, u: parts.leg_piece(o, u, 0, 72), True),
    ("shoer", "legr", (-8, -130, 72, 44), _shoe_at(150, -1), True),
    ("shoel", "legl2", (8, -58, 72, 44), _shoe_at(78, 1), True),
    ("body02", "hips", (0, -35, 200, 125), parts.skirt, True),
    ("body01", "torso", (0, 60, 140, 140), parts.torso, True),
    ("xianglian", "torso", (0, 100, 16, 16), lambda o, u: parts.neck_piece(o, u, True), True),
    ("armr01", "armr", (0, -36, 40, 84), lambda o, u: _mirror(-1, parts.upper_arm(o, u)), True),
    ("armr02", "armr2", (0, -28, 38, 76), lambda o, u: _mirror(-1, parts.forearm(o, u)), True),
    ("handr", "handr", (0, -14, 34, 34), lambda o, u: _mirror(-1, parts.hand(o, u)), True),
    ("arml01", "arml", (0, -36, 40, 84), parts.upper_arm, True),
    ("arml02", "arml2", (0, -28, 38, 76), parts.forearm, True),
    ("handl", "handl", (0, -14, 34, 34), parts.hand, True),
    ("head", "head", (0, 60, 156, 140), parts.head, True),
    ("face", "head", (0, 40, 100, 60), parts.face, False),
    ("eyes", "head", (0, 70, 90, 36), lambda o, u: parts.eyes(o, u), False),
    ("hair", "head", (0, 100, 160, 110), parts.hair_front, False),
    ("maozi", "hat", (0, 40, 210, 140), parts.hat_front, True),
]
MESH_SLOTS = {"body02"}
# The neck piece's outfit textures are bigger than its setup region; they take their own size, centred
# where the setup piece sits, so every outfit's piece is drawn at this size.
NECK_OUTFIT_BOX = (0, 100, 80, 60)
DRESSABLE = [s[0] for s in SLOTS if s[4]]


def outfit_name(number):
    return f"cloth{number:02d}" if number < 10 else f"cloth{number}"


def texture_path(slot, number, fog=False):
    return f"clothes/{'dajiayanwu/' if fog else ''}{slot}/{outfit_name(number)}_{slot}"


# ---- SVG ----

FOG_FILTER = ('<filter id="fog" x="-5%" y="-5%" width="110%" height="110%">'
              '<feColorMatrix type="saturate" values="0.25"/>'
              '<feComponentTransfer><feFuncR type="linear" slope="0.7" intercept="0.22"/>'
              '<feFuncG type="linear" slope="0.7" intercept="0.22"/><feFuncB type="linear" slope="0.7" intercept="0.22"/>'
              '</feComponentTransfer><feGaussianBlur stdDeviation="0.9"/></filter>')


def region_svg(box, body, fog=False):
    cx, cy, w, h = box
    x0, y0 = cx - w / 2, -(cy + h / 2)
    inner = f'<g filter="url(#fog)">{body}</g>' if fog else body
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">'
            f'<defs>{FOG_FILTER}</defs>{inner}</svg>\n')


def slot_box(name):
    for s in SLOTS:
        if s[0] == name:
            return s[2]
    raise KeyError(name)


def slot_body(name, o, uid):
    for s in SLOTS:
        if s[0] == name:
            return s[3](o, uid)
    raise KeyError(name)


# ---- posing (the same bone arithmetic the runtime does) ----

def world_bones(pose=None):
    """World matrices [a, b, c, d, x, y] in units for the setup pose plus per-bone offsets
    {bone: (rotate, dx, dy, sx, sy)}."""
    pose = pose or {}
    out = {}
    for name, parent, x, y, rot in BONES:
        r, dx, dy, sx, sy = pose.get(name, (0, 0, 0, 1, 1))
        rad = math.radians(rot + r)
        cs, sn = math.cos(rad), math.sin(rad)
        la, lb, lc, ld = cs * sx, -sn * sy, sn * sx, cs * sy
        bx, by = x + dx, y + dy
        if parent is None:
            out[name] = [la, lb, lc, ld, bx, by]
            continue
        pa, pb, pc, pd, px, py = out[parent]
        out[name] = [pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                     pa * bx + pb * by + px, pc * bx + pd * by + py]
    return out


def compose(o, number, origin, scale=1.0, pose=None, closed_eyes=False):
    """The figure as SVG groups: feet at `origin` (canvas pixels), `scale` canvas pixels per region pixel."""
    bones = world_bones(pose)
    ox, oy = origin
    out = []
    for name, bone, box, draw, _ in SLOTS:
        a, b, c, d, x, y = bones[bone]
        m = (a * scale, -c * scale, -b * scale, d * scale, ox + x * PX * scale, oy - y * PX * scale)
        if name == "xianglian":
            box = NECK_OUTFIT_BOX
            body = parts.neck_piece(o, f"n{number}", False)
        elif name == "eyes":
            body = parts.eyes(o, "e", closed_eyes)
        else:
            body = draw(o, f"{name}{number}")
        cx, cy, w, h = box
        out.append(f'<g transform="matrix({" ".join(f"{v:.4f}" for v in m)})">'
                   f'<svg x="{cx - w / 2}" y="{-(cy + h / 2)}" width="{w}" height="{h}" '
                   f'viewBox="{cx - w / 2} {-(cy + h / 2)} {w} {h}" overflow="hidden">{body}</svg></g>')
    return "".join(out)


def drawing_svg(number):
    o = outfit(number)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="600" viewBox="0 0 400 600">'
            '<ellipse cx="200" cy="572" rx="110" ry="16" fill="#3b2a24" opacity="0.18"/>'
            f'{compose(o, number, (200, 570), 1.0)}</svg>\n')


CARD = {0: ("#f4e6c8", "#d8b27a"), 1: ("#fbe3a6", "#e3b341"), 2: ("#d6e9f5", "#6aa6d0"),
        3: ("#dcefd2", "#7fb878"), 4: ("#f3d9ec", "#c77fb0")}


def icon_svg(number, buy_type):
    o = outfit(number)
    fill, edge = CARD.get(buy_type, CARD[0])
    # The upper half, from the hat's top (513 region pixels over the feet) to the waist.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">'
            f'<rect x="6" y="6" width="188" height="188" rx="26" fill="{fill}" stroke="{edge}" stroke-width="8"/>'
            '<clipPath id="card"><rect x="10" y="10" width="180" height="180" rx="22"/></clipPath>'
            f'<g clip-path="url(#card)">{compose(o, number, (100, 14 + 513 * 0.56), 0.56)}</g></svg>\n')


# ---- skeleton data ----

def key_list(keys, kind):
    if kind == "rotate":
        return [{"time": t, "value": v} for t, v in keys]
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def loop(t, *values):
    """Keys evenly over t seconds through the values and back to the first."""
    n = len(values)
    return [(round(t * i / n, 3), v) for i, v in enumerate(values)] + [(t, values[0])]


def loop2(t, *values):
    n = len(values)
    return [(round(t * i / n, 3),) + tuple(v) for i, v in enumerate(values)] + [(t,) + tuple(values[0])]


def animations():
    A = {}
    # idle: breathing, a slow sway of the head and arms
    A["normal_daiji"] = {"bones": {
        "torso": {"scale": key_list(loop2(2.0, (1, 1), (1.0, 1.02)), "scale")},
        "head": {"rotate": key_list(loop(2.0, 0, -2, 0, 2), "rotate")},
        "arml": {"rotate": key_list(loop(2.0, 0, 3), "rotate")},
        "armr": {"rotate": key_list(loop(2.0, 0, -3), "rotate")},
        "hips": {"translate": key_list(loop2(2.0, (0, 0), (0, -0.01)), "translate")},
    }}
    # pleased: hands to the hips, chin up, a little hop
    A["normal_deyi"] = {"bones": {
        "hips": {"translate": key_list([(0, 0, 0), (0.3, 0, -0.04), (0.5, 0, 0.10), (0.7, 0, 0), (1.2, 0, 0)], "translate")},
        "head": {"rotate": key_list([(0, 0), (0.4, 8), (0.9, 8), (1.2, 0)], "rotate")},
        "arml": {"rotate": key_list([(0, 0), (0.3, 30), (0.9, 30), (1.2, 0)], "rotate")},
        "arml2": {"rotate": key_list([(0, 0), (0.3, -70), (0.9, -70), (1.2, 0)], "rotate")},
        "armr": {"rotate": key_list([(0, 0), (0.3, -30), (0.9, -30), (1.2, 0)], "rotate")},
        "armr2": {"rotate": key_list([(0, 0), (0.3, 70), (0.9, 70), (1.2, 0)], "rotate")},
        "torso": {"rotate": key_list([(0, 0), (0.4, -3), (0.9, -3), (1.2, 0)], "rotate")},
    }}
    # blink, on its own layer: only the eyes change
    A["normal_zhayan"] = {"slots": {"eyes": {"attachment": [
        {"time": 0, "name": "eyes_open"}, {"time": 2.6, "name": "eyes_closed"},
        {"time": 2.72, "name": "eyes_open"}, {"time": 3.0, "name": "eyes_open"}]}}}
    # the home floors: thinking, handing out, talking, watering, dancing
    A["home_use01"] = {"bones": {
        "armr": {"rotate": key_list(loop(1.2, 35, 38), "rotate")},
        "armr2": {"rotate": key_list(loop(1.2, 125, 120), "rotate")},
        "head": {"rotate": key_list(loop(1.2, -6, -3), "rotate")},
    }}
    A["home_use02"] = {"bones": {
        "arml": {"rotate": key_list([(0, 10), (0.5, 75), (0.8, 75), (1.2, 10)], "rotate")},
        "arml2": {"rotate": key_list([(0, 0), (0.5, 15), (0.8, 15), (1.2, 0)], "rotate")},
        "torso": {"rotate": key_list(loop(1.2, 0, -4), "rotate")},
        "head": {"rotate": key_list(loop(1.2, 0, -5), "rotate")},
    }}
    A["home_use03"] = {"bones": {
        "arml2": {"rotate": key_list(loop(1.2, 40, 70, 40, 55), "rotate")},
        "armr2": {"rotate": key_list(loop(1.2, -20, -35), "rotate")},
        "head": {"rotate": key_list(loop(1.2, 0, 4, 0, -4), "rotate")},
        "torso": {"scale": key_list(loop2(1.2, (1, 1), (1.0, 1.015)), "scale")},
    }}
    A["home_use04"] = {"bones": {
        "arml": {"rotate": key_list(loop(1.2, 60, 64), "rotate")},
        "arml2": {"rotate": key_list(loop(1.2, 20, 20), "rotate")},
        "handl": {"rotate": key_list(loop(1.2, -10, -35), "rotate")},
        "torso": {"rotate": key_list(loop(1.2, -3, -5), "rotate")},
        "head": {"rotate": key_list(loop(1.2, -8, -8), "rotate")},
    }}
    A["home_use05"] = {"bones": {
        "hips": {"translate": key_list(loop2(1.2, (0, 0), (0.06, 0.05), (0, 0), (-0.06, 0.05)), "translate")},
        "torso": {"rotate": key_list(loop(1.2, 0, -8, 0, 8), "rotate")},
        "arml": {"rotate": key_list(loop(1.2, 140, 120, 140, 160), "rotate")},
        "armr": {"rotate": key_list(loop(1.2, -140, -160, -140, -120), "rotate")},
        "legl": {"rotate": key_list(loop(1.2, 0, 12, 0, 0), "rotate")},
        "legl2": {"rotate": key_list(loop(1.2, 0, -20, 0, 0), "rotate")},
        "head": {"rotate": key_list(loop(1.2, 0, 6, 0, -6), "rotate")},
    }}
    return A


PART_DIR = "Skeletons/zhentan_parts"


def setup_texture(slot):
    if slot in DRESSABLE and slot != "xianglian":
        return texture_path(slot, 1)
    return f"{PART_DIR}/{'eyes_open' if slot == 'eyes' else slot}"


def skeleton_json():
    bones = []
    for name, parent, x, y, rot in BONES:
        b = {"name": name, "x": x, "y": y}
        if parent:
            b["parent"] = parent
        if rot:
            b["rotation"] = rot
        bones.append(b)
    slots, skin, regions = [], {}, []
    for name, bone, box, _, _ in SLOTS:
        cx, cy, w, h = box
        attachment = "eyes_open" if name == "eyes" else name
        slots.append({"name": name, "bone": bone, "attachment": attachment, "color": [1, 1, 1, 1]})
        entry = {"type": "region", "region": attachment, "x": cx / PX, "y": cy / PX,
                 "width": w / PX, "height": h / PX}
        if name in MESH_SLOTS:
            # The coat's skirt as a 4 x 3 grid over its box.
            verts, uvs, tris = [], [], []
            cols, rows = 4, 3
            for j in range(rows):
                for i in range(cols):
                    u, v = i / (cols - 1), j / (rows - 1)
                    verts += [round((cx - w / 2 + u * w) / PX, 4), round((cy - h / 2 + v * h) / PX, 4)]
                    uvs += [round(u, 4), round(v, 4)]
            for j in range(rows - 1):
                for i in range(cols - 1):
                    k = j * cols + i
                    tris += [k, k + 1, k + cols, k + 1, k + cols + 1, k + cols]
            entry = {"type": "mesh", "region": attachment, "vertices": verts, "uvs": uvs, "triangles": tris,
                     "width": w / PX, "height": h / PX}
        skin[name] = {attachment: entry}
        regions.append({"name": attachment, "texture": setup_texture(name)})
        if name == "eyes":
            skin[name]["eyes_closed"] = dict(entry, region="eyes_closed")
            regions.append({"name": "eyes_closed", "texture": f"{PART_DIR}/eyes_closed"})
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": animations(),
            "atlas": {"regions": regions}}


# ---- a sheet of the moves, for looking at them (--poses FILE.svg) ----

def _sample(keys, t, value):
    if not keys:
        return None
    if t <= keys[0]["time"]:
        return value(keys[0])
    for a, b in zip(keys, keys[1:]):
        if t <= b["time"]:
            f = (t - a["time"]) / (b["time"] - a["time"]) if b["time"] > a["time"] else 1
            va, vb = value(a), value(b)
            return tuple(x + (y - x) * f for x, y in zip(va, vb))
    return value(keys[-1])


def pose_at(anim, t):
    pose = {}
    for bone, tl in anim.get("bones", {}).items():
        r = _sample(tl.get("rotate", []), t, lambda k: (k["value"],))
        tr = _sample(tl.get("translate", []), t, lambda k: (k["x"], k["y"]))
        sc = _sample(tl.get("scale", []), t, lambda k: (k["x"], k["y"]))
        pose[bone] = ((r or (0,))[0], *(tr or (0, 0)), *(sc or (1, 1)))
    return pose


def poses_svg(number=1):
    o = outfit(number)
    cells = []
    anims = animations()
    for row, (name, anim) in enumerate(anims.items()):
        times = sorted({k["time"] for tl in anim.get("bones", {}).values() for ks in tl.values() for k in ks}) or [0]
        for col, t in enumerate([times[0], times[-1] * 0.25, times[-1] * 0.5, times[-1] * 0.75]):
            cells.append(f'<text x="{col * 220 + 10}" y="{row * 300 + 20}" font-size="16">{name} {t:.2f}</text>' +
                         compose(o, number, (col * 220 + 110, row * 300 + 290), 0.5, pose_at(anim, t)))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="880" height="{300 * len(anims)}">'
            f'<rect width="100%" height="100%" fill="#fff"/>{"".join(cells)}</svg>\n')


# ---- writing ----

def read_table(path):
    with open(path, encoding="utf-8") as f:
        t = json.load(f)
    cols = [c["name"] for c in t["columns"]]
    return [dict(zip(cols, r)) for r in t["rows"]]


def main(argv):
    if len(argv) == 3 and argv[1] == "--poses":
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(poses_svg())
        return 0
    out_dir, scratch, table = argv[1], argv[2], argv[3]
    rsvg = argv[4] if len(argv) > 4 else "rsvg-convert"
    jobs = []  # (svg text, resource path)

    for number in sorted(OUTFITS):
        o = outfit(number)
        for slot in DRESSABLE:
            if slot == "xianglian":
                box, body = NECK_OUTFIT_BOX, parts.neck_piece(o, f"n{number}", False)
            else:
                box, body = slot_box(slot), slot_body(slot, o, f"{slot}{number}")
            jobs.append((region_svg(box, body), texture_path(slot, number)))
            jobs.append((region_svg(box, body, fog=True), texture_path(slot, number, fog=True)))

    o1 = outfit(1)
    for name, bone, box, draw, dressable in SLOTS:
        if name == "xianglian":
            jobs.append((region_svg(box, parts.neck_piece(o1, "n0", True)), f"{PART_DIR}/xianglian"))
        elif name == "eyes":
            jobs.append((region_svg(box, parts.eyes(o1, "e")), f"{PART_DIR}/eyes_open"))
            jobs.append((region_svg(box, parts.eyes(o1, "e", True)), f"{PART_DIR}/eyes_closed"))
        elif not dressable:
            jobs.append((region_svg(box, draw(o1, name)), f"{PART_DIR}/{name}"))

    jobs.append(('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
                 '<rect width="64" height="64" fill="#cfc6b8"/>'
                 '<path d="M0 16 H64 M0 32 H64 M0 48 H64 M16 0 V64 M32 0 V64 M48 0 V64" stroke="#bdb3a4" stroke-width="2"/>'
                 '</svg>\n', "clothes/clothes000"))
    jobs.append(('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4"></svg>\n',
                 "UI/Cloth/none"))

    for row in read_table(table):
        number = int(row["key"])
        if number not in OUTFITS:
            print(f"detective.py: outfit {number} of the table has no drawing", file=sys.stderr)
            return 1
        jobs.append((icon_svg(number, int(row["BuyType"])), "UI/Texture/" + row["Icon"]))
        jobs.append((drawing_svg(number), "UI/Texture/" + row["Drawing"]))

    def convert(job):
        svg, res = job
        src = os.path.join(scratch, res + ".svg")
        dst = os.path.join(out_dir, res + ".png")
        os.makedirs(os.path.dirname(src), exist_ok=True)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        r = subprocess.run([rsvg, "--format=png", "--output", dst, src], capture_output=True, text=True)
        return res, r.returncode, r.stderr

    failed = False
    with ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 2)) as pool:
        for res, code, err in pool.map(convert, jobs):
            if code != 0:
                print(f"detective.py: {res}: {err.strip()}", file=sys.stderr)
                failed = True
    if failed:
        return 1

    skel = os.path.join(out_dir, "Skeletons", "zhentan.json")
    os.makedirs(os.path.dirname(skel), exist_ok=True)
    with open(skel, "w", encoding="utf-8") as f:
        json.dump(skeleton_json(), f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
