#!/usr/bin/env python3
"""Draws the actors' pose frames (art/Room/Art/<Actor>_<State>_<i>.svg) from their standing pictures.

Each pose starts from the actor's own Actor_<Actor>.svg, element by element, and bends it: a limb is
turned about its joint, the head tipped about the neck, a mouth or an arm redrawn in the same colours.
Every element keeps its place in the drawing order, so a turned leg still tucks under the coat.
The SVGs it writes are the sources; run it again only to redraw them:

    python3 art/poses.py              # writes the frames, their .sprite.json and the clips' "frames"
    python3 art/poses.py Nora Ben     # only these actors

Each story's cast may live in a module of its own beside this one (art/poses_<story>.py), which
imports this module's helpers and defines ACTORS (and SEQUENCES, if it has gestures of its own).
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "Room", "Art")
ANIMATORS = os.path.join(HERE, "..", "assets", "Animator")

INK = "#3b2a24"
MOUTH = "#7a2f2c"
TONGUE = "#e0736a"
BLUSH = "#f08a7a"
WATER = "#8fcbed"


class Elem:
    def __init__(self, text, tags=(), struct=False):
        self.text = text
        self.tags = set(tags)
        self.struct = struct
        self.tf = []
        self.hidden = False


class Figure:
    """One actor's drawing as a list of elements that poses can tag, turn, hide and add to."""

    def __init__(self, actor):
        self.actor = actor
        with open(os.path.join(ART, f"Actor_{actor}.svg")) as f:
            lines = f.read().splitlines()
        self.elems = []
        inDefs = False
        for line in lines:
            s = line.strip()
            struct = (
                inDefs
                or s.startswith("<svg")
                or s.startswith("</svg")
                or s.startswith("<!--")
                or s.startswith("<defs")
                or s == "</g>"
                or (s.startswith("<g") and "</g>" not in s)
            )
            if s.startswith("<defs"):
                inDefs = True
            if s.startswith("</defs"):
                inDefs = False
            self.elems.append(Elem(line, struct=struct))
        self.note = ""

    # -- picking elements -------------------------------------------------------------------------

    def tag(self, name, *needles):
        for needle in needles:
            hits = [e for e in self.elems if not e.struct and needle in e.text]
            if len(hits) != 1:
                raise SystemExit(f"{self.actor}: '{needle}' matches {len(hits)} elements")
            hits[0].tags.add(name)

    def tagRest(self, name, without):
        for e in self.elems:
            if not e.struct and not (e.tags & set(without)):
                e.tags.add(name)

    def pick(self, tags):
        tags = {tags} if isinstance(tags, str) else set(tags)
        return [e for e in self.elems if e.tags & tags]

    # -- changing them ----------------------------------------------------------------------------

    def transform(self, tags, tf):
        for e in self.pick(tags):
            e.tf.insert(0, tf)  # later calls wrap earlier ones: joints first, whole body last

    def turn(self, tags, angle, cx, cy):
        if angle:
            self.transform(tags, f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})")

    def move(self, tags, dx, dy):
        if dx or dy:
            self.transform(tags, f"translate({fmt(dx)} {fmt(dy)})")

    def squash(self, tags, sx, sy, cx, cy):
        self.transform(tags, f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(sx)} {fmt(sy)}) translate({fmt(-cx)} {fmt(-cy)})")

    def hide(self, tags):
        for e in self.pick(tags):
            e.hidden = True

    def add(self, text, tags=(), after=None, before=None):
        """Inserts a new element after the last element tagged `after` (and after what was added there
        before it) or just before the first element tagged `before`; additions keep their call order."""
        e = Elem("    " + text, tags)
        if after is not None:
            at = max(i for i, x in enumerate(self.elems) if after in x.tags or "+" + after in x.tags) + 1
            e.tags.add("+" + after)
        elif before is not None:
            at = min(i for i, x in enumerate(self.elems) if before in x.tags)
        else:
            at = max(i for i, x in enumerate(self.elems) if not x.struct) + 1
        self.elems.insert(at, e)
        return e

    def sendBehind(self, tags, anchor):
        """Moves the tagged elements to just before the first element tagged `anchor`."""
        moving = self.pick(tags)
        self.elems = [e for e in self.elems if e not in moving]
        at = min(i for i, x in enumerate(self.elems) if anchor in x.tags)
        self.elems[at:at] = moving

    def svg(self):
        out = []
        for e in self.elems:
            if e.hidden:
                continue
            text = e.text
            if text.strip().startswith("<!--") and self.note:
                text = text.replace(" -->", f" {self.note} -->")
            if e.tf:
                indent = text[: len(text) - len(text.lstrip())]
                text = f'{indent}<g transform="{" ".join(e.tf)}">{text.strip()}</g>'
            out.append(text)
        return "\n".join(out) + "\n"


def fmt(v):
    v = round(v, 1)
    return str(int(v)) if v == int(v) else str(v)


def pt(p):
    return f"{fmt(p[0])} {fmt(p[1])}"


# -- drawing helpers ------------------------------------------------------------------------------


def limb(points, colour, width, outline=6):
    """A sleeve or leg as a thick stroke with an ink edge, through its joints."""
    d = "M" + " L".join(pt(p) for p in points)  # round joins make the elbow
    return (
        f'<g fill="none"><path d="{d}" stroke="{INK}" stroke-width="{fmt(width + 2 * outline)}"/>'
        f'<path d="{d}" stroke="{colour}" stroke-width="{fmt(width)}"/></g>'
    )


def arm(points, sleeve, skin, width, handR, outline=6):
    hand = points[-1]
    return limb(points, sleeve, width, outline) + f'<circle cx="{fmt(hand[0])}" cy="{fmt(hand[1])}" r="{fmt(handR)}" fill="{skin}"/>'


def pointingHand(x, y, r, skin, towards=1):
    """A hand with its forefinger stretched out to the right (towards=1) or left."""
    length, thick = r * 2.2, r * 0.7
    left = x if towards > 0 else x - length
    return (
        f'<rect x="{fmt(left)}" y="{fmt(y - r * 0.75)}" width="{fmt(length)}" height="{fmt(thick)}" rx="{fmt(thick / 2)}" '
        f'fill="{skin}" stroke-width="5"/>'
        f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{skin}"/>'
    )


def openMouth(x1, y1, x2, y2, depth):
    """An open mouth between its two corners, hanging `depth` below them."""
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    return (
        f'<path d="M{fmt(x1)} {fmt(y1)} Q{fmt(mx)} {fmt(my - depth * 0.15)} {fmt(x2)} {fmt(y2)} '
        f'Q{fmt(mx)} {fmt(my + depth * 1.3)} {fmt(x1)} {fmt(y1)} Z" fill="{MOUTH}" stroke-width="5"/>'
        f'<ellipse cx="{fmt(mx)}" cy="{fmt(my + depth * 0.55)}" rx="{fmt(abs(x2 - x1) * 0.22)}" ry="{fmt(depth * 0.22)}" '
        f'fill="{TONGUE}" stroke="none"/>'
    )


