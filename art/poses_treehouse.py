"""Pose frames of the treehouse story's cast: Milo, Zoe, Sammy and Walt (see poses.py)."""
from poses import *  # noqa: F401,F403  (Figure, the drawing helpers and the shared gestures)


def kid(actor, legs, head, armNeedles, extra):
    def make():
        f = Figure(actor)
        humanoid(f, legs, head, armNeedles, extra)
        return f

    return make


def cheerFrames(make, shoulder, sleeve, skin, width, handR, hands, eyeTag, eye, eyeR):
    """Arm thrown up twice with a happy face; the body hops on the second frame."""
    frames = []
    for i, (elbow, hand) in enumerate(hands):
        f = make()
        f.hide("arm")
        f.add(arm([shoulder, elbow, hand], sleeve, skin, width, handR), ["upper"], after="arm")
        f.hide(eyeTag)
        f.add(closedEye(eye[0], eye[1], eyeR, up=True), ["head", "upper"], after=eyeTag)
        if i:
            f.move(["upper", "legB", "legF"], 0, -14)
            f.add(dashes([((hand[0] + 22, hand[1] - 24), (hand[0] + 36, hand[1] - 38)),
                          ((hand[0] + 28, hand[1] + 4), (hand[0] + 46, hand[1]))]))
        f.note = "(cheering: arm up" + (", hopping)" if i else ")")
        frames.append(f)
    return frames


def milo():
    make = kid(
        "Milo",
        {"legB": ['x="136" y="396"', "M122 500"], "legF": ['x="190" y="396"', "M186 500"]},
        ['cx="180" cy="156"', "M110 150 Q104", "M112 128", "M118 150", 'cx="216" cy="160"', "M204 136", "M252 160",
         "M200 200", 'cx="146" cy="166"'],
        ["M238 262 L256", 'cx="248" cy="384"'],
        [("mouth", ["M200 200"]), ("eye", ['cx="216" cy="160"']), ("brow", ["M204 136"])],
    )
    neck, shoulder = (180, 230), (238, 262)
    sleeve, skin = "#4f9a5a", "#f2c9a0"
    poses = {"Walk": walkCycle(make, (153, 396), (207, 396), 112, shoulder, angle=13, bob=6, armSwing=7)}
    poses["Talk"] = talkPair(make, "mouth", (200, 198, 236, 196), 14, neck, shoulder, 6)
    whisper = []
    for i in range(2):
        f = make()
        f.hide("arm")
        # The hand cups the mouth, a little forward of it, to keep the secret in.
        f.add(arm([shoulder, (272, 300), (258 + 2 * i, 204)], sleeve, skin, 32, 17), ["upper"], after="arm")
        f.move("eye", 0, -3)
        f.move("brow", 0, -5)
        f.turn("head", 4 + 2 * i, *neck)
        if i:
            f.add(dashes([((292, 186), (306, 180)), ((294, 206), (310, 206)), ((292, 226), (306, 232))], 4))
        f.note = "(whispering behind his hand)"
        whisper.append(f)
    poses["Whisper"] = whisper
    poses["Cheer"] = cheerFrames(make, shoulder, sleeve, skin, 32, 17,
                                 (((278, 220), (268, 130)), ((284, 210), (292, 118))), "eye", (216, 162), 9)
    return poses


