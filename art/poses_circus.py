"""The circus story's cast: Bruno the ringmaster, Zara the magician, Bobo the clown, Tina the tightrope
walker and Puff the rabbit, drawn by the helpers of poses.py."""
from poses import *  # noqa: F401,F403


def bruno():
    def make():
        f = Figure("Bruno")
        humanoid(
            f,
            {"legB": ['x="164" y="520"', "M150 640"], "legF": ['x="230" y="520"', "M224 640"]},
            ['cx="220" cy="210"', 'cx="166" cy="222"', "M148 210", 'cx="262" cy="196"', "M244 170",
             'cx="298" cy="222"', "M226 252", 'x="126" y="128"', 'x="154" y="30"', 'x="154" y="102"'],
            ["M292 312", "M300 432", 'cx="318" cy="460"'],
            [("eye", ['cx="262" cy="196"']), ("brow", ["M244 170"]), ("moustache", ["M226 252"]),
             ("coat", ["M136 300"])],
        )
        return f

    neck, shoulder = (220, 294), (300, 322)
    red, skin = "#c9362f", "#f2bd96"
    poses = {"Walk": walkCycle(make, (186, 520), (252, 520), 150, shoulder, angle=12, bob=6, armSwing=5)}
    poses["Talk"] = talkPair(make, "moustache", (252, 262, 290, 262), 12, neck, shoulder, 6, underneath=True)

    cheer = []
    for i, (hand, backHand) in enumerate((((372, 236), (88, 240)), ((384, 180), (74, 184)))):
        f = make()
        f.hide("arm")
        f.add(arm([(300, 322), (360, 300), hand], red, skin, 36, 20), ["upper"], after="arm")
        f.add(arm([(142, 322), (90, 300), backHand], "#a02c28", skin, 36, 20), ["upper"], before="coat")
        f.hide("eye")
        f.add(closedEye(262, 198, 11), ["head", "upper"], after="eye")
        f.add(openMouth(252, 262, 292, 262, 16), ["head", "upper"], before="moustache")
        f.turn("head", -4, *neck)
        if i:
            f.move(["upper", "legB", "legF"], 0, -12)
        f.note = "(cheering: arms up)"
        cheer.append(f)
    poses["Cheer"] = cheer

    wobble = []
    for i, sign in enumerate((-1, 1)):
        f = make()
        f.hide("arm")
        hand = (392, 250) if i else (380, 300)
        f.add(arm([(300, 322), (352, 282), hand], red, skin, 36, 20), ["upper"], after="arm")
        f.hide("brow")
        f.add(sadBrow(246, 168, 282, 176), ["head", "upper"], after="brow")
        f.add(drop(150, 160, 9), ["head", "upper"], after="brow")
        f.turn(["upper", "legB", "legF"], sign * 5, 220, 674)
        f.note = "(wobbling: tipping " + ("forward" if i else "back") + ")"
        wobble.append(f)
    poses["Wobble"] = wobble
    return poses


def zara():
    def make():
        f = Figure("Zara")
        humanoid(
            f,
            {"legB": ['x="150" y="500"', "M140 600"], "legF": ['x="196" y="500"', "M188 600"]},
            ['cx="138" cy="98"', 'cx="190" cy="160"', "M120 172", 'cx="150" cy="170"', 'cx="226" cy="158"',
             "M212 134", "M254 158", "M214 202", "M146 200"],
            ["M236 272", "M248 394", "M294 336", 'cx="246" cy="398"'],
            [("mouth", ["M214 202"]), ("eye", ['cx="226" cy="158"']), ("brow", ["M212 134"]),
             ("dress", ["M142 262"])],
        )
        return f

    neck, shoulder = (190, 230), (236, 282)
    purple, skin = "#7a4aa8", "#e9b994"
    poses = {"Walk": walkCycle(make, (166, 500), (212, 500), 106, shoulder, angle=12, bob=6, armSwing=5)}
    poses["Talk"] = talkPair(make, "mouth", (214, 200, 246, 198), 14, neck, shoulder, 6)

    def wand(hand, tip):
        return (f'<path d="M{pt(hand)} L{pt(tip)}" fill="none" stroke="#1f1f28" stroke-width="10"/>'
                f'<circle cx="{fmt(tip[0])}" cy="{fmt(tip[1])}" r="7" fill="#fbf7ef" stroke-width="3"/>')

    def star(x, y, r):
        pts = []
        for k in range(10):
            a = math.radians(-90 + k * 36)
            rr = r if k % 2 == 0 else r * 0.45
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
        return f'<path d="M{" L".join(pt(p) for p in pts)} Z" fill="#f2c14e" stroke-width="3"/>'

    wave = []
    for i, (elbow, hand, tip) in enumerate((((286, 262), (316, 206), (330, 130)), ((296, 280), (340, 236), (372, 170)))):
        f = make()
        f.hide("arm")
        f.add(arm([(236, 282), elbow, hand], purple, skin, 30, 16) + wand(hand, tip), ["upper"], after="arm")
        if i:
            f.add(star(tip[0] - 22, tip[1] - 32, 16) + star(tip[0] - 56, tip[1] + 4, 11), ["upper"])
        f.turn("head", -4, *neck)
        f.note = "(waving the wand" + (": stars fly)" if i else ": up)")
        wave.append(f)
    poses["Wand"] = wave

    gasp = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(236, 282), (266, 300), (252, 226 - i * 4)], purple, skin, 30, 16), ["upper"])
        f.hide("mouth")
        f.add(roundMouth(230, 206, 10 + i * 2), ["head", "upper"], after="mouth")
        f.move("brow", 0, -8)
        f.turn("head", 3, *neck)
        f.note = "(gasping: hand to the cheek)"
        gasp.append(f)
    poses["Gasp"] = gasp
    return poses