def roundMouth(x, y, r):
    return f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(r * 0.8)}" ry="{fmt(r)}" fill="{MOUTH}" stroke-width="5"/>'


def closedEye(x, y, r, up=True):
    """A happy (up) or squeezed (down) eye as a short arc."""
    bend = -r if up else r
    return f'<path d="M{fmt(x - r)} {fmt(y)} Q{fmt(x)} {fmt(y + bend * 1.6)} {fmt(x + r)} {fmt(y)}" fill="none" stroke-width="5"/>'


def blush(x, y, r):
    return f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(r * 1.3)}" ry="{fmt(r * 0.8)}" fill="{BLUSH}" stroke="none" opacity="0.85"/>'


def drop(x, y, r, colour=WATER):
    return (
        f'<path d="M{fmt(x)} {fmt(y - r * 2)} Q{fmt(x + r * 1.1)} {fmt(y - r * 0.2)} {fmt(x)} {fmt(y + r)} '
        f'Q{fmt(x - r * 1.1)} {fmt(y - r * 0.2)} {fmt(x)} {fmt(y - r * 2)} Z" fill="{colour}" stroke-width="3"/>'
    )


def dashes(lines, width=4):
    d = " ".join(f"M{pt(a)} L{pt(b)}" for a, b in lines)
    return f'<path d="{d}" fill="none" stroke-width="{width}"/>'


def sadBrow(x1, y1, x2, y2):
    """A brow raised at its inner (left) end, for worry."""
    return f'<path d="M{fmt(x1)} {fmt(y1)} Q{fmt((x1 + x2) / 2)} {fmt(min(y1, y2) - 2)} {fmt(x2)} {fmt(y2)}" fill="none" stroke-width="5"/>'


def swing(fig, back, front, hipBack, hipFront, angle, legLength):
    """Legs apart by `angle` degrees each; both are pushed down to keep the feet on the floor."""
    sink = legLength * (1 - math.cos(math.radians(angle)))
    fig.turn(back, angle, *hipBack)
    fig.turn(front, -angle, *hipFront)
    fig.move([back, front], 0, sink)


# -- the actors -----------------------------------------------------------------------------------
# Each function returns {state: [frames]}; every frame is a Figure with a short note for its comment.


def humanoid(fig, legs, head, arm, extra=()):
    """Tags shared by the two-legged actors: legB, legF, head, arm, upper (everything above the legs)."""
    for name, needles in legs.items():
        fig.tag(name, *needles)
    fig.tag("head", *head)
    fig.tag("arm", *arm)
    for name, needles in extra:
        fig.tag(name, *needles)
    fig.tagRest("upper", ["legB", "legF"])


def walkCycle(make, hipB, hipF, legLength, armPivot, angle=13, bob=7, armSwing=8, armSwingBack=None):
    """Legs apart with the body down, then legs together with the back foot lifted and the body up."""
    a = make()
    swing(a, "legB", "legF", hipB, hipF, angle, legLength)
    a.turn("arm", -armSwing, *armPivot)
    a.move("upper", 0, 3)
    a.note = "(walking: legs apart)"
    b = make()
    b.move("legB", 0, -10)
    b.turn("arm", armSwing * 0.6 if armSwingBack is None else armSwingBack, *armPivot)
    b.move("upper", 0, -bob)
    b.note = "(walking: legs together, bobbing up)"
    return [a, b]


def talkPair(make, mouthTag, corners, depth, headPivot, armPivot=None, armLift=0, underneath=False):
    """Mouth open, then closed; `underneath` opens it below the element tagged mouthTag (a moustache)."""
    a = make()
    if underneath:
        a.add(openMouth(*corners, depth), ["head", "upper"], before=mouthTag)
    else:
        a.hide(mouthTag)
        a.add(openMouth(*corners, depth), ["head", "upper"], after=mouthTag)
    a.turn("head", -3, *headPivot)
    if armPivot:
        a.turn("arm", -armLift, *armPivot)
    a.note = "(talking: mouth open)"
    b = make()
    b.turn("head", 2, *headPivot)
    b.note = "(talking: mouth closed)"
    return [a, b]


def headShake(make, face, headPivot, shift=12, angle=5):
    frames = []
    for sign, side in ((-1, "towards us"), (1, "away")):
        f = make()
        # Turning away only nudges the features: a profile nose pushed further would leave the head.
        f.move(face, -shift if sign < 0 else shift * 0.3, 0)
        f.turn("head", sign * angle, *headPivot)
        f.note = f"(shaking the head: turned {side})"
        frames.append(f)
    return frames


def headNod(make, headPivot, eyeTag, eye, eyeR, angle=14, drop_=10):
    a = make()
    a.turn("head", angle * 0.6, *headPivot)
    a.move("head", 0, drop_ * 0.5)
    a.note = "(nodding: head going down)"
    b = make()
    b.hide(eyeTag)
    b.add(closedEye(eye[0], eye[1] + 2, eyeR, up=True), ["head"], after=eyeTag)
    b.turn("head", angle, *headPivot)
    b.move("head", 0, drop_)
    b.note = "(nodding: head down, eyes shut)"
    return [a, b]


def nora():
    def make():
        f = Figure("Nora")
        humanoid(
            f,
            {"legB": ['x="160" y="500"', "M150 606"], "legF": ['x="216" y="500"', "M210 606"]},
            ["<circle cx=\"214\" cy=\"160\"", "M134 170", 'cx="252" cy="168"', "M238 144", "M294 168", "M236 212",
             'cx="228" cy="196"', 'cx="170" cy="176"'],
            ["M250 270", 'cx="284" cy="410"'],
            [("mouth", ["M236 212"]), ("eye", ['cx="252" cy="168"']), ("brow", ["M238 144"]),
             ("face", ['cx="252" cy="168"', "M238 144", "M294 168", "M236 212", 'cx="228" cy="196"'])],
        )
        return f

    neck, shoulder = (214, 244), (258, 276)
    sleeve, skin = "#caa16a", "#f2c9a0"
    poses = {}
    poses["Walk"] = walkCycle(make, (178, 500), (234, 500), 136, shoulder)
    poses["Talk"] = talkPair(make, "mouth", (236, 210, 272, 206), 16, neck, shoulder, 10)

    def chinHand(f, hand):
        f.hide("arm")
        f.add(arm([(262, 284), (322, 310), hand], sleeve, skin, 34, 18), ["upper"], after="arm")

    think = []
    for i, (hand, look) in enumerate((((262, 246), -8), ((266, 242), -10))):
        f = make()
        chinHand(f, hand)
        f.move("eye", 4, look)
        f.move("brow", 0, -8)
        f.turn("head", -4 - i * 2, *neck)
        f.note = "(thinking: hand at the chin, looking up)"
        think.append(f)
    poses["Think"] = think
    poses["Shake"] = headShake(make, "face", neck)

    point = []
    for i, hand in enumerate(((318, 330), (346, 300))):
        f = make()
        f.hide("arm")
        f.add(limb([(262, 284), hand], sleeve, 34) + pointingHand(hand[0], hand[1], 18, skin), ["upper"], after="arm")
        f.move("brow", 0, -6)
        f.turn("head", -3, *neck)
        f.note = "(pointing: arm out)" if i else "(pointing: arm coming up)"
        point.append(f)
    poses["Point"] = point

    rub = []
    for i, hand in enumerate(((256, 240), (270, 236))):
        f = make()
        chinHand(f, hand)
        f.hide("eye")
        f.add(f'<path d="M240 170 L264 168" fill="none" stroke-width="7"/>', ["head"], after="eye")
        f.move("brow", 0, 6)
        f.turn("head", 3, *neck)
        f.note = "(rubbing the chin: hmm...)"
        rub.append(f)
    poses["Rub"] = rub
    poses["Nod"] = headNod(make, neck, "eye", (252, 168), 10)
    return poses


