"""The detective's parts as SVG fragments, each drawn in its bone's own pixels (x right, y down, the
bone's pivot at 0,0), so one fragment serves the texture (cropped by its region box) and the composed
drawings (placed by the posed bone)."""

INK = "#3b2a24"
SKIN = "#f2c9a0"
SKIN_SHADE = "#e0ae84"
HAIR = "#4a3128"
HAIR_LIGHT = "#6b4838"
BLUSH = "#f4a08a"
SW = 4  # outline width at 100 px a unit


def g(body, **attrs):
    a = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f"<g{a}>{body}</g>"


def path(d, fill="none", sw=SW, stroke=INK, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"{extra}/>'


def circle(cx, cy, r, fill, sw=SW, stroke=INK, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"{extra}/>'


def ellipse(cx, cy, rx, ry, fill, sw=SW, stroke=INK, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"{extra}/>'


def rect(x, y, w, h, fill, sw=SW, rx=0, stroke=INK, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"{extra}/>'


def clipped(uid, clip_d, body):
    """Pattern lines kept inside a shape."""
    return f'<clipPath id="{uid}"><path d="{clip_d}"/></clipPath><g clip-path="url(#{uid})">{body}</g>'


def pattern_lines(kind, colour, x0, y0, x1, y1, step=14, width=3):
    """Plaid, stripes, pinstripes, dots or stars over a box, for clipping into a shape."""
    out = []
    if kind in ("plaid", "check"):
        for x in range(int(x0), int(x1) + 1, step):
            out.append(f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{y1}" stroke="{colour}" stroke-width="{width}" opacity="0.75"/>')
        for y in range(int(y0), int(y1) + 1, step):
            out.append(f'<line x1="{x0}" y1="{y}" x2="{x1}" y2="{y}" stroke="{colour}" stroke-width="{width}" opacity="0.75"/>')
    elif kind == "stripes":
        for y in range(int(y0), int(y1) + 1, step):
            out.append(f'<line x1="{x0}" y1="{y}" x2="{x1}" y2="{y}" stroke="{colour}" stroke-width="{step // 2}"/>')
    elif kind == "pinstripe":
        for x in range(int(x0), int(x1) + 1, step):
            out.append(f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{y1}" stroke="{colour}" stroke-width="1.5"/>')
    elif kind == "dots":
        for j, y in enumerate(range(int(y0), int(y1) + 1, step)):
            for x in range(int(x0) + (step // 2 if j % 2 else 0), int(x1) + 1, step):
                out.append(f'<circle cx="{x}" cy="{y}" r="{max(2, step // 5)}" fill="{colour}"/>')
    elif kind == "stars":
        for j, y in enumerate(range(int(y0), int(y1) + 1, step)):
            for x in range(int(x0) + (step // 2 if j % 2 else 0), int(x1) + 1, step):
                out.append(star(x, y, step * 0.28, colour))
    return "".join(out)


def star(cx, cy, r, fill, sw=0):
    import math
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>'


def filled(d, fill, uid, pat=None, sw=SW):
    """A shape with an optional pattern inside and its outline on top."""
    body = path(d, fill, 0)
    if pat:
        kind, colour, step = pat
        body += clipped(uid, d, pattern_lines(kind, colour, -120, -200, 120, 200, step))
    return body + path(d, "none", sw)


# ---- torso (body01, torso bone; region x -70..70, y -130..10) ----

TORSO = "M -47 6 L -53 -78 Q -57 -106 -34 -114 L 34 -114 Q 57 -106 53 -78 L 47 6 Z"


def torso(o, uid):
    c = o["coat"]
    out = [filled(TORSO, c, uid + "t", o.get("coat_pat"))]
    style = o.get("top", "lapels")
    dark = o.get("coat_dark", INK)
    if style == "lapels":  # open collar of a coat, a shirt between
        out.append(path("M -16 -112 L 0 -62 L 16 -112 Z", o.get("shirt", "#f4efe4"), 3))
        out.append(path("M -34 -114 L -8 -56 L -22 -88 L -30 -84 Z", o.get("lapel", c), 3.5))
        out.append(path("M 34 -114 L 8 -56 L 22 -88 L 30 -84 Z", o.get("lapel", c), 3.5))
    elif style == "round":
        out.append(path("M -18 -113 Q 0 -98 18 -113", "none", 3.5))
    elif style == "v":
        out.append(path("M -20 -113 L 0 -80 L 20 -113 Z", o.get("shirt", "#f4efe4"), 3))
    elif style == "sailor":  # the big square collar and its tie
        out.append(path("M -34 -114 L -44 -86 L -10 -72 L 0 -60 L 10 -72 L 44 -86 L 34 -114 Z", o.get("collar", "#2f4d8a"), 3.5))
        out.append(path("M -38 -96 L -14 -80 M 38 -96 L 14 -80", "none", 2.5, "#ffffff"))
    elif style == "hood":  # a zip and a hood lying on the shoulders
        out.append(path("M -38 -114 Q 0 -88 38 -114 Q 0 -104 -38 -114 Z", dark, 3))
        out.append(path("M 0 -100 L 0 6", "none", 3))
        out.append(path("M -6 -94 L 6 -94", "none", 3, "#d0d0d0"))
    elif style == "chef":  # double row of cloth knots
        out.append(path("M -20 -113 Q 0 -100 20 -113", "none", 3.5))
        for y in (-86, -62, -38, -14):
            out.append(circle(-14, y, 4, "#ffffff", 2.5) + circle(14, y, 4, "#ffffff", 2.5))
    elif style == "bib":  # overalls: a bib over a shirt, two straps
        out.append(path("M -53 -78 Q -57 -106 -34 -114 L 34 -114 Q 57 -106 53 -78 Z", o.get("shirt", "#f4efe4"), 0))
        out.append(path("M -30 -70 L 30 -70 L 34 6 L -34 6 Z", c, 3.5))
        out.append(path("M -30 -70 L -38 -112 M 30 -70 L 38 -112", "none", 7, dark))
        out.append(rect(-12, -58, 24, 18, dark, 2.5, 3))
        out.append(path(TORSO, "none", SW))
    elif style == "bodice":  # a dress top with a square neckline
        out.append(path("M -26 -113 L -22 -90 L 22 -90 L 26 -113 Z", SKIN, 3))
    elif style == "armour":
        out.append(path("M -40 -104 Q 0 -60 40 -104", "none", 3, "#e8ecf2"))
        out.append(path("M -44 -60 Q 0 -30 44 -60 M -46 -30 Q 0 -4 46 -30", "none", 3))
        out.append(circle(0, -62, 7, o.get("gem", "#3f9b5a"), 3))
    if o.get("frogging"):  # braid across the chest
        for y in (-90, -72, -54, -36):
            out.append(path(f"M -30 {y} L 30 {y}", "none", 3.5, o["frogging"]))
    if o.get("buttons"):
        bc = o["buttons"]
        xs = (-14, 14) if o.get("double", True) else (0,)
        for x in xs:
            for y in (-44, -26, -10):
                out.append(circle(x, y, 4.5, bc, 2.5))
    if o.get("pocket"):
        out.append(rect(-44, -58, 22, 20, "none", 3, 3) + rect(22, -58, 22, 20, "none", 3, 3))
    if o.get("belt"):
        out.append(rect(-49, -14, 98, 14, o["belt"], 3.5, 2))
        out.append(rect(-9, -17, 18, 20, o.get("buckle", "#e3b341"), 3, 3))
    if o.get("scarf"):  # the scarf round the neck under the collar knot
        out.append(path("M -38 -114 Q 0 -90 38 -114 L 34 -100 Q 0 -78 -34 -100 Z", o["scarf"], 3.5))
    if o.get("emblem"):
        out.append(star(26, -80, 9, o["emblem"], 2.5))
    return "".join(out)


# ---- coat skirt (body02, hips bone; region x -100..100, y -27..98) ----

def skirt(o, uid):
    c = o.get("skirt", o["coat"])
    hem = o.get("hem", 65)
    flare = o.get("flare", 74)
    top = 50
    style = o.get("skirt_style", "coat")
    if style == "coat":
        d = f"M -{top} -24 L {top} -24 L {flare} {hem} Q 0 {hem + 8} -{flare} {hem} Z"
    elif style == "dress":
        d = f"M -{top} -24 L {top} -24 Q {flare - 10} {hem * 0.5} {flare} {hem} Q {flare * 0.5} {hem + 10} 0 {hem + 4} Q -{flare * 0.5} {hem + 10} -{flare} {hem} Q -{flare - 10} {hem * 0.5} -{top} -24 Z"
    elif style == "shorts":  # trouser tops of overalls: two legs with a gap
        d = f"M -{top} -24 L {top} -24 L {top + 4} {hem} L 4 {hem} L 0 {hem * 0.45} L -4 {hem} L -{top + 4} {hem} Z"
    else:  # "tunic": straight, short
        d = f"M -{top} -24 L {top} -24 L {top + 8} {hem} L -{top + 8} {hem} Z"
    out = [filled(d, c, uid + "s", o.get("skirt_pat", o.get("coat_pat")))]
    if style == "coat":
        out.append(path(f"M 0 -24 L 0 {hem + 4}", "none", 3.5))
        if o.get("buttons") and not o.get("double", True):
            out.append(circle(0, 4, 4.5, o["buttons"], 2.5))
    if style == "dress":
        for x in (-26, 26):
            out.append(path(f"M {x * 0.6} -16 Q {x} {hem * 0.5} {x * 1.4} {hem}", "none", 2.5, o.get("coat_dark", INK)))
    if o.get("hem_trim"):
        out.append(path(f"M -{flare} {hem} Q 0 {hem + 8} {flare} {hem}" if style == "coat" else
                        f"M -{flare} {hem} Q -{flare * 0.5} {hem + 10} 0 {hem + 4} Q {flare * 0.5} {hem + 10} {flare} {hem}",
                        "none", 6, o["hem_trim"]))
    if o.get("apron"):
        out.append(path(f"M -34 -22 L 34 -22 L 38 {hem - 6} L -38 {hem - 6} Z", o["apron"], 3.5))
    return "".join(out)


# ---- arms (arm bones; outward is +x, mirrored for the right arm) ----

def upper_arm(o, uid):
    c = o.get("sleeve", o["coat"])
    if o.get("bare_upper"):
        c = SKIN
    d = "M -16 74 L -17 6 Q -16 -6 0 -6 Q 16 -6 17 6 L 16 74 Z"
    out = [filled(d, c, uid + "u", o.get("sleeve_pat", o.get("coat_pat")))]
    if o.get("puff"):
        out.append(path("M -19 34 L -20 4 Q -18 -10 0 -10 Q 18 -10 20 4 L 19 34 Q 0 44 -19 34 Z", o["puff"], 3.5))
    if o.get("armband"):
        out.append(rect(-17, 40, 34, 10, o["armband"], 3, 2))
    if o.get("sleeve_stripe"):
        out.append(path("M 10 -2 L 10 74", "none", 5, o["sleeve_stripe"]))
    return "".join(out)


def forearm(o, uid):
    c = o.get("sleeve", o["coat"])
    if o.get("bare_fore"):
        c = SKIN
    d = "M -15 62 L -16 4 Q -16 -8 0 -8 Q 16 -8 16 4 L 15 62 Z"  # round at the elbow, so bends show no gap
    out = [filled(d, c, uid + "f", o.get("sleeve_pat", o.get("coat_pat")))]
    if o.get("sleeve_stripe"):
        out.append(path("M 10 -4 L 10 62", "none", 5, o["sleeve_stripe"]))
    if o.get("cuff"):
        out.append(rect(-16, 48, 32, 14, o["cuff"], 3.5, 3))
    if o.get("bracelet"):
        out.append(rect(-15, 50, 30, 8, o["bracelet"], 3, 2))
    return "".join(out)


def hand(o, uid):
    c = o.get("glove", SKIN)
    return (path("M -9 4 Q -16 12 -14 20 Q -10 30 2 30 Q 14 29 14 18 Q 14 6 8 2 Z", c) +
            path("M -11 8 Q -17 4 -14 -1 Q -9 -2 -5 4", c, 3.5))


# ---- legs ----

def leg_piece(o, uid, top, bottom, knee_line=None):
    c = o.get("legs", "#4a4458")
    d = f"M -15 {top} L 15 {top} L 14 {bottom} L -14 {bottom} Z"
    # Outlined at the sides only, so a leg in two pieces shows no seam at the knee.
    out = [path(d, c, 0)]
    if o.get("legs_pat"):
        kind, colour, step = o["legs_pat"]
        out.append(clipped(uid, d, pattern_lines(kind, colour, -40, -200, 40, 200, step)))
    out.append(path(f"M -15 {top - 4} L -14 {bottom + 4} M 15 {top - 4} L 14 {bottom + 4}", "none"))
    if knee_line is not None and o.get("legs_crease", True):
        out.append(path(f"M 4 {top + 6} L 4 {bottom - 4}", "none", 2, o.get("legs_dark", INK), ' opacity="0.5"'))
    return "".join(out)


def shoe(o, uid):
    """A shoe with the sole at y 0, the toe turned a little outward (+x)."""
    c = o.get("shoes", "#6b4126")
    style = o.get("shoe_style", "boot")
    out = []
    if style == "boot":
        out.append(path("M -14 -30 L 14 -30 L 15 -14 Q 30 -14 32 -4 Q 32 2 24 2 L -16 2 Q -20 -4 -14 -30 Z", c))
        out.append(path("M -14 -20 L 15 -20", "none", 3, o.get("shoe_accent", INK)))
    elif style == "wellie":
        out.append(path("M -16 -33 L 16 -33 L 16 -12 Q 30 -12 32 -3 Q 32 2 24 2 L -17 2 Q -20 -6 -16 -33 Z", c))
        out.append(rect(-17, -34, 34, 6, o.get("shoe_accent", c), 3, 2))
    elif style == "sneaker":
        out.append(path("M -14 -18 L 12 -20 Q 30 -12 32 -2 L 32 2 L -16 2 Q -18 -8 -14 -18 Z", c))
        out.append(path("M -16 -3 L 32 -3", "none", 5, o.get("shoe_accent", "#ffffff")))
        out.append(path("M -4 -16 L 8 -12 M -2 -11 L 10 -8", "none", 2.5))
    elif style == "heel":
        out.append(path("M -12 -14 L 12 -14 Q 28 -10 30 -2 L 26 2 L -2 2 L -8 -4 L -10 2 L -14 2 Z", c))
        if o.get("shoe_accent"):
            out.append(circle(18, -8, 3.5, o["shoe_accent"], 2))
    elif style == "sandal":
        out.append(path("M -14 -10 Q 10 -12 28 -6 Q 32 0 26 2 L -16 2 Z", SKIN, 3))
        out.append(path("M -16 0 L 30 0", "none", 5, c))
        out.append(path("M -12 -10 L 2 -2 L 20 -8", "none", 4, c))
    elif style == "clog":
        out.append(path("M -16 -18 Q 0 -26 18 -16 Q 32 -12 33 -2 L 30 2 L -18 2 Q -20 -10 -16 -18 Z", c))
        out.append(path("M -6 -18 Q 6 -22 18 -15", "none", 2.5, o.get("shoe_accent", INK)))
    elif style == "curl":  # pointed witch's shoes curling up at the toe
        out.append(path("M -14 -16 L 12 -16 Q 28 -12 34 -10 Q 42 -14 40 -22 Q 46 -14 38 -2 L 30 2 L -16 2 Q -18 -8 -14 -16 Z", c))
        out.append(circle(41, -22, 3.5, o.get("shoe_accent", "#ffd24a"), 2))
    return "".join(out)


# ---- the neck piece (xianglian, torso bone; centre 0,-100) ----

def neck_piece(o, uid, setup=False):
    kind = "knot" if setup else o.get("neck", "knot")
    c = o.get("neck_colour", "#d9534f")
    y = -100
    if kind == "knot":  # the scarf's knot: 16 px wide, the setup size
        return path(f"M -6 {y - 6} L 6 {y - 6} L 5 {y + 5} L -5 {y + 5} Z", c, 2.5)
    if kind == "bowtie":
        return (path(f"M -4 {y} L -20 {y - 9} L -20 {y + 9} Z M 4 {y} L 20 {y - 9} L 20 {y + 9} Z", c, 3) +
                rect(-5, y - 5, 10, 10, c, 3, 2))
    if kind == "pearls":
        beads = "".join(circle(x, y - 8 + (x * x) / 90, 4.2, c, 1.5) for x in range(-30, 31, 8))
        return beads
    if kind == "pendant":
        return (path(f"M -26 {y - 12} Q 0 {y + 10} 26 {y - 12}", "none", 2.5, o.get("chain", "#c9a227")) +
                circle(0, y + 4, 8, c, 3))
    if kind == "star":
        return (path(f"M -26 {y - 12} Q 0 {y + 8} 26 {y - 12}", "none", 2.5, o.get("chain", "#c9a227")) +
                star(0, y + 6, 12, c, 2.5))
    if kind == "acorn":
        return (path(f"M -24 {y - 12} Q 0 {y + 6} 24 {y - 12}", "none", 2.5, "#7a5232") +
                ellipse(0, y + 8, 7, 9, c, 2.5) + path(f"M -9 {y + 2} Q 0 {y - 6} 9 {y + 2} Z", "#7a5232", 2.5))
    if kind == "key":
        return (path(f"M -24 {y - 12} Q 0 {y + 4} 24 {y - 12}", "none", 2.5, o.get("chain", "#c9a227")) +
                circle(0, y + 2, 6, "none", 3, c) + path(f"M 0 {y + 8} L 0 {y + 22} L 6 {y + 22} M 0 {y + 17} L 5 {y + 17}", "none", 3, c))
    if kind == "neckerchief":
        return path(f"M -24 {y - 10} L 24 {y - 10} L 0 {y + 18} Z", c, 3) + path(f"M -6 {y + 4} L 6 {y + 4}", "none", 3)
    if kind == "medal":
        return (path(f"M -8 {y - 10} L -2 {y + 8} L 2 {y + 8} L 8 {y - 10}", o.get("ribbon", "#2f4d8a"), 2.5) +
                circle(0, y + 14, 8, c, 3))
    if kind == "collar":  # a broad jewelled collar in bands
        return (path(f"M -40 {y - 14} Q 0 {y + 32} 40 {y - 14} L 30 {y - 14} Q 0 {y + 14} -30 {y - 14} Z", c, 3) +
                path(f"M -36 {y - 8} Q 0 {y + 26} 36 {y - 8}", "none", 3, o.get("collar_band", "#2f7dc0")))
    if kind == "whistle":
        return (path(f"M -24 {y - 12} Q 0 {y + 4} 24 {y - 12}", "none", 2.5, "#d9534f") +
                rect(-5, y, 16, 8, c, 2.5, 3))
    if kind == "ruff":
        return path(f"M -26 {y - 12} Q -20 {y + 2} -12 {y - 6} Q -6 {y + 6} 0 {y - 4} Q 6 {y + 6} 12 {y - 6} Q 20 {y + 2} 26 {y - 12} Z", c, 3)
    return ""


# ---- head (head bone; region x -78..78, y -130..10; the face's centre at 0,-62) ----

def head(o, uid):
    out = [rect(-12, -20, 24, 20, SKIN_SHADE, 0)]
    out.append(circle(-59, -60, 11, SKIN) + circle(59, -60, 11, SKIN))
    out.append(ellipse(0, -62, 60, 58, SKIN))
    if o.get("earrings"):
        e = o["earrings"]
        out.append(circle(-60, -44, 5, e, 2.5) + circle(60, -44, 5, e, 2.5))
    if o.get("face_paint"):  # eyeliner wings beside the eyes
        out.append(path("M -30 -66 L -40 -72 M 30 -66 L 40 -72", "none", 3.5, o["face_paint"]))
    return "".join(out)


def face(o, uid):
    return (circle(-34, -42, 9, BLUSH, 0, extra=' opacity="0.7"') + circle(34, -42, 9, BLUSH, 0, extra=' opacity="0.7"') +
            path("M -3 -54 Q 2 -50 -1 -46", "none", 3) +
            path("M -13 -32 Q 0 -20 13 -32", "none", 3.5))


def eyes(o, uid, closed=False):
    brows = path("M -32 -84 Q -22 -90 -12 -85 M 12 -85 Q 22 -90 32 -84", "none", 3.5)
    if closed:
        return brows + path("M -30 -68 Q -22 -62 -14 -68 M 14 -68 Q 22 -62 30 -68", "none", 3.5)
    return (brows + ellipse(-22, -68, 7, 9, INK, 0) + ellipse(22, -68, 7, 9, INK, 0) +
            circle(-20, -71, 2.5, "#ffffff", 0) + circle(24, -71, 2.5, "#ffffff", 0))


def hair_front(o, uid):
    d = ("M -63 -52 Q -72 -128 0 -126 Q 72 -128 63 -52 Q 58 -84 40 -94 Q 20 -80 -2 -98 "
         "Q -30 -88 -50 -84 Q -58 -72 -63 -52 Z")
    return path(d, HAIR) + path("M 16 -112 Q 36 -108 46 -98", "none", 3, HAIR_LIGHT)


def hair_back(o, uid):
    d = "M -66 -20 Q -84 -130 0 -130 Q 84 -130 66 -20 Q 52 -10 40 -26 L -40 -26 Q -52 -10 -66 -20 Z"
    return path(d, HAIR)


# ---- hats (hat bone: the top of the head at y 4, the face's centre at 0,56; front x -105..105, y -90..30;
#      back y -70..60) ----

def hat_front(o, uid):
    h = o.get("hat", "deerstalker")
    c = o.get("hat_colour", "#8a5a36")
    a = o.get("hat_accent", INK)
    pat = o.get("hat_pat")
    if h == "deerstalker":
        d = "M -62 22 Q -66 -50 0 -52 Q 66 -50 62 22 Q 0 8 -62 22 Z"
        return (filled(d, c, uid + "h", pat) + ellipse(0, 22, 36, 9, c) +
                path("M -10 -52 Q 0 -64 10 -52", "none", 3.5) + path("M 0 -50 L 0 14", "none", 2.5, a))
    if h == "flatcap":
        d = "M -64 20 Q -66 -20 -10 -26 Q 56 -28 70 6 Q 40 10 -64 20 Z"
        return filled(d, c, uid + "h", pat) + path("M -50 22 Q 10 4 66 10 Q 58 26 -40 30 Z", c) + circle(0, -24, 5, c, 3)
    if h == "souwester":
        d = "M -56 18 Q -58 -44 0 -46 Q 58 -44 56 18 Z"
        return (filled(d, c, uid + "h", pat) + path("M -96 24 Q 0 0 96 24 Q 80 36 60 30 Q 0 16 -60 30 Q -80 36 -96 24 Z", c) +
                path("M -56 4 Q 0 -8 56 4", "none", 3, a))
    if h == "cap":
        d = "M -60 18 Q -62 -46 0 -48 Q 62 -46 60 18 Z"
        return (filled(d, c, uid + "h", pat) + path("M -40 20 Q 0 6 40 20 Q 44 34 0 32 Q -44 34 -40 20 Z", a) +
                circle(0, -47, 5, a, 3) + path("M 0 -44 L 0 12", "none", 2.5))
    if h == "beanie":
        d = "M -62 20 Q -64 -46 0 -50 Q 64 -46 62 20 Z"
        return (filled(d, c, uid + "h", pat) + rect(-64, 4, 128, 22, a, SW, 6) +
                "".join(path(f"M {x} 8 L {x} 22", "none", 2.5) for x in range(-52, 60, 12)) + circle(0, -54, 13, a))
    if h == "bowler":
        return (path("M -48 8 Q -52 -58 0 -60 Q 52 -58 48 8 Z", c) + rect(-48, -8, 96, 12, a, 3, 2) +
                path("M -74 12 Q 0 -4 74 12 Q 70 22 0 18 Q -70 22 -74 12 Z", c))
    if h == "pith":
        return (path("M -58 14 Q -60 -62 0 -64 Q 60 -62 58 14 Z", c) + path("M -58 4 Q 0 -8 58 4", "none", 5, a) +
                path("M -88 16 Q 0 -4 88 16 Q 80 30 0 24 Q -80 30 -88 16 Z", c) + circle(0, -64, 5, c, 3))
    if h == "sailor":
        return (path("M -52 10 Q -54 -36 0 -38 Q 54 -36 52 10 Z", c) +
                path("M -64 12 Q -66 -8 -50 -6 Q 0 -14 50 -6 Q 66 -8 64 12 Q 0 2 -64 12 Z", c) +
                path("M -50 -2 Q 0 -10 50 -2", "none", 5, a))
    if h == "fedora":
        return (path("M -50 8 Q -54 -50 -20 -56 Q 0 -44 20 -56 Q 54 -50 50 8 Z", c) + rect(-50, -12, 100, 14, a, 3, 2) +
                path("M -84 12 Q -40 -2 0 -2 Q 40 -2 84 12 Q 70 26 0 16 Q -70 26 -84 12 Z", c))
    if h == "shako":
        return (path("M 0 -74 Q -12 -92 4 -106 Q 16 -90 0 -74 Z", o.get("plume", "#ffffff"), 3) +
                path("M -46 14 L -50 -72 L 50 -72 L 46 14 Z", c) + ellipse(0, -72, 50, 8, c) +
                path("M -48 -56 L 48 -56", "none", 5, a) + star(0, -30, 14, a, 2.5) +
                path("M -48 14 Q 0 32 48 14 L 46 10 Q 0 20 -46 10 Z", INK, 2))
    if h == "tiara":
        return (path("M -44 12 L -36 -14 L -20 2 L 0 -26 L 20 2 L 36 -14 L 44 12 Q 0 0 -44 12 Z", c, 3.5) +
                circle(0, -12, 6, a, 2.5) + circle(-28, -2, 4, a, 2) + circle(28, -2, 4, a, 2))
    if h == "toque":
        return (rect(-46, -14, 92, 34, c, SW, 4) +
                path("M -50 -10 Q -74 -40 -44 -58 Q -36 -86 -6 -76 Q 14 -98 38 -76 Q 72 -70 52 -40 Q 64 -20 46 -10 Z", c) +
                path("M -20 -14 Q -22 -40 -10 -54 M 18 -14 Q 20 -40 10 -58", "none", 2.5))
    if h == "mortarboard":
        return (path("M -52 16 Q -54 -30 0 -32 Q 54 -30 52 16 Z", c) +
                path("M -96 -36 L 0 -56 L 96 -36 L 0 -18 Z", c) +
                path("M 0 -40 Q 56 -36 66 -32 L 68 0", "none", 3, a) + circle(68, 4, 6, a, 2.5))
    if h == "goggles":
        return (path("M -58 18 Q -60 -40 0 -44 Q 60 -40 58 18 Z", c) + path("M -40 20 Q 0 8 40 20 Q 44 32 0 30 Q -44 32 -40 20 Z", c) +
                rect(-58, -16, 116, 10, INK, 2, 3) + circle(-22, -12, 15, a) + circle(22, -12, 15, a) +
                circle(-22, -12, 8, "#cfe8f5", 2.5) + circle(22, -12, 8, "#cfe8f5", 2.5))
    if h == "peaked":
        return (path("M -48 14 L -52 -14 Q -70 -30 -40 -40 Q 0 -50 40 -40 Q 70 -30 52 -14 L 48 14 Z", c) +
                rect(-50, -6, 100, 14, a, 3, 2) + path("M -44 14 Q 0 36 44 14 Q 0 22 -44 14 Z", INK, 2) +
                circle(0, -22, 8, o.get("badge", "#e3b341"), 3))
    if h == "hood":
        return (path("M -70 30 Q -80 -60 0 -62 Q 60 -62 80 -76 Q 74 -40 70 30 Q 64 -4 40 -12 Q 0 -24 -40 -12 Q -64 -4 -70 30 Z", c) +
                path("M -62 24 Q -60 -6 -36 -12 Q 0 -22 36 -12 Q 60 -6 62 24", "none", 5, a))
    if h == "witch":
        return (path("M -100 22 Q 0 -6 100 22 Q 80 34 0 28 Q -80 34 -100 22 Z", c) +
                path("M -44 14 L -12 -60 Q 0 -86 30 -90 Q 14 -72 16 -58 L 44 14 Z", c) +
                path("M -40 6 L 40 6 L 37 -6 L -36 -6 Z", a, 3) + star(0, 0, 8, "#ffd24a", 2))
    if h == "nemes":
        d = "M -70 30 L -76 -10 Q -70 -60 0 -62 Q 70 -60 76 -10 L 70 30 Q 60 0 44 -10 Q 0 -20 -44 -10 Q -60 0 -70 30 Z"
        stripes = "".join(path(f"M -80 {y} Q 0 {y - 30} 80 {y}", "none", 6, a) for y in (-34, -18, -2, 14, 30))
        return (path(d, c, 0) + clipped(uid + "n", d, stripes) + path(d, "none") +
                path("M -44 -10 Q 0 -22 44 -10 L 44 -2 Q 0 -14 -44 -2 Z", a, 3) +
                path("M 0 -24 Q -6 -40 0 -48 Q 8 -40 0 -24 Z", "#e3b341", 3))
    return ""


def hat_back(o, uid):
    h = o.get("hat", "deerstalker")
    c = o.get("hat_colour", "#8a5a36")
    a = o.get("hat_accent", INK)
    pat = o.get("hat_pat")
    if h == "deerstalker":  # the ear flaps and the back peak
        return (filled("M -70 -4 L -54 -4 L -52 44 Q -62 52 -72 44 Z", c, uid + "fl", pat) +
                filled("M 70 -4 L 54 -4 L 52 44 Q 62 52 72 44 Z", c, uid + "fr", pat))
    if h == "souwester":
        return path("M -86 24 Q -70 56 0 50 Q 70 56 86 24 Z", c)
    if h == "witch":
        return path("M -96 22 Q 0 -24 96 22 Z", c)
    if h == "hood":
        return path("M -74 -30 Q -92 40 -60 58 L 60 58 Q 92 40 74 -30 Z", o.get("hat_dark", c))
    if h == "nemes":  # the lappets falling behind the shoulders
        d = "M -76 -10 L -86 58 L -54 58 L -62 -10 Z M 76 -10 L 86 58 L 54 58 L 62 -10 Z"
        stripes = "".join(path(f"M -90 {y} L 90 {y}", "none", 6, a) for y in range(-2, 60, 14))
        return path(d, c, 0) + clipped(uid + "b", d, stripes) + path(d, "none")
    if h == "pith":
        return path("M -84 18 Q 0 40 84 18 Z", c)
    if h == "mortarboard":
        return path("M -96 -36 L 0 -56 L 96 -36 Z", o.get("hat_dark", c), 3)
    return ""  # nothing shows behind this hat
