"""The Pink Witch story's cast: Rosabel, Willa, Grimsby and Soot (drawn with the helpers of poses.py)."""
from poses import *  # noqa: F401,F403
from poses import Figure, arm, blush, closedEye, dashes, limb, openMouth, pointingHand, sadBrow, talkPair, walkCycle


def tagAll(f, tags):
    for name, needles in tags.items():
        f.tag(name, *needles)


def rosabel():
    def make():
        f = Figure("Rosabel")
        tagAll(f, {
            "legB": ['id="legB"', 'id="shoeB"'], "legF": ['id="legF"', 'id="shoeF"'],
            "head": ['id="hairBack"', 'id="head"', 'id="hair"', 'id="eye"', 'id="mouth"', 'id="cheek"', 'id="hat"',
                     'id="hatBand"', 'id="buckle"', 'id="brim"'],
            "arm": ['id="arm"', 'id="hand"', 'id="wand"', 'id="star"'],
            "mouth": ['id="mouth"'], "eye": ['id="eye"'],
        })
        f.tagRest("upper", ["legB", "legF"])
        return f

    neck, shoulder = (190, 320), (228, 346)
    poses = {}
    poses["Walk"] = walkCycle(make, (164, 590), (216, 590), 92, shoulder, angle=10, bob=6)
    poses["Talk"] = talkPair(make, "mouth", (208, 286, 238, 284), 13, neck, shoulder, 8)
    sad = []
    for i in range(2):
        f = make()
        f.add(sadBrow(212, 240, 236, 244), ["head"], after="eye")
        f.hide("mouth")
        f.add('<path d="M210 296 Q224 286 238 296" fill="none" stroke-width="5"/>', ["head"], after="mouth")
        f.turn("head", 8 + 4 * i, *neck)
        f.turn("arm", 18, *shoulder)
        if i:
            f.add('<path d="M226 266 Q222 280 226 286 Q232 280 226 266 Z" fill="#8fcbed" stroke-width="3"/>', ["head"], after="eye")
        f.note = "(sad: head bowed" + (", a tear)" if i else ")")
        sad.append(f)
    poses["Sad"] = sad
    wand = []
    for i in range(2):
        f = make()
        f.turn("arm", -60 - 20 * i, *shoulder)
        f.hide("eye")
        f.add(closedEye(222, 260, 7), ["head"], after="eye")
        sx, sy = (360, 236) if i else (350, 270)
        f.add(dashes([((sx - 30, sy - 40), (sx - 20, sy - 60)), ((sx, sy - 50), (sx + 4, sy - 74)),
                      ((sx + 24, sy - 30), (sx + 12, sy - 6))], 5).replace('stroke-width="5"', 'stroke-width="5" stroke="#ffd84d"'))
        f.note = "(waving her wand, sparkles)"
        wand.append(f)
    poses["Wand"] = wand
    return poses


def willa():
    def make():
        f = Figure("Willa")
        f.tag("legs", 'id="legB"', 'id="legBin"', 'id="bootB"', 'id="legF"', 'id="legFin"', 'id="bootF"')
        f.tag("head", 'id="head"', 'id="hair"', 'id="eye"', 'id="mouth"', 'id="freckles"', 'id="hat"', 'id="brim"')
        f.tag("arm", 'id="arm"', 'id="hand"')
        f.tag("mouth", 'id="mouth"')
        f.tag("eye", 'id="eye"')
        f.tagRest("all", [])
        return f

    neck, seat = (222, 330), (220, 470)
    poses = {}
    walk = []
    for i in range(2):
        f = make()
        f.turn("legs", 10 if i else -6, 220, 470)
        f.turn("all", -3 if i else 2, *seat)
        f.move("all", 0, -16 if i else 0)
        f.add(dashes([((20, 540 - 16 * i), (60, 540 - 16 * i)), ((10, 400), (44, 404))], 4))
        f.note = "(flying: bobbing on the broom" + (", up)" if i else ")")
        walk.append(f)
    poses["Walk"] = walk
    poses["Talk"] = talkPair(make, "mouth", (240, 298, 266, 296), 12, neck)
    sorry = []
    for i in range(2):
        f = make()
        f.add(sadBrow(244, 254, 266, 258), ["head", "all"], after="eye")
        f.add(blush(246, 290, 10), ["head", "all"], after="mouth")
        f.hide("mouth")
        f.add('<path d="M242 304 Q254 296 266 304" fill="none" stroke-width="5"/>', ["head", "all"], after="mouth")
        f.turn("head", 10 + 4 * i, *neck)
        f.move("all", 0, 4 * i)
        f.note = "(sorry: blushing, head bowed)"
        sorry.append(f)
    poses["Sorry"] = sorry
    return poses