def ben():
    def make():
        f = Figure("Ben")
        # The slippers' white trim is one path for both feet; split it so each foot keeps its own.
        f.tag("trim", "M136 590 L206 590")
        humanoid(
            f,
            {"legB": ['x="158" y="470"', "M140 590 L204 590"], "legF": ['x="216" y="470"', "M210 590 L274 590"]},
            ['cx="212" cy="158"', "M132 150", 'cx="250" cy="156"', "M236 132", "M292 156", "M226 200",
             'cx="222" cy="186"', 'cx="168" cy="166"', 'cx="252" cy="158" r="20"'],
            ["M262 270", 'cx="286" cy="424"'],
            [("mouth", ["M226 200"])],
        )
        f.add('<path d="M136 590 L206 590" fill="none" stroke="#f2d4b8" stroke-width="8"/>', ["legB"], after="trim")
        f.add('<path d="M206 590 L276 590" fill="none" stroke="#f2d4b8" stroke-width="8"/>', ["legF"], after="trim")
        f.hide("trim")
        return f

    neck, shoulder = (212, 240), (264, 278)
    sleeve, skin = "#5f9a4a", "#efc29a"
    poses = {"Walk": walkCycle(make, (178, 470), (236, 470), 146, shoulder)}
    wave = []
    for i, (elbow, hand) in enumerate((((330, 270), (318, 168)), ((336, 262), (356, 176)))):
        f = make()
        f.hide("arm")
        f.add(arm([(266, 284), elbow, hand], sleeve, skin, 34, 19), ["upper"], after="arm")
        f.turn("head", -3 + i * 2, *neck)
        if i:
            f.add(dashes([((hand[0] + 26, hand[1] - 30), (hand[0] + 40, hand[1] - 44)),
                          ((hand[0] + 32, hand[1] + 2), (hand[0] + 50, hand[1] - 2))]))
        f.note = "(waving: arm up, hand " + ("right" if i else "left") + ")"
        wave.append(f)
    poses["Wave"] = wave
    return poses


def clop():
    def make():
        f = Figure("Clop")
        f.tag("head", "M370 150 L420 40", "M420 40 L430 10", 'cx="466" cy="70"', 'cx="508" cy="112"',
              "M420 40 Q390 60", "M440 120 L470 126")
        f.tag("mane", "M420 40 Q390 60")
        f.tag("tail", "M120 170 Q70 160")
        f.tagRest("all", [])
        return f

    rocker = (280, 452)
    poses = {}
    walk = []
    for i, angle in enumerate((-4, 5)):
        f = make()
        f.turn("tail", 8 if i else -6, 120, 180)
        f.turn("head", -3 if i else 4, 400, 170)
        f.turn("all", angle, *rocker)
        f.move("all", 0, 0 if i else 4)  # keeps the ears inside the picture as the nose rocks up
        f.note = "(rocking " + ("back" if i else "forward") + ")"
        walk.append(f)
    poses["Walk"] = walk
    a = make()
    a.add(openMouth(472, 122, 506, 130, 12), ["head", "all"], after="head")
    a.turn("head", -6, 400, 170)
    a.note = "(talking: mouth open)"
    b = make()
    b.turn("head", 2, 400, 170)
    b.note = "(talking: mouth closed)"
    poses["Talk"] = [a, b]
    return poses


def dolly():
    def make():
        f = Figure("Dolly")
        f.tag("mouth", "M216 212")
        f.tag("head", 'cx="170" cy="170"', "M86 170", 'stroke="#f2c14e" stroke-width="22"', "stroke-dasharray",
              'cx="98" cy="330"', 'cx="210" cy="172"', 'cx="246" cy="176"', "M216 212", 'cx="196" cy="200"')
        f.tagRest("all", [])
        return f

    base, neck = (170, 552), (170, 252)
    walk = []
    for i, angle in enumerate((-5, 5)):
        f = make()
        f.turn("head", -angle * 0.6, *neck)
        f.turn("all", angle, *base)
        f.move("all", 0, -12 if i else 0)
        f.note = "(waddling: tipped " + ("forward, hopping" if i else "back") + ")"
        walk.append(f)
    a = make()
    a.hide("mouth")
    a.add(openMouth(216, 210, 246, 208, 14), ["head", "all"], after="mouth")
    a.turn("head", -4, *neck)
    a.note = "(talking: mouth open)"
    b = make()
    b.turn("head", 2, *neck)
    b.note = "(talking: mouth closed)"
    return {"Walk": walk, "Talk": [a, b]}