def zoe():
    make = kid(
        "Zoe",
        {"legB": ['x="138" y="396"', "M124 500"], "legF": ['x="190" y="396"', "M186 500"]},
        ['cx="92" cy="120"', 'cx="268" cy="96"', 'cx="180" cy="158"', "M106 160", 'cx="218" cy="164" r="8"',
         'cx="218" cy="164" r="22"', "M240 160", "M254 166", "M204 204", 'cx="144" cy="170"'],
        ["M238 262 L254", 'cx="246" cy="384"'],
        [("mouth", ["M204 204"]), ("eye", ['cx="218" cy="164" r="8"'])],
    )
    neck, shoulder = (180, 232), (238, 262)
    sleeve, skin = "#f4e3a1", "#e0b088"
    poses = {"Walk": walkCycle(make, (155, 396), (207, 396), 112, shoulder, angle=13, bob=6, armSwing=7)}
    poses["Talk"] = talkPair(make, "mouth", (204, 202, 238, 200), 14, neck, shoulder, 6)
    press = []
    for i, hand in enumerate(((318, 250), (334, 244))):
        f = make()
        f.hide("arm")
        f.add(limb([shoulder, (290, 262), hand], sleeve, 30) + pointingHand(hand[0], hand[1], 15, skin), ["upper"],
              after="arm")
        f.turn("head", -3, *neck)
        if i:
            f.add(dashes([((350, 212), (346, 196)), ((350, 278), (346, 292))], 4))
        f.note = "(pressing a button)" if i else "(reaching for a button)"
        press.append(f)
    poses["Press"] = press
    poses["Cheer"] = cheerFrames(make, shoulder, sleeve, skin, 30, 16,
                                 (((278, 220), (268, 130)), ((286, 210), (294, 120))), "eye", (218, 166), 8)
    return poses


