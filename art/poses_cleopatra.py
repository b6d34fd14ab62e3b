"""The cast of the museum story: Iris the curator, Otto the night guard, Kiki in her Cleopatra costume
and Felix the museum's cat. Drawn like the shared cast, from their standing pictures."""
from poses import *  # noqa: F401,F403 (the shared helpers)
from poses import Elem, Figure, arm, blush, closedEye, dashes, fmt, headShake, humanoid, limb, openMouth
from poses import roundMouth, talkPair, walkCycle

IRIS_SKIN, IRIS_JACKET = "#f0c8a4", "#2f8a8a"
OTTO_SKIN, OTTO_COAT = "#e8b88e", "#34406a"
KIKI_SKIN = "#c98e62"
FELIX_FUR, FELIX_WHITE = "#e8863a", "#fbeee0"


def iris():
    def make():
        f = Figure("Iris")
        humanoid(
            f,
            {"legB": ['x="168" y="520"', "M156 606"], "legF": ['x="214" y="520"', "M210 606"]},
            ['cx="148" cy="104"', 'cx="214" cy="166"', "M136 176", 'cx="256" cy="168"', 'cx="254" cy="166"',
             "M234 162", "M240 138", "M294 166", "M238 214", 'cx="230" cy="198"', 'cx="172" cy="172"'],
            ["M252 268", 'cx="282" cy="408"'],
            [("mouth", ["M238 214"]), ("eye", ['cx="256" cy="168"']), ("jacket", ["M150 250 Q208"])],
        )
        return f

    neck, shoulder = (214, 246), (258, 276)
    poses = {"Walk": walkCycle(make, (184, 520), (230, 520), 110, shoulder, angle=11, bob=6)}
    poses["Talk"] = talkPair(make, "mouth", (238, 212, 272, 208), 16, neck, shoulder, 8)
    cheer = []
    for i, (elbow, hand) in enumerate((((312, 226), (326, 150)), ((318, 214), (340, 132)))):
        f = make()
        f.hide("arm")
        f.add(arm([shoulder, elbow, hand], IRIS_JACKET, IRIS_SKIN, 34, 18), ["upper"], after="arm")
        backHand = (104, 150) if i else (96, 162)
        f.add(arm([(162, 276), (112, 226), backHand], "#287676", IRIS_SKIN, 34, 18), ["upper"], before="jacket")
        f.hide(["mouth", "eye"])
        f.add(openMouth(238, 210, 274, 206, 18), ["head", "upper"], after="mouth")
        f.add(closedEye(256, 168, 9, up=True), ["head", "upper"], after="eye")
        f.turn("head", -4 if i else 2, *neck)
        f.move("upper", 0, -6 if i else 0)
        f.note = "(cheering: both arms up)"
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def otto():
    def make():
        f = Figure("Otto")
        humanoid(
            f,
            {"legB": ['x="166" y="510"', "M156 618"], "legF": ['x="222" y="510"', "M216 618"]},
            ['cx="218" cy="176"', "M138 150", "M212 140", 'x="204" y="100"', 'cx="258" cy="186"', "M242 168",
             "M298 188", "M250 244", "M234 226", 'cx="172" cy="186"'],
            ["M262 282", "M298 414", 'x="276" y="440"', "M270 440", 'cx="296" cy="412"'],
            [("mouth", ["M250 244"]), ("eye", ['cx="258" cy="186"']), ("moustache", ["M234 226"])],
        )
        return f

    neck, shoulder = (218, 258), (266, 290)
    poses = {"Walk": walkCycle(make, (186, 510), (242, 510), 130, shoulder, angle=11, bob=6, armSwing=5)}
    poses["Talk"] = talkPair(make, "mouth", (248, 244, 280, 240), 14, neck, shoulder, 5)
    whistle = []
    for i in range(2):
        f = make()
        # The free hand brings the whistle to his lips; the lantern stays in the other one.
        hand = (292, 248)
        f.add(limb([(170, 300), (248, 318), hand], "#2c3550", 30) +
              f'<rect x="{fmt(hand[0] + 4)}" y="{fmt(hand[1] - 12)}" width="46" height="20" rx="6" fill="#c9ced6" stroke-width="4"/>' +
              f'<circle cx="{fmt(hand[0])}" cy="{fmt(hand[1])}" r="17" fill="{OTTO_SKIN}"/>', ["upper"])
        f.add(blush(236, 220, 14))
        if i:
            f.add(dashes([((360, 214), (388, 196)), ((364, 238), (396, 238)), ((360, 262), (388, 280))], 6))
        else:
            f.add(dashes([((358, 224), (378, 212)), ((360, 250), (382, 260))], 6))
        f.hide("eye")
        f.add(closedEye(258, 186, 9, up=False), ["head", "upper"], after="eye")
        f.turn("head", -3, *neck)
        f.note = "(blowing the whistle)"
        whistle.append(f)
    poses["Whistle"] = whistle
    return poses