def hobbs():
    def make():
        f = Figure("Hobbs")
        humanoid(
            f,
            {"legB": ['x="168" y="540"', "M156 626"], "legF": ['x="232" y="540"', "M226 626"]},
            ['cx="220" cy="210"', 'cx="262" cy="208"', "M248 184", 'cx="300" cy="226"', "M244 252", 'cx="240" cy="234"',
             'cx="170" cy="218"', "M140 220", 'x="122" y="126"', 'x="150" y="20"', 'x="150" y="100"'],
            ["M300 360", "M300 440 L392", "M334 440", 'cx="326" cy="452"'],
            [("eye", ['cx="262" cy="208"']), ("brow", ["M248 184"]), ("moustache", ["M244 252"]),
             ("napkin", ["M300 440 L392", "M334 440"]), ("belly", ['cx="220" cy="420"'])],
        )
        return f

    neck, shoulder = (220, 296), (300, 366)
    sleeve, skin = "#4f4a7a", "#f2bd96"
    poses = {"Walk": walkCycle(make, (188, 540), (252, 540), 116, shoulder, angle=12, bob=6, armSwing=5)}
    poses["Talk"] = talkPair(make, "moustache", (254, 262, 290, 262), 12, neck, shoulder, 6, underneath=True)

    crouch = make()
    swing(crouch, "legB", "legF", (188, 540), (252, 540), 8, 116)
    crouch.squash("upper", 1.04, 0.95, 220, 560)
    crouch.turn("arm", -10, *shoulder)
    crouch.note = "(jumping: crouched to spring)"
    air = make()
    air.turn("legB", 22, 188, 540)
    air.turn("legF", -14, 252, 540)
    air.move(["legB", "legF"], 0, -26)
    air.turn("arm", -40, *shoulder)
    air.hide("eye")
    air.add(closedEye(262, 210, 10), ["head", "upper"], after="eye")
    air.move(["upper", "legB", "legF"], 0, -16)
    air.add(dashes([((140, 640), (170, 640)), ((206, 652), (236, 652)), ((270, 640), (300, 640))]))
    air.note = "(jumping: feet off the ground)"
    poses["Jump"] = [crouch, air]

    hang = []
    for i, k in enumerate((0.5, 1.0)):
        f = make()
        f.hide("brow")
        f.add(sadBrow(246, 178, 276, 186), ["head"], after="brow")
        if i:
            f.hide("eye")
            f.add(closedEye(262, 210, 10, up=True), ["head"], after="eye")
        f.turn("head", 16 * k, *neck)
        f.move("head", 0, 14 * k)
        f.turn("arm", 10 * k, *shoulder)
        f.move("upper", 0, 6 * k)
        f.note = "(hanging the head with a sigh)"
        hang.append(f)
    poses["Hang"] = hang

    cheer = []
    for i, (hand, backHand) in enumerate((((372, 250), (96, 236)), ((384, 196), (82, 180)))):
        f = make()
        f.hide("arm")
        f.add(arm([(300, 352), (360, 330), hand], sleeve, skin, 34, 20), ["upper"], after="arm")
        # The napkin flutters from the raised hand; the powder stays in it.
        hx, hy = hand
        f.add(f'<path d="M{pt((hx + 4, hy - 14))} L{pt((hx + 30, hy - 64))} L{pt((hx - 10, hy - 70))} Z" fill="#fbf7ef" stroke-width="4"/>',
              ["upper"], before="arm")
        f.add(arm([(150, 350), (96, 320), backHand], "#433e6a", skin, 34, 20), ["upper"], before="belly")
        f.hide("eye")
        f.add(closedEye(262, 210, 11), ["head", "upper"], after="eye")
        f.add(openMouth(252, 262, 292, 262, 16), ["head", "upper"], before="moustache")
        f.turn("head", -4, *neck)
        if i:
            f.move(["upper", "legB", "legF"], 0, -12)
        f.note = "(cheering: arms up)"
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def jack():
    spring = "M110 290 Q190 276 110 262"

    def make():
        f = Figure("Jack")
        f.tag("box", 'x="60" y="300"', "M60 300 L240 416", 'x="50" y="290"')
        f.tag("spring", spring)
        f.tag("dust", 'cx="130" cy="264"')
        f.tagRest("top", ["box", "spring", "dust"])
        f.tag("mouth", "M160 134")
        return f

    def coil(f, top):
        """Redraws the spring from the box rim (y 290) up to the collar's underside at `top`."""
        step = (290 - top) / 4
        d = "M110 290"
        for k in range(4):
            d += f" Q190 {fmt(290 - step * (2 * k + 1) / 2)} 110 {fmt(290 - step * (k + 1))}"
        for e in f.pick("spring"):
            e.text = e.text.replace(e.text.strip(), f'<path d="{d}"/>')
        k = (290 - top) / 112
        dots = "".join(f'<circle cx="{x}" cy="{fmt(290 - (290 - y) * k)}" r="{r}"/>' for x, y, r in
                       ((130, 264, 5), (170, 240, 4), (120, 212, 5), (160, 196, 4)))
        for e in f.pick("dust"):
            e.text = f'    <g fill="#e9c98f" stroke="none">{dots}</g>'

    poses = {}
    down = make()
    coil(down, 218)
    down.move("top", 0, 40)
    down.squash("top", 1.06, 0.94, 150, 216)
    down.note = "(bouncing: squashed down on the spring)"
    up = make()
    coil(up, 166)
    up.move("top", 0, -12)
    up.turn("top", -4, 150, 166)
    up.note = "(bouncing: springing up)"
    poses["Bounce"] = [down, up]
    a = make()
    a.hide("mouth")
    a.add(openMouth(160, 132, 196, 130, 14), ["top"], after="mouth")
    a.turn("top", -4, 150, 176)
    a.note = "(talking: mouth open)"
    b = make()
    b.turn("top", 3, 150, 176)
    b.note = "(talking: mouth closed)"
    poses["Talk"] = [a, b]
    half = make()
    coil(half, 250)
    half.move("top", 0, 74)
    half.note = "(hiding: ducking into the box)"
    gone = make()
    gone.hide(["spring", "dust"])
    gone.move("top", 0, 186)
    gone.sendBehind("top", "box")
    gone.note = "(hiding: only the cap peeks out of the box)"
    poses["Hide"] = [half, gone]
    return poses