def sammy():
    make = kid(
        "Sammy",
        {"legB": ['x="118" y="340"', "M104 422"], "legF": ['x="166" y="340"', "M162 422"]},
        ['cx="158" cy="140"', "M92 140", 'cx="192" cy="144"', "M222 144", "M180 178", 'cx="122" cy="150"'],
        ["M206 236 L228", 'cx="252" cy="258"'],
        [("mouth", ["M180 178"]), ("eye", ['cx="192" cy="144"']),
         ("parrot", ["M226 254", "M252 192", 'cx="238" cy="196"', "M214 230", "M208 268"]),
         ("beak", ["M252 192"])],
    )
    neck, shoulder = (158, 206), (206, 236)
    poses = {"Walk": walkCycle(make, (133, 340), (181, 340), 90, shoulder, angle=12, bob=5, armSwing=0)}
    poses["Talk"] = talkPair(make, "mouth", (180, 176, 212, 174), 12, neck)
    squawk = []
    for i in range(2):
        f = make()
        f.hide("beak")
        # The toy's beak drops open and it bobs; Sammy's own mouth stays shut.
        f.add('<path d="M252 190 Q278 186 276 200 L254 200 Z" fill="#f2c14e" stroke-width="4"/>'
              '<path d="M254 204 L274 208 Q268 222 252 214 Z" fill="#f2c14e" stroke-width="4"/>', ["parrot", "upper"],
              after="beak")
        f.turn("parrot", -6 - 4 * i, 230, 260)
        if i:
            f.add(dashes([((290, 176), (304, 166)), ((294, 198), (312, 198)), ((290, 220), (304, 230))], 4))
        f.note = "(the toy parrot squawking)"
        squawk.append(f)
    poses["Squawk"] = squawk
    sorry = []
    for i, k in enumerate((0.5, 1.0)):
        f = make()
        f.add(sadBrow(182, 124, 204, 128), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add('<path d="M182 182 Q196 174 210 182" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        if i:
            f.hide("eye")
            f.add(closedEye(192, 146, 8, up=True), ["head", "upper"], after="eye")
            f.add(drop(96, 100, 7), ["head"])
        f.turn("head", 12 * k, *neck)
        f.move("head", 0, 5 * k)
        f.note = "(sorry: head bowed)"
        sorry.append(f)
    poses["Sorry"] = sorry
    cheer = []
    for i in range(2):
        f = make()
        f.hide("eye")
        f.add(closedEye(192, 146, 9, up=True), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add(openMouth(180, 176, 212, 174, 12), ["head", "upper"], after="mouth")
        f.turn("parrot", -10 if i else 4, 230, 260)
        if i:
            f.move(["upper", "legB", "legF"], 0, -16)
        f.note = "(cheering with his parrot" + (", hopping)" if i else ")")
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def walt():
    def make():
        f = Figure("Walt")
        humanoid(
            f,
            {"legB": ['x="160" y="470"', "M146 596"], "legF": ['x="220" y="470"', "M216 596"]},
            ['cx="212" cy="176"', "M150 204", "M132 150", 'cx="252" cy="176"', "M236 152", "M284 178", "M236 226",
             'cx="166" cy="184"'],
            ["M284 300 L304", 'cx="298" cy="454"'],
            [("mouth", ["M236 226"]), ("eye", ['cx="252" cy="176"']), ("brow", ["M236 152"])],
        )
        return f

    neck, shoulder = (212, 256), (284, 300)
    sleeve, skin = "#4e7a44", "#efc29a"
    poses = {"Walk": walkCycle(make, (182, 470), (242, 470), 134, shoulder, angle=11, bob=5, armSwing=6)}
    poses["Talk"] = talkPair(make, "mouth", (238, 224, 274, 220), 12, neck, shoulder, 5)
    wink = []
    for i in range(2):
        f = make()
        f.hide("eye")
        f.add(closedEye(252, 178, 10, up=True), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add(openMouth(238, 222, 276, 218, 10 + 4 * i), ["head", "upper"], after="mouth")
        f.turn("head", -4 - 3 * i, *neck)
        f.move("upper", 0, 4 * i)
        if i:
            f.add(dashes([((318, 118), (334, 104)), ((326, 146), (346, 142))], 4))
        f.note = "(laughing with a wink)"
        wink.append(f)
    poses["Wink"] = wink
    poses["Nod"] = headNod(make, neck, "eye", (252, 176), 10)
    give = []
    for i, hand in enumerate(((344, 400), (372, 360))):
        f = make()
        f.hide("arm")
        f.add(arm([shoulder, (330, 360) if not i else (336, 340), hand], sleeve, skin, 38, 19), ["upper"], after="arm")
        if i:
            # a rolled paper held out
            f.add(f'<rect x="{hand[0] - 8}" y="{hand[1] - 52}" width="26" height="80" rx="10" fill="#f4e9c8" '
                  f'stroke-width="5"/>', ["upper"])
        f.turn("head", -3, *neck)
        f.note = "(holding out his hand)"
        give.append(f)
    poses["Give"] = give
    badge = []
    for i, hand in enumerate(((340, 396), (366, 352))):
        f = make()
        f.hide("arm")
        f.add(arm([shoulder, (330, 366) if not i else (334, 344), hand], sleeve, skin, 38, 19), ["upper"], after="arm")
        if i:
            # the club's star badge held up between finger and thumb
            bx, by = hand[0] + 4, hand[1] - 40
            f.add(f'<circle cx="{bx}" cy="{by}" r="22" fill="#f2c14e" stroke-width="5"/>'
                  f'<path d="M{bx} {by - 14} L{bx + 4} {by - 4} L{bx + 14} {by - 4} L{bx + 6} {by + 3} L{bx + 9} {by + 13} '
                  f'L{bx} {by + 7} L{bx - 9} {by + 13} L{bx - 6} {by + 3} L{bx - 14} {by - 4} L{bx - 4} {by - 4} Z" '
                  f'fill="#e39a3b" stroke-width="3"/>', ["upper"])
            f.add(dashes([((bx + 30, by - 26), (bx + 42, by - 38)), ((bx + 34, by + 4), (bx + 50, by + 4))], 4))
        f.hide("eye")
        f.add(closedEye(252, 178, 10, up=True), ["head", "upper"], after="eye")
        f.turn("head", -3, *neck)
        f.note = "(holding out a badge)"
        badge.append(f)
    poses["Badge"] = badge
    return poses


ACTORS = {"Milo": milo, "Zoe": zoe, "Sammy": sammy, "Walt": walt}