def kiki():
    def make():
        f = Figure("Kiki")
        humanoid(
            f,
            {"legB": ['x="134" y="430"', "M126 492"], "legF": ['x="180" y="430"', "M176 492"]},
            ["M96 140", 'cx="172" cy="148"', "M108 132", "M106 118", "M234 112", 'cx="208" cy="158"', "M222 150 Q",
             "M200 188", 'cx="190" cy="174"'],
            ["M204 252", "M206 372", "M194 366", "M190 370", "M196 388", 'cx="224" cy="354"', 'x="212" y="330"'],
            [("mouth", ["M200 188"]), ("eye", ['cx="208" cy="158"']), ("dress", ["M132 236 Q170"])],
        )
        return f

    neck, shoulder = (172, 214), (206, 258)
    poses = {"Walk": walkCycle(make, (147, 430), (193, 430), 66, shoulder, angle=12, bob=5, armSwing=3)}
    poses["Talk"] = talkPair(make, "mouth", (200, 186, 226, 184), 12, neck, shoulder, 3)
    gasp = []
    for i in range(2):
        f = make()
        f.hide("mouth")
        f.add(roundMouth(214, 192, 9 if i else 7), ["head", "upper"], after="mouth")
        hand = (214, 196) if i else (206, 206)
        f.add(arm([(140, 262), (170, 250), hand], KIKI_SKIN, KIKI_SKIN, 22, 12, outline=5), ["upper"])
        f.add(dashes([((246, 92), (262, 72)), ((256, 120), (280, 112)), ((232, 72), (238, 50))], 5), ["head", "upper"])
        f.turn("head", -6 if i else -3, *neck)
        f.move("upper", 0, -4 if i else 0)
        f.note = "(gasping: hand to her mouth)"
        gasp.append(f)
    poses["Gasp"] = gasp
    pose = []
    for i in range(2):
        f = make()
        # The free arm bent up with a flat palm, as in the old wall paintings.
        elbow, hand = ((96, 246), (100, 178)) if i else ((102, 256), (110, 190))
        f.add(arm([(138, 264), elbow, hand], KIKI_SKIN, KIKI_SKIN, 22, 12, outline=5), ["upper"], before="dress")
        f.turn("head", 4 if i else -2, *neck)
        f.turn("upper", -2 if i else 2, 170, 430)
        f.hide("eye")
        f.add(closedEye(208, 158, 8, up=True), ["head", "upper"], after="eye")
        f.note = "(striking a Cleopatra pose)"
        pose.append(f)
    poses["Pose"] = pose
    return poses


def felix():
    def make():
        f = Figure("Felix")
        f.tag("tail", "M60 166 Q6")
        f.tag("body", 'cx="98" cy="130"', "M72 98", 'cx="130" cy="136"')
        f.tag("pawB", 'cx="112" cy="170"')
        f.tag("pawF", 'cx="146" cy="170"')
        f.tag("head", "M118 48", 'cx="152" cy="70"', "M146 34", 'cx="168" cy="64"', "M190 78", "M185 86", "M178 84")
        f.tag("ears", "M118 48")
        f.tag("eye", 'cx="168" cy="64"')
        return f

    neck = (132, 100)
    poses = {}
    walk = []
    for i in range(2):
        f = make()
        f.hide(["tail", "body", "pawB", "pawF"])
        # Standing on four legs: back and front pairs swing against each other.
        legs = ((60, 120, -14 if i else 12), (84, 120, 12 if i else -12), (136, 122, -12 if i else 12), (158, 122, 12 if i else -12))
        parts = ['<path d="M40 112 Q4 96 16 50 Q22 34 34 40 Q26 70 50 100 Z" fill="#e07a2a"/>']
        for x, y, a in legs:
            colour = FELIX_FUR if x < 100 else FELIX_WHITE
            parts.append(f'<g transform="rotate({fmt(a)} {fmt(x)} {fmt(y)})">{limb([(x, y), (x, 170)], colour, 16, 4)}</g>')
        parts.append(f'<ellipse cx="100" cy="118" rx="74" ry="34" fill="{FELIX_FUR}"/>')
        parts.append('<path d="M64 92 L72 112 M88 86 L94 108 M112 86 L114 108" fill="none" stroke="#b85a1c" stroke-width="5"/>')
        parts.append(f'<ellipse cx="150" cy="128" rx="24" ry="18" fill="{FELIX_WHITE}" stroke-width="3"/>')
        for p in parts:
            f.add(p, ["walkbody"], before="ears")
        f.move("head", 22, 22 + (2 if i else -2))
        f.move("walkbody", 0, -2 if i else 2)
        f.note = "(walking on all fours)"
        walk.append(f)
    poses["Walk"] = walk
    paw = []
    for i in range(2):
        f = make()
        f.hide("pawF")
        tip = (206, 112) if i else (190, 136)
        f.add(limb([(150, 140), tip], FELIX_FUR, 16, 4) +
              f'<circle cx="{fmt(tip[0])}" cy="{fmt(tip[1])}" r="11" fill="{FELIX_WHITE}" stroke-width="4"/>', ["pawup"])
        if i:
            f.add(dashes([((220, 96), (234, 84)), ((224, 118), (238, 118))], 4))
        f.turn("head", -6 if i else -2, *neck)
        f.note = "(swatting with a front paw)"
        paw.append(f)
    poses["Paw"] = paw
    sleep = []
    for i in range(2):
        f = make()
        f.hide("eye")
        f.add(closedEye(168, 68, 8, up=False), ["head"], after="eye")
        f.turn("head", 16, *neck)
        f.move("head", 0, 10)
        f.squash(["body", "tail"], 1.0, 1.03 if i else 0.98, 98, 174)
        f.note = "(asleep, breathing " + ("in" if i else "out") + ")"
        sleep.append(f)
    poses["Sleep"] = sleep
    return poses


ACTORS = {"Iris": iris, "Otto": otto, "Kiki": kiki, "Felix": felix}