def grimsby():
    def make():
        f = Figure("Grimsby")
        tagAll(f, {
            "legB": ['id="legB"', 'id="bootB"'], "legF": ['id="legF"', 'id="bootF"'],
            "head": ['id="head"', 'id="tufts"', 'id="ear"', 'id="brow"', 'id="eye"', 'id="nose"', 'id="mouth"', 'id="beard"'],
            "arm": ['id="arm"', 'id="hand"'], "mouth": ['id="mouth"'], "brow": ['id="brow"'],
        })
        f.tagRest("upper", ["legB", "legF"])
        return f

    neck, shoulder = (196, 290), (240, 320)
    sleeve, skin = "#8a6a4a", "#e9b98f"
    poses = {}
    poses["Walk"] = walkCycle(make, (166, 520), (226, 520), 100, shoulder, angle=9, bob=5, armSwing=4)
    poses["Talk"] = talkPair(make, "mouth", (226, 262, 258, 262), 14, neck)
    angry = []
    for i in range(2):
        f = make()
        f.move("brow", 0, 8)
        f.turn("brow", 10, 236, 190)
        f.hide("arm")
        fist = (300, 330) if i else (292, 360)
        f.add(arm([(242, 322), (290, 380), fist], sleeve, skin, 32, 19), ["upper"], after="arm")
        f.add(dashes([((320, 120), (340, 100)), ((330, 150), (360, 144)), ((300, 110), (304, 84))], 5))
        if i:
            f.move(["legF"], 0, -18)
        f.turn("head", -4 if i else 2, *neck)
        f.note = "(angry: fist shaking" + (", stamping)" if i else ")")
        angry.append(f)
    poses["Angry"] = angry
    point = []
    for i, hand in enumerate(((310, 330), (344, 300))):
        f = make()
        f.hide("arm")
        f.add(limb([(242, 322), hand], sleeve, 32) + pointingHand(hand[0], hand[1], 17, skin), ["upper"], after="arm")
        f.move("brow", 0, 6)
        f.note = "(pointing, cross)" if i else "(pointing: arm coming up)"
        point.append(f)
    poses["Point"] = point
    return poses


PINK, BLACK = "#f58cc4", "#2e2a33"


def soot():
    def make(black=False):
        f = Figure("Soot")
        if black:
            for e in f.elems:
                e.text = e.text.replace(PINK, BLACK)
            for e in f.elems:
                if 'id="mouth"' in e.text or 'id="whiskers"' in e.text or 'id="paws"' in e.text:
                    e.text = e.text.replace("/>", ' stroke="#bdb6c8"/>')
        f.tag("tail", 'id="tail"')
        f.tag("head", 'id="head"', 'id="earB"', 'id="earF"', 'id="eyeB"', 'id="eyeF"', 'id="pupils"', 'id="nose"',
              'id="mouth"', 'id="whiskers"')
        f.tag("mouth", 'id="mouth"')
        f.tag("paws", 'id="paws"')
        f.tagRest("body", [])
        return f

    poses = {}
    walk = []
    for i in range(2):
        f = make()
        f.hide("paws")
        f.add('<path d="M110 194 L124 160 M156 194 L146 158" fill="none" stroke-width="4"/>' if i else
              '<path d="M126 194 L116 160 M142 194 L152 158" fill="none" stroke-width="4"/>', ["body"], after="paws")
        f.turn("tail", 8 if i else -8, 70, 176)
        f.move("body", 0, -6 if i else 0)
        f.note = "(trotting)"
        walk.append(f)
    poses["Walk"] = walk
    meow = []
    for i in range(2):
        f = make()
        if i:
            f.hide("mouth")
            f.add(openMouth(168, 96, 186, 96, 9), ["head", "body"], after="mouth")
        f.turn("head", -6 if i else -2, 160, 110)
        f.turn("tail", -12, 70, 176)
        f.note = "(meowing)"
        meow.append(f)
    poses["Meow"] = meow
    b = make(black=True)
    b.note = "(black again)"
    c = make(black=True)
    c.turn("tail", -10, 70, 176)
    c.turn("head", -4, 160, 110)
    c.note = "(black again, tail up)"
    poses["Black"] = [b, c]
    return poses


ACTORS = {"Rosabel": rosabel, "Willa": willa, "Grimsby": grimsby, "Soot": soot}