def knot():
    def make():
        f = Figure("Knot")
        f.tag("head", 'x="138" y="150"', 'cx="228" cy="190"', "M214 168", 'cx="240" cy="222"', "M200 240",
              'x="190" y="262"', 'cx="206" cy="214"', "M138 180 Q120", 'x="124" y="130"', "M140 132", "M148 100",
              'cx="200" cy="60"')
        f.tag("arm", "M262 300", 'cx="322" cy="388"', "M326 376", 'cx="348" cy="300"', "M336 288")
        f.tag("lens", "M326 376", 'cx="348" cy="300"', "M336 288")
        f.tag("eye", 'cx="228" cy="190"')
        f.tag("brow", "M214 168")
        f.tag("jaw", 'x="190" y="262"')
        f.tag("face", 'cx="228" cy="190"', "M214 168", 'cx="240" cy="222"', "M200 240", 'x="190" y="262"',
              'cx="206" cy="214"')
        f.tagRest("all", [])
        return f

    neck, shoulder, stand = (200, 290), (262, 304), (200, 656)
    green, glove = "#2f6a4a", "#fbf7ef"

    def magnifier(hand, tip, lensR=32):
        hx, hy = hand
        tx, ty = tip
        return (f'<path d="M{pt(hand)} L{pt(tip)}" fill="none" stroke="#8a5a34" stroke-width="10"/>'
                f'<circle cx="{fmt(tx + (tx - hx) * lensR / math.hypot(tx - hx, ty - hy))}" '
                f'cy="{fmt(ty + (ty - hy) * lensR / math.hypot(tx - hx, ty - hy))}" r="{lensR}" fill="#d6eef6" '
                f'fill-opacity="0.8" stroke="#c9952b" stroke-width="8"/>')

    def hold(f, elbow, hand, tip):
        f.hide("arm")
        # Magnifier first so the glove closes over its handle.
        f.add(magnifier(hand, tip), ["all"], after="arm")
        f.add(arm([shoulder, elbow, hand], green, glove, 30, 16), ["all"], after="arm")

    poses = {}
    walk = []
    for i, angle in enumerate((-3, 3)):
        f = make()
        f.turn("arm", 6 if i else -4, *shoulder)
        if i:
            f.move("arm", -14, 0)  # drawn back on the forward rock, which keeps the lens in the picture
        f.turn("all", angle, *stand)
        f.move("all", 0, -10 if i else 0)
        f.note = "(marching: rocking on the stand" + (", hopping)" if i else ")")
        walk.append(f)
    poses["Walk"] = walk
    a = make()
    a.add('<rect x="194" y="256" width="62" height="22" fill="#3b1e1a"/>', ["head", "all"], before="jaw")
    a.move("jaw", 0, 14)
    a.note = "(talking: the nutcracker jaw dropped)"
    b = make()
    b.move("jaw", 0, 4)
    b.add('<rect x="194" y="258" width="62" height="10" fill="#3b1e1a"/>', ["head", "all"], before="jaw")
    b.note = "(talking: jaw nearly shut)"
    poses["Talk"] = [a, b]

    think = []
    for i, (hand, tip) in enumerate((((266, 286), (296, 240)), ((270, 282), (304, 238)))):
        f = make()
        hold(f, (318, 380), hand, tip)
        f.move("eye", 4, -6 - 2 * i)
        f.move("brow", 0, -8)
        f.turn("head", -3 - 2 * i, *neck)
        f.note = "(thinking: glove at the chin, looking up)"
        think.append(f)
    poses["Think"] = think
    poses["Shake"] = headShake(make, "face", neck, shift=10, angle=4)

    point = []
    for i, (elbow, hand, tip) in enumerate((((304, 330), (318, 300), (330, 260)), ((304, 290), (330, 262), (348, 228)))):
        f = make()
        hold(f, elbow, hand, tip)
        f.move("brow", 0, -6)
        f.turn("head", -3, *neck)
        f.note = "(pointing with the magnifier)" if i else "(pointing: arm coming up)"
        point.append(f)
    poses["Point"] = point
    poses["Nod"] = headNod(make, neck, "eye", (228, 190), 9, angle=10, drop_=8)

    knock = []
    for i, (elbow, hand, tip) in enumerate((((286, 352), (316, 278), (312, 234)), ((316, 338), (352, 280), (344, 236)))):
        f = make()
        hold(f, elbow, hand, tip)
        if i:
            f.add(dashes([((374, 262), (388, 252)), ((378, 282), (394, 282)), ((374, 302), (388, 312))]))
        f.note = "(knocking: fist " + ("on the door)" if i else "drawn back)")
        knock.append(f)
    poses["Knock"] = knock
    return poses