def bobo():
    def make():
        f = Figure("Bobo")
        humanoid(
            f,
            {"legB": ["M138 430", 'cx="168" cy="566"'], "legF": ["M204 430", 'cx="254" cy="566"']},
            ["M134 132", 'cx="200" cy="170"', "M262 124", "M166 110", 'cx="204" cy="36"', "M218 132",
             'cx="228" cy="160"', "M204 204", 'cx="270" cy="180"'],
            ["M268 276", 'cx="290" cy="394"'],
            [("mouth", ["M204 204"]), ("eye", ['cx="228" cy="160"']), ("paint", ["M218 132"]),
             ("suit", ["M120 262"])],
        )
        return f

    neck, shoulder = (200, 242), (268, 286)
    glove = "#fbf7ef"
    poses = {"Walk": walkCycle(make, (168, 430), (232, 430), 136, shoulder, angle=12, bob=8, armSwing=8)}
    poses["Talk"] = talkPair(make, "mouth", (206, 206, 268, 206), 18, neck, shoulder, 8)

    def ball(x, y, colour):
        return f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="18" fill="{colour}" stroke-width="5"/>'

    juggle = []
    for i in range(2):
        f = make()
        f.hide("arm")
        hand = (318, 300) if i else (322, 326)
        backHand = (96, 326) if i else (92, 300)
        f.add(arm([(268, 286), (312, 330), hand], "#f6cf5a", glove, 34, 20), ["upper"], after="arm")
        f.add(arm([(140, 286), (96, 336), backHand], "#e8bf4a", glove, 34, 20), ["upper"], before="suit")
        balls = ((110, 110, "#d9432f"), (200, 26, "#4a78b5"), (310, 120, "#4a9a3a")) if i else \
            ((150, 40, "#d9432f"), (270, 40, "#4a78b5"), (330, 230, "#4a9a3a"))
        f.add("".join(ball(*b) for b in balls))
        f.turn("head", -3 if i else 3, *neck)
        f.note = "(juggling three balls)"
        juggle.append(f)
    poses["Juggle"] = juggle

    sorry = []
    for i, k in enumerate((0.5, 1.0)):
        f = make()
        f.hide("mouth")
        f.add(f'<path d="M214 216 Q238 202 262 216" fill="none" stroke="#c9362f" stroke-width="9"/>',
              ["head", "upper"], after="mouth")
        f.add(sadBrow(216, 128, 244, 136), ["head", "upper"], after="paint")
        f.hide("paint")
        f.hide("arm")
        f.add(arm([(268, 286), (290, 360), (236, 392)], "#f6cf5a", glove, 34, 20), ["upper"], after="arm")
        f.turn("head", 12 * k, *neck)
        f.move("head", 0, 10 * k)
        f.note = "(sorry: head hung, hands together)"
        sorry.append(f)
    poses["Sorry"] = sorry
    return poses


def tina():
    def make():
        f = Figure("Tina")
        humanoid(
            f,
            {"legB": ['x="136" y="410"', "M126 556"], "legF": ['x="174" y="410"', "M166 556"]},
            ["M112 150", 'cx="170" cy="170"', "M110 180", "M148 108", 'cx="138" cy="178"', 'cx="202" cy="168"',
             "M190 148", "M228 168", "M196 206"],
            ["M200 262", 'cx="212" cy="390"'],
            [("mouth", ["M196 206"]), ("leotard", ["M130 250"])],
        )
        return f

    neck, shoulder = (170, 232), (200, 268)
    skin = "#f2c9a0"
    poses = {"Walk": walkCycle(make, (149, 410), (187, 410), 150, shoulder, angle=10, bob=6, armSwing=8)}
    poses["Talk"] = talkPair(make, "mouth", (196, 204, 224, 202), 12, neck, shoulder, 8)

    balance = []
    for i, sign in enumerate((-1, 1)):
        f = make()
        f.hide("arm")
        f.add(arm([(200, 268), (250, 258 + sign * 8), (286, 248 + sign * 14)], skin, skin, 24, 13), ["upper"], after="arm")
        f.add(arm([(140, 268), (90, 258 - sign * 8), (44, 248 - sign * 14)], skin, skin, 24, 13), ["upper"], before="leotard")
        f.turn(["upper", "legB", "legF"], sign * 3, 168, 580)
        f.note = "(balancing: arms out, leaning " + ("back" if i else "forward") + ")"
        balance.append(f)
    poses["Balance"] = balance
    return poses


def puff():
    def make():
        f = Figure("Puff")
        f.tag("ears", "M94 60", "M106 58", "M114 52")
        f.tag("eye", 'cx="126" cy="76"')
        f.tagRest("all", [])
        return f

    hop = []
    a = make()
    a.squash("all", 1.08, 0.9, 80, 156)
    a.turn("ears", -14, 104, 62)
    a.note = "(hopping: crouched)"
    b = make()
    b.turn("ears", -24, 104, 62)
    b.turn("all", -10, 110, 156)
    b.note = "(hopping: springing forward)"
    hop = [a, b]

    shiver = []
    for i, dx in enumerate((-3, 3)):
        f = make()
        f.turn("ears", 40, 104, 62)
        f.hide("eye")
        f.add(closedEye(126, 78, 6, up=False), ["all"], after="eye")
        f.move("all", dx, 0)
        f.note = "(shivering: ears down, eyes shut)"
        shiver.append(f)
    return {"Hop": hop, "Shiver": shiver}


ACTORS = {"Bruno": bruno, "Zara": zara, "Bobo": bobo, "Tina": tina, "Puff": puff}
