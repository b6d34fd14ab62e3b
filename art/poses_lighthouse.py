"""Pose frames of the lighthouse story's cast: Morris the keeper, his granddaughter Pip, Finn the
fisherman and Gully the seagull. Drawn with the shared helpers; run `python3 art/poses.py Morris Pip
Finn Gully` to redraw them."""
from poses import *  # noqa: F401,F403


def tagged(actor, legs, head, arm, extra=()):
    def make():
        f = Figure(actor)
        humanoid(f, {k: [f'id="{n}"' for n in v] for k, v in legs.items()}, [f'id="{n}"' for n in head],
                 [f'id="{n}"' for n in arm], [(k, [f'id="{n}"' for n in v]) for k, v in extra])
        return f
    return make


def morris():
    make = tagged("Morris", {"legB": ["legB", "bootB"], "legF": ["legF", "bootF"]},
                  ["face", "ear", "beard", "mouth", "tash", "nose", "eye", "brow", "cap", "brim", "badge"],
                  ["arm", "hand"], [("mouth", ["mouth"]), ("eye", ["eye"])])
    skin, jumper = "#f0c4a0", "#2f4a78"
    neck, shoulder, hip = (200, 254), (262, 282), (200, 446)
    poses = {"Walk": walkCycle(make, (169, 430), (229, 430), 176, shoulder, angle=10, bob=5, armSwing=7)}
    poses["Talk"] = talkPair(make, "mouth", (218, 226, 250, 224), 14, neck)

    ouch = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(262, 284), (300, 360), (262, 456)], jumper, skin, 34, 18), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(236, 178, 9, up=False), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add('<path d="M216 230 Q224 222 232 230 Q240 238 250 228" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        f.turn("upper", 6 + 4 * i, *hip)
        if i:
            f.add(drop(306, 100, 10), ["head", "upper"])
        f.note = "(ouch: holding his sore knee)"
        ouch.append(f)
    poses["Ouch"] = ouch

    cheer = []
    for i in range(2):
        f = make()
        f.hide("arm")
        hand = (318, 150) if i == 0 else (306, 120)
        f.add(arm([(262, 284), (306, 222), hand], jumper, skin, 34, 18), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(236, 178, 9, up=True), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add(openMouth(216, 224, 252, 222, 16), ["head", "upper"], after="mouth")
        f.turn("head", -4 - 2 * i, *neck)
        f.move("upper", 0, -4 * i)
        f.note = "(cheering, his hand up)"
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def pip():
    make = tagged("Pip", {"legB": ["legB", "bootB"], "legF": ["legF", "bootF"]},
                  ["pigB", "face", "hair", "pigF", "bow", "eye", "nose", "mouth", "cheek"],
                  ["arm", "hand"], [("mouth", ["mouth"]), ("eye", ["eye"])])
    skin, coat = "#f2c9a0", "#f2c14e"
    neck, shoulder = (150, 184), (190, 222)
    poses = {"Walk": walkCycle(make, (129, 320), (169, 320), 104, shoulder, angle=14, bob=6, armSwing=10)}
    poses["Talk"] = talkPair(make, "mouth", (170, 152, 198, 150), 12, neck)

    wave = []
    for i, hand in enumerate(((236, 112), (272, 132))):
        f = make()
        f.hide("arm")
        f.add(arm([(190, 222), (228, 176), hand], coat, skin, 26, 13), ["upper"], after="arm")
        f.hide("mouth")
        f.add(roundMouth(186, 156, 10), ["head", "upper"], after="mouth")
        f.turn("head", -6, *neck)
        f.add(dashes([((hand[0] + 20, hand[1] - 24), (hand[0] + 32, hand[1] - 36)),
                      ((hand[0] + 26, hand[1] - 4), (hand[0] + 42, hand[1] - 6))]))
        f.note = "(waving and calling out)"
        wave.append(f)
    poses["Wave"] = wave

    cheer = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(190, 222), (222, 170), (232, 116)], coat, skin, 26, 13), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(180, 120, 8, up=True), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add(openMouth(170, 150, 198, 148, 14), ["head", "upper"], after="mouth")
        if i:
            f.move(["upper", "legB", "legF"], 0, -16)
            f.turn("legB", 10, 129, 320)
            f.turn("legF", -10, 169, 320)
        f.note = "(cheering: hopping with joy)"
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def finn():
    make = tagged("Finn", {"legB": ["legB"], "legF": ["legF"]},
                  ["face", "ear", "stubble", "mouth", "nose", "eye", "brow", "hat"],
                  ["arm", "hand"], [("mouth", ["mouth"]), ("eye", ["eye"]), ("brow", ["brow"])])
    skin, coat = "#e8b48c", "#4f8a5b"
    neck, shoulder = (200, 252), (266, 280)
    poses = {"Walk": walkCycle(make, (168, 440), (230, 440), 166, shoulder, angle=11, bob=6, armSwing=8)}
    poses["Talk"] = talkPair(make, "mouth", (224, 230, 256, 228), 14, neck)

    shrug = []
    for i, k in enumerate((0.6, 1.0)):
        f = make()
        f.hide("arm")
        f.add(arm([(266, 282), (310 + 10 * k, 370), (340 + 16 * k, 340 - 10 * k)], coat, skin, 34, 18), ["upper"], after="arm")
        f.hide("brow")
        f.add(f'<path d="M218 {fmt(156 - 6 * k)} Q236 {fmt(146 - 8 * k)} 254 {fmt(154 - 6 * k)}" fill="none" stroke-width="7"/>', ["head", "upper"], after="brow")
        f.hide("mouth")
        f.add('<path d="M226 234 Q240 226 254 234" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        f.turn("head", -5 * k, *neck)
        f.note = "(shrugging: not me)"
        shrug.append(f)
    poses["Shrug"] = shrug

    reach = []
    for i, hand in enumerate(((300, 150), (296, 104))):
        f = make()
        f.hide("arm")
        f.add(arm([(266, 282), (292, 214), hand], coat, skin, 34, 18), ["upper"], after="arm")
        f.turn("head", -8 - 4 * i, *neck)
        f.move("upper", 0, -6 * i)
        f.note = "(reaching up high)"
        reach.append(f)
    poses["Reach"] = reach
    return poses


def gully():
    def make():
        f = Figure("Gully")
        for name in ("legs", "tail", "body", "wing", "tip", "head", "beak", "spot", "eye"):
            f.tag(name, f'id="{name}"')
        f.tag("face", 'id="head"', 'id="beak"', 'id="spot"', 'id="eye"')
        f.tagRest("bird", ["legs"])
        return f

    tucked = '<path d="M108 152 L118 166 L132 152" fill="none" stroke="#e8823a" stroke-width="7"/>'
    up = f = None
    fly = []
    for i in range(2):
        f = make()
        f.hide(["wing", "tip", "legs"])
        f.add(tucked, ["bird"], after="legs")
        if i == 0:
            wing = ('<path d="M78 108 Q96 30 60 4 Q110 20 150 104 Z" fill="#9aa3ad"/>'
                    '<path d="M60 4 L88 14 L78 40 Z" fill="#2b2b30" stroke-width="4"/>')
            f.move("bird", 0, -6)
            f.note = "(flying: wings up)"
        else:
            wing = ('<path d="M80 116 Q96 176 58 186 Q120 180 152 118 Z" fill="#9aa3ad"/>'
                    '<path d="M58 186 L86 178 L80 160 Z" fill="#2b2b30" stroke-width="4"/>')
            f.note = "(flying: wings down)"
        f.add(wing, ["bird"], after="body")
        fly.append(f)
    poses = {"Fly": fly}

    squawk = []
    for i in range(2):
        f = make()
        f.hide(["beak", "spot"])
        gape = 10 + 8 * i
        f.add(f'<path d="M198 68 L236 {fmt(66 - gape)} L202 78 Z" fill="#f2c14e"/>'
              f'<path d="M202 80 L232 {fmt(88 + gape * 0.6)} L198 90 Z" fill="#f2c14e"/>'
              f'<path d="M202 79 L226 {fmt(78 + gape * 0.2)}" fill="none" stroke="#c9453b" stroke-width="4"/>',
              ["face", "bird"], after="beak")
        f.turn("face", -10 - 6 * i, 160, 96)
        f.note = "(squawking, beak wide open)"
        squawk.append(f)
    poses["Squawk"] = squawk
    return poses


ACTORS = {"Morris": morris, "Pip": pip, "Finn": finn, "Gully": gully}