def leo():
    def make():
        f = Figure("Leo")
        humanoid(
            f,
            {"legB": ['x="132" y="400"', "M120 506"], "legF": ['x="186" y="400"', "M184 506"]},
            ['cx="180" cy="160"', "M108 160", "M180 80 Q186", 'cx="218" cy="162"', "M254 162", "M202 202",
             'fill="#c98e57"', 'cx="140" cy="168"'],
            ["M250 262"],
            [("mouth", ["M202 202"]), ("eye", ['cx="218" cy="162"']), ("pocket", ["M214 380"])],
        )
        return f

    neck, shoulder = (180, 236), (244, 270)
    skin = "#f2c9a0"
    # Hands stay in the pockets while he walks.
    poses = {"Walk": walkCycle(make, (151, 400), (205, 400), 134, shoulder, angle=12, bob=6, armSwing=0)}
    poses["Talk"] = talkPair(make, "mouth", (202, 200, 238, 198), 14, neck)

    shy = []
    for i in range(2):
        f = make()
        f.add(blush(204, 194, 16) + blush(252, 192, 9), ["head", "upper"], after="eye")
        f.move("eye", -2, 6)
        f.hide("mouth")
        f.add('<path d="M206 206 Q220 212 232 204" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        f.turn("head", 6 + 4 * i, *neck)
        if i:
            f.add(dashes([((262, 118), (276, 104)), ((272, 136), (290, 130)), ((252, 102), (258, 86))]))
        f.note = "(blushing, looking down)"
        shy.append(f)
    poses["Blush"] = shy

    pinch = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(244, 276), (300, 300), (262, 182)], "url(#jumper)", skin, 30, 15), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(218, 164, 9, up=False), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add('<path d="M200 206 Q208 198 216 206 Q224 214 232 206" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        if i:
            f.turn(["head", "upper"], -4, *neck)
            f.move(["head", "upper"], -6, 0)
            f.add(f'<path d="M292 110 Q302 100 296 90 Q290 80 300 70 M318 124 Q328 114 322 104 Q316 94 326 84" fill="none" stroke="#8fae5a" stroke-width="5"/>')
        f.note = "(holding the nose)"
        pinch.append(f)
    poses["Holdnose"] = pinch

    sorry = []
    for i, k in enumerate((0.5, 1.0)):
        f = make()
        f.add(sadBrow(206, 146, 232, 150), ["head"], after="eye")
        f.hide("mouth")
        f.add('<path d="M206 208 Q220 200 234 208" fill="none" stroke-width="5"/>', ["head"], after="mouth")
        if i:
            f.hide("eye")
            f.add(closedEye(218, 164, 8, up=True), ["head"], after="eye")
            f.add(drop(112, 118, 8), ["head"])
        f.turn("head", 14 * k, *neck)
        f.move("head", 0, 6 * k)
        f.move("upper", 0, 3 * k)
        f.note = "(sorry: head bowed)"
        sorry.append(f)
    poses["Sorry"] = sorry
    return poses


def marla():
    bar = (185, 25)

    def make():
        f = Figure("Marla")
        f.tag("strings", "M180 30 L180 150")
        f.tag("bar", 'x="60" y="16"', 'x="170" y="4"')
        f.tag("legB", 'x="136" y="500"')
        f.tag("shoes", "M124 572")
        f.tag("arms", "M150 270 L90 320")
        f.tag("hands", 'cx="80" cy="332"')
        f.tag("head", 'cx="180" cy="196"', "M122 196", 'cx="212" cy="196"', "M202 222", 'cx="196" cy="212"',
              "M180 152 L180 138")
        f.tag("mouth", "M202 222")
        f.tag("eye", 'cx="212" cy="196"')
        f.tag("body", "M150 300 L30 510", "M60 470 Q180", 'x="146" y="250"')
        return f

    def rig(f, handL, handR, hip=(0, 0), legs=(0, 0), headTurn=0, headMove=(0, 0), barTilt=0, bodyTurn=0):
        """Redraws the arms and strings for hands at handL and handR (in the picture's own coordinates)."""
        # Legs and shoes are one rect each plus one path for both shoes; give each leg its own shoe.
        f.hide(["legB", "shoes"])
        for e in f.elems:
            if 'x="136" y="500"' in e.text:
                legLine = e
        legLine.hidden = False
        legLine.text = '      <g><rect x="136" y="500" width="26" height="76" fill="#f4e2c4"/><path d="M124 572 L166 572 L166 594 L118 594 Z" fill="#c9574f"/></g>'
        legLine.tags = {"legL"}
        front = Elem('      <g><rect x="196" y="500" width="26" height="76" fill="#f4e2c4"/><path d="M192 572 L236 572 L240 594 L192 594 Z" fill="#c9574f"/></g>', ["legR"])
        f.elems.insert(f.elems.index(legLine) + 1, front)
        f.turn("legL", legs[0], 149, 500)
        f.turn("legR", legs[1], 209, 500)
        sL, sR = (150, 270), (210, 270)
        elL = ((sL[0] + handL[0]) / 2 - 8, (sL[1] + handL[1]) / 2 + 6)
        elR = ((sR[0] + handR[0]) / 2 + 8, (sR[1] + handR[1]) / 2 + 6)
        for e in f.pick("arms"):
            e.text = (f'      <path d="M{pt(sL)} L{pt(elL)} L{pt(handL)} M{pt(sR)} L{pt(elR)} L{pt(handR)}" '
                      f'fill="none" stroke="#f4e2c4" stroke-width="14"/>')
        for e in f.pick("hands"):
            e.text = (f'      <circle cx="{fmt(handL[0])}" cy="{fmt(handL[1])}" r="12" fill="#f4e2c4"/>'
                      f'<circle cx="{fmt(handR[0])}" cy="{fmt(handR[1])}" r="12" fill="#f4e2c4"/>')
        f.turn("head", headTurn, 180, 252)
        f.move("head", *headMove)
        puppet = ["head", "body", "arms", "hands", "legL", "legR"]
        f.turn(puppet, bodyTurn, 180, 590)
        f.move(puppet, *hip)
        f.turn("bar", barTilt, *bar)
        lower = 4 if barTilt else 0  # a tilted bar's ends and grip would leave the top of the picture
        f.move("bar", 0, lower)

        # Strings run from the bar's ends and middle (turned with the bar) to the hands and the head peg.
        def onBar(x):
            a = math.radians(barTilt)
            dx = x - bar[0]
            return (bar[0] + dx * math.cos(a), bar[1] + 5 + lower + dx * math.sin(a))

        def moved(p):
            a = math.radians(bodyTurn)
            x, y = p[0] - 180, p[1] - 590
            return (180 + x * math.cos(a) - y * math.sin(a) + hip[0], 590 + x * math.sin(a) + y * math.cos(a) + hip[1])

        a = math.radians(headTurn)
        px, py = 0, 138 - 252
        peg = (180 + px * math.cos(a) - py * math.sin(a) + headMove[0], 252 + px * math.sin(a) + py * math.cos(a) + headMove[1])
        ends = [(onBar(80), moved(handL)), (onBar(180), moved(peg)), (onBar(290), moved(handR))]
        for e in f.pick("strings"):
            e.text = "        <path d=\"" + " ".join(f"M{pt(a_)} L{pt(b_)}" for a_, b_ in ends) + '"/>'

    poses = {}
    walk = []
    for i in range(2):
        f = make()
        if i:
            rig(f, (86, 320), (284, 312), hip=(0, -10), legs=(-10, 20), headTurn=3, barTilt=3)
        else:
            rig(f, (74, 340), (296, 328), legs=(16, -14), headTurn=-2, barTilt=-3)
        f.note = "(walking on her strings)"
        walk.append(f)
    poses["Walk"] = walk
    a = make()
    a.hide("mouth")
    a.add(openMouth(202, 220, 228, 218, 12), ["head"], after="mouth")
    rig(a, (80, 330), (290, 320), headTurn=-4)
    a.note = "(talking: mouth open)"
    b = make()
    rig(b, (80, 330), (290, 312), headTurn=2)
    b.note = "(talking: mouth closed)"
    poses["Talk"] = [a, b]

    sorry = []
    for i, k in enumerate((0.5, 1.0)):
        f = make()
        f.add(sadBrow(204, 180, 226, 184), ["head"], after="eye")
        f.hide("mouth")
        f.add('<path d="M202 226 Q215 218 228 226" fill="none" stroke="#c9574f" stroke-width="5"/>', ["head"], after="mouth")
        if i:
            f.hide("eye")
            f.add(closedEye(212, 198, 7, up=True), ["head"], after="eye")
        rig(f, (110, 372 - 4 * k), (256, 368), headTurn=16 * k, headMove=(0, 8 * k), barTilt=4 * k)
        f.note = "(sorry: head bowed, arms drooping)"
        sorry.append(f)
    poses["Sorry"] = sorry

    climb = []
    for i in range(2):
        f = make()
        if i:
            rig(f, (92, 250), (272, 130), legs=(-24, 4), hip=(0, -16), barTilt=2)
        else:
            rig(f, (92, 130), (272, 250), legs=(-4, -28), hip=(0, -8), barTilt=-2)
        f.note = "(climbing her strings hand over hand)"
        climb.append(f)
    poses["Climb"] = climb

    dance = []
    for i in range(2):
        f = make()
        sign = 1 if i else -1
        f.hide("eye")
        f.add(closedEye(212, 198, 7), ["head"], after="eye")
        rig(f, (60, 210) if i else (70, 280), (300, 280) if i else (300, 200), legs=(sign * 14, sign * 22),
            bodyTurn=sign * 7, headTurn=sign * 8, barTilt=-sign * 5, hip=(0, -8 if i else 0))
        f.note = "(dancing)"
        dance.append(f)
    poses["Dance"] = dance
    return poses


def pine():
    def make():
        f = Figure("Pine")
        f.tag("head", 'x="134" y="150"', 'cx="214" cy="196"', 'cx="196" cy="226"', "M210 250", "M214 214",
              "M130 160 L130 30", "M130 150 L250 150", "M150 270 Q190", 'cx="190" cy="60"')
        f.tag("arm", "M252 296", 'cx="262" cy="414"')
        f.tag("mouth", "M210 250")
        f.tag("eye", 'cx="214" cy="196"')
        f.tagRest("all", [])
        return f

    neck, shoulder, stand = (190, 280), (252, 300), (190, 616)
    red, glove = "#c9574f", "#fbf7ef"
    poses = {}
    walk = []
    for i, angle in enumerate((-3, 3)):
        f = make()
        f.turn("arm", -14 if i else 10, *shoulder)
        f.turn("all", angle, *stand)
        f.move("all", 0, -10 if i else 0)
        f.note = "(marching: rocking on the stand" + (", hopping)" if i else ")")
        walk.append(f)
    poses["Walk"] = walk
    poses["Talk"] = talkPair(make, "mouth", (210, 248, 238, 246), 12, neck)
    salute = []
    for i, (elbow, hand) in enumerate((((312, 300), (290, 214)), ((306, 236), (252, 170)))):
        f = make()
        f.hide("arm")
        f.add(arm([(254, 302), elbow, hand], red, glove, 30, 16), ["all"], after="arm")
        f.move("eye", 0, -2)
        f.note = "(saluting" + (": hand at the hat)" if i else ": arm coming up)")
        salute.append(f)
    poses["Salute"] = salute
    return poses


def rosa():
    def make():
        f = Figure("Rosa")
        f.tag("legB", "M150 566")
        f.tag("legF", "M214 566")
        f.tag("head", 'cx="212" cy="162"', "M136 170", 'cx="166" cy="92"', 'cx="250" cy="164"', "M236 140", "M228 150",
              "M288 166", "M236 208", 'cx="226" cy="192"', 'cx="170" cy="172"', 'cx="190" cy="110"')
        f.tag("arm", "M256 270", 'cx="280" cy="404"')
        f.tag("mouth", "M236 208")
        f.tag("eye", 'cx="250" cy="164"')
        f.tag("brow", "M236 140", "M228 150")
        f.tagRest("upper", ["legB", "legF"])
        return f

    neck, shoulder = (212, 242), (258, 278)
    sleeve, skin = "#7d5ba3", "#efc29a"
    poses = {}
    walk = []
    for i in range(2):
        f = make()
        if i:
            f.move("legB", 6, -10)
            f.turn("upper", 1.5, 208, 570)
            f.move("upper", 0, -5)
        else:
            f.move("legB", -14, 0)
            f.move("legF", 14, 0)
            f.turn("upper", -1.5, 208, 570)
        f.turn("arm", -6 if i else 6, *shoulder)
        f.note = "(walking: a shuffle and a bob)"
        walk.append(f)
    poses["Walk"] = walk

    surprised = []
    for i in range(2):
        f = make()
        f.hide(["eye", "mouth"])
        f.add(f'<circle cx="250" cy="162" r="15" fill="#fff" stroke-width="4"/><circle cx="252" cy="163" r="7" fill="{INK}"/>', ["head"], after="eye")
        f.add(roundMouth(254, 214, 12), ["head"], after="mouth")
        f.move("brow", 0, -12)
        f.hide("arm")
        f.add(arm([(258, 282), (310, 330), (300, 236) if i else (322, 262)], sleeve, skin, 34, 18), ["upper"], after="arm")
        if i:
            f.turn("upper", -2, 208, 570)
        else:
            f.turn("head", -6, *neck)
            f.move(["upper"], -4, -10)
            f.add(dashes([((318, 90), (334, 70)), ((334, 128), (358, 118)), ((288, 72), (292, 48))]))
        f.note = "(surprised" + (": hand to the cheek)" if i else ": startled)")
        surprised.append(f)
    poses["Surprised"] = surprised

    def pie(x, y):
        return (f'<path d="M{fmt(x - 44)} {fmt(y)} L{fmt(x + 44)} {fmt(y)} L{fmt(x + 36)} {fmt(y + 18)} L{fmt(x - 36)} {fmt(y + 18)} Z" fill="#b07a45" stroke-width="5"/>'
                f'<path d="M{fmt(x - 44)} {fmt(y)} Q{fmt(x)} {fmt(y - 34)} {fmt(x + 44)} {fmt(y)} Z" fill="#e9b96e" stroke-width="5"/>'
                f'<path d="M{fmt(x - 16)} {fmt(y - 14)} L{fmt(x - 8)} {fmt(y - 6)} M{fmt(x + 4)} {fmt(y - 18)} L{fmt(x + 12)} {fmt(y - 10)}" fill="none" stroke-width="4"/>')

    hand = []
    for i, (elbow, h) in enumerate((((300, 380), (318, 352)), ((320, 330), (354, 314)))):
        f = make()
        f.hide("arm")
        f.add(arm([(258, 282), elbow, h], sleeve, skin, 34, 18), ["upper"], after="arm")
        f.add(pie(h[0] + 6, h[1] - 10), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(250, 166, 9), ["head"], after="eye")
        f.turn("head", -3, *neck)
        f.note = "(handing out a pie)"
        hand.append(f)
    poses["Handout"] = hand
    return poses


def squirrel():
    def make():
        f = Figure("Squirrel")
        f.tag("tail", "M60 120 Q6 120", "M30 30 Q40 20")
        f.tag("head", 'cx="110" cy="56"', "M94 36 L96 18", 'cx="118" cy="52"', 'cx="136" cy="62"', "M124 70")
        f.tag("mouth", "M124 70")
        f.tag("paws", "M110 92 Q122")
        f.tag("feet", "M70 132 L92 132")
        f.tagRest("body", ["feet"])
        return f

    poses = {}
    a = make()
    a.hide("feet")
    a.add('<path d="M56 130 L78 126 M104 128 L128 132" fill="none" stroke-width="6"/>', ["feet"], after="feet")
    a.turn("tail", -16, 60, 116)
    a.turn("body", 10, 90, 130)
    a.move("body", 4, 2)
    a.note = "(running: stretched out)"
    b = make()
    b.hide("feet")
    b.add('<path d="M78 128 L96 124 M92 130 L110 126" fill="none" stroke-width="6"/>', ["feet"], after="feet")
    b.turn("tail", 5, 60, 116)
    b.move("tail", 0, 5)  # the tail trails a little low in the air
    b.move(["body", "feet"], 0, -7)
    b.add(dashes([((6, 112), (16, 112)), ((6, 126), (20, 126))], 3))
    b.note = "(running: bounding off the ground)"
    poses["Run"] = [a, b]

    nibble = []
    for i in range(2):
        f = make()
        f.hide("paws")
        y = 84 if i else 78
        f.add(f'<ellipse cx="136" cy="{y}" rx="9" ry="11" fill="#a8703c" stroke-width="3"/>'
              f'<path d="M126 {y - 6} Q136 {y - 18} 146 {y - 6} Z" fill="#6b4126" stroke-width="3"/>'
              f'<path d="M112 96 Q124 {y + 6} 132 {y + 6}" fill="none"/>', ["body"], after="paws")
        if i:
            f.hide("mouth")
            f.add('<path d="M124 70 Q132 76 134 70" fill="none" stroke-width="3"/>', ["head", "body"], after="mouth")
            f.move("head", 0, 2)
        f.note = "(nibbling an acorn)"
        nibble.append(f)
    poses["Nibble"] = nibble
    return poses


def tom():
    def make():
        f = Figure("Tom")
        # The overalls' legs are one shape with the bib; split them so each leg can swing.
        f.tag("overalls", "M146 330 L264 330")
        f.tag("legB", "M130 606")
        f.tag("legF", "M206 606")
        f.tag("head", 'cx="212" cy="170"', "M150 190", 'cx="250" cy="172"', "M286 172", "M232 214",
              'cx="226" cy="198"', 'cx="168" cy="178"', 'cx="212" cy="116"', "M146 112", "M148 100", "M170 60")
        f.tag("arm", "M254 270", 'cx="282" cy="386"', "M300 420 L360", "M356 440", "M300 430", 'x="396" y="396"', "M282 396")
        f.tag("can", "M300 420 L360", "M356 440", "M300 430", 'x="396" y="396"')
        f.tag("eye", 'cx="250" cy="172"')
        f.tag("mouth", "M232 214")
        f.tag("shirt", 'x="140" y="250"')
        over = f.pick("overalls")[0]
        over.text = "    "
        over.hidden = True
        at = f.elems.index(over)
        f.elems[at + 1:at + 1] = [
            Elem('    <path d="M140 460 L204 460 L200 610 L138 610 Z" fill="#3f7d3a"/>', ["legB"]),
            Elem('    <path d="M208 460 L270 460 L272 610 L208 610 Z" fill="#3f7d3a"/>', ["legF"]),
            Elem('    <path d="M146 330 L264 330 L268 488 L142 488 Z" fill="#3f7d3a" stroke="none"/>'
                 '<path d="M142 488 L146 330 L264 330 L268 488" fill="none"/>', ["bib"]),
        ]
        f.tagRest("upper", ["legB", "legF"])
        return f

    neck, shoulder, grip = (212, 250), (256, 276), (282, 396)
    shirt, skin = "#f2e1b8", "#e6b48a"
    # The can swings back first: forward, its spout would leave the picture.
    poses = {"Walk": walkCycle(make, (172, 470), (238, 470), 160, shoulder, angle=11, bob=6, armSwing=-3,
                               armSwingBack=1)}

    water = []
    for i in range(2):
        f = make()
        f.turn("can", 26 if i else 22, 300, 420)
        drops = [(402, 470), (410, 510), (398, 548)] if i else [(406, 486), (396, 526), (412, 560)]
        f.add("".join(drop(x, y, 6) for x, y in drops))
        f.hide("eye")
        f.add(closedEye(250, 174, 8), ["head", "upper"], after="eye")
        f.turn("head", 4, *neck)
        f.note = "(watering)"
        water.append(f)
    poses["Water"] = water

    climb = []
    for i in range(2):
        f = make()
        # Both hands on the rungs: the can waits at the foot of the ladder.
        f.hide("arm")
        hand = (336, 292) if i else (342, 186)
        backHand = (332, 190) if i else (328, 296)
        f.add(arm([(256, 282), (330, 330) if i else (318, 262), hand], shirt, skin, 34, 18), ["upper"], after="arm")
        f.add(arm([(170, 282), (290, 250) if i else (290, 320), backHand], "#dccaa0", skin, 34, 18), ["upper"], before="shirt")
        # A foot up on the next rung: the leg slides up under the bib.
        if i:
            f.turn("legB", -8, 172, 470)
            f.move("legB", 16, -44)
        else:
            f.turn("legF", -10, 238, 470)
            f.move("legF", 10, -44)
        f.turn("head", -8, *neck)
        f.note = "(climbing: reaching for the next rung)"
        climb.append(f)
    poses["Climb"] = climb
    return poses


ACTORS = {
    "Nora": nora, "Ben": ben, "Clop": clop, "Dolly": dolly, "Hobbs": hobbs, "Jack": jack, "Knot": knot,
    "Leo": leo, "Marla": marla, "Pine": pine, "Rosa": rosa, "Squirrel": squirrel, "Tom": tom,
}

# Gestures that go there and back play their frames more than once and end on the standing picture.
SEQUENCES = {
    "Shake": lambda actor: [0, 1, 0, 1, None],
    "Nod": lambda actor: [0, 1, 0, None],
    "Knock": lambda actor: [0, 1, 0, 1],
}


def storyModules():
    """The cast of every art/poses_<story>.py, merged into ACTORS and SEQUENCES."""
    import importlib
    import sys

    sys.path.insert(0, HERE)
    for name in sorted(os.listdir(HERE)):
        if name.startswith("poses_") and name.endswith(".py"):
            module = importlib.import_module(name[:-3])
            for actor in module.ACTORS:
                if actor in ACTORS:
                    raise SystemExit(f"{name}: {actor} is drawn twice")
            ACTORS.update(module.ACTORS)
            SEQUENCES.update(getattr(module, "SEQUENCES", {}))


def main():
    import sys

    storyModules()
    wanted = sys.argv[1:]
    unknown = [a for a in wanted if a not in ACTORS]
    if unknown:
        raise SystemExit(f"no such actor: {unknown}")
    for actor, draw in ACTORS.items():
        if wanted and actor not in wanted:
            continue
        poses = draw()
        with open(os.path.join(ART, f"Actor_{actor}.sprite.json")) as f:
            sidecar = f.read()
        framesOf = {}
        for state, frames in poses.items():
            names = []
            for i, fig in enumerate(frames):
                name = f"{actor}_{state}_{i}"
                with open(os.path.join(ART, name + ".svg"), "w") as out:
                    out.write(fig.svg())
                with open(os.path.join(ART, name + ".sprite.json"), "w") as out:
                    out.write(sidecar)
                names.append(f"Room/Art/{name}")
            order = SEQUENCES.get(state, lambda a: range(len(names)))(actor)
            framesOf[state] = [names[k] if k is not None else f"Room/Art/Actor_{actor}" for k in order]

        path = os.path.join(ANIMATORS, f"{actor}.json")
        with open(path) as f:
            controller = json.load(f)
        clipOf = {s["clip"]: s["name"] for layer in controller["layers"] for s in layer["states"]}
        missing = [s for s in clipOf.values() if s != "Idle" and s not in framesOf]
        if missing:
            raise SystemExit(f"{actor}: no frames drawn for {missing}")
        for clip in controller["clips"]:
            state = clipOf.get(clip["name"])
            if state in framesOf:
                clip["frames"] = framesOf[state]
        with open(path, "w") as f:
            f.write(json.dumps(controller, indent=1) + "\n")
        print(f"{actor}: " + ", ".join(f"{s} {len(fr)}" for s, fr in poses.items()))


if __name__ == "__main__":
    main()
