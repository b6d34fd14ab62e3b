"""The night train's cast: Vic the conductor, Penelope the violinist, Sid the porter and Archie."""
from poses import *  # noqa: F401,F403 (the shared figure and drawing helpers)

NAVY = "#2f4a7a"
GOWN = "#8a2f4a"
JACKET = "#b43c2c"
WHITE = "#f7f7f2"
GOLD = "#e0b13a"
WOOD = "#b5773f"


def violin(x, y, scale=1.0, angle=-18):
    """A violin seen from the front, its neck pointing right from its body at (x, y)."""
    s = scale
    return (
        f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)}) scale({fmt(s)})">'
        f'<path d="M-60 0 Q-60 -26 -36 -24 Q-24 -16 -12 -22 Q8 -30 14 -12 L70 -6 L70 6 L14 12 Q8 30 -12 22 '
        f'Q-24 16 -36 24 Q-60 26 -60 0 Z" fill="{WOOD}" stroke-width="5"/>'
        f'<path d="M14 0 L96 0" fill="none" stroke="#3b2a24" stroke-width="9"/>'
        f'<circle cx="100" cy="0" r="8" fill="#6b4226" stroke-width="4"/>'
        f'<path d="M-30 -8 Q-26 0 -30 8 M-18 -8 Q-22 0 -18 8" fill="none" stroke-width="3"/></g>'
    )


def vic():
    def make():
        f = Figure("Vic")
        humanoid(
            f,
            {"legB": ['x="160" y="470"', "M146 596"], "legF": ['x="216" y="470"', "M212 596"]},
            ['cx="212" cy="170"', "M142 146", 'cx="166" cy="178"', 'cx="246" cy="164"', "M232 142", "M282 166",
             "M246 224", "M232 206", "M140 112", 'x="140" y="96"', 'cx="224" cy="80"', "M200 114"],
            ["M262 262", 'cx="260" cy="424"'],
            [("mouth", ["M246 224"]), ("eye", ['cx="246" cy="164"']), ("brow", ["M232 142"])],
        )
        return f

    neck, shoulder = (212, 246), (262, 276)
    skin = "#f2c9a0"
    poses = {"Walk": walkCycle(make, (182, 470), (238, 470), 130, shoulder)}
    poses["Talk"] = talkPair(make, "mouth", (246, 222, 276, 218), 14, neck, shoulder, 8)
    watch = []
    for i, hand in enumerate(((300, 300), (296, 236))):
        f = make()
        f.hide("arm")
        f.add(arm([(262, 276), (318, 360 if i == 0 else 330), hand], NAVY, skin, 34, 18), ["upper"], after="arm")
        f.add(f'<path d="M{fmt(hand[0])} {fmt(hand[1])} Q270 {fmt(hand[1] + 70)} 232 360" fill="none" stroke="{GOLD}" '
              f'stroke-width="4"/><circle cx="{fmt(hand[0] + 4)}" cy="{fmt(hand[1] - 22)}" r="20" fill="{GOLD}"/>'
              f'<circle cx="{fmt(hand[0] + 4)}" cy="{fmt(hand[1] - 22)}" r="13" fill="#fbf6ea" stroke-width="3"/>',
              ["upper"], after="arm")
        f.move("eye", 2, 6 if i else 2)
        f.turn("head", 4 + i * 3, *neck)
        if i:
            f.move("brow", 0, -6)
        f.note = "(looking at his pocket watch)" if i else "(taking out his pocket watch)"
        watch.append(f)
    poses["Watch"] = watch
    return poses


def penelope():
    def make():
        f = Figure("Penelope")
        f.tag("skirt", "M168 300", "M118 610")
        f.tag("feet", 'cx="176" cy="660"', 'cx="242" cy="660"')
        f.tag("head", 'cx="148" cy="100"', 'cx="210" cy="160"', "M144 176", 'cx="172" cy="172"', 'cx="174" cy="196"',
              'cx="242" cy="158"', "M234 146", "M270 164", "M236 202")
        f.tag("mouth", "M236 202")
        f.tag("eye", 'cx="242" cy="158"')
        f.tag("arm", "M250 270", 'cx="248" cy="436"')
        f.tagRest("upper", ["skirt", "feet"])
        return f

    neck, waist, shoulder = (210, 240), (210, 300), (244, 280)
    skin = "#f5d2b0"
    poses = {}
    walk = []
    for i, lean in enumerate((-3, 3)):
        f = make()
        f.turn("skirt", lean, *waist)
        f.move("feet", 14 if i else -14, 0)
        f.move("upper", 0, -5 if i else 2)
        f.turn("arm", 8 if i else -8, *shoulder)
        f.note = "(walking: the gown swaying " + ("back)" if i else "forward)")
        walk.append(f)
    poses["Walk"] = walk
    poses["Talk"] = talkPair(make, "mouth", (236, 200, 266, 198), 14, neck, shoulder, 6)

    shock = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(246, 280), (300, 320), (262, 214 - i * 4)], GOWN, skin, 30, 16), ["upper"], after="arm")
        f.hide("mouth")
        f.add(roundMouth(252, 206, 9 + i * 2), ["head", "upper"], after="mouth")
        f.hide("eye")
        f.add(f'<circle cx="242" cy="156" r="10" fill="#fbf6ea" stroke-width="4"/><circle cx="244" cy="156" r="5" '
              f'fill="#3b2a24"/>', ["head", "upper"], after="eye")
        f.turn("head", -4 - i * 2, *neck)
        f.move("upper", 0, -4 * i)
        f.note = "(gasping, a hand to her mouth)"
        shock.append(f)
    poses["Shock"] = shock

    play = []
    for i, bowHand in enumerate(((330, 330), (276, 292))):
        f = make()
        f.hide("arm")
        # The violin rests under her chin; the bow arm saws across the strings.
        f.add(arm([(238, 280), (310, 300), (344, 226)], GOWN, skin, 28, 15), ["upper"], after="mouth")
        f.add(violin(236, 250, 1.4, -12), ["upper"], after="mouth")
        f.add(arm([(232, 290), (bowHand[0] - 40, bowHand[1] + 30), bowHand], GOWN, skin, 28, 15) +
              f'<path d="M{fmt(bowHand[0] - 150)} {fmt(bowHand[1] - 120)} L{fmt(bowHand[0] + 10)} {fmt(bowHand[1] + 8)}" '
              f'fill="none" stroke="#6b4226" stroke-width="7"/>', ["upper"], after="mouth")
        f.hide("eye")
        f.add(closedEye(242, 160, 9, up=True), ["head", "upper"], after="eye")
        f.turn("head", 4 + i * 2, *neck)
        f.note = "(playing the violin, bow " + ("up)" if i else "down)")
        play.append(f)
    poses["Play"] = play
    return poses


def sid():
    def make():
        f = Figure("Sid")
        humanoid(
            f,
            {"legB": ['x="150" y="440"', "M136 576"], "legF": ['x="206" y="440"', "M202 576"]},
            ['cx="200" cy="160"', 'cx="156" cy="170"', 'cx="234" cy="156"', "M220 136", "M268 160", "M230 206",
             'cx="222" cy="214"', 'x="132" y="66"', "M132 106", 'x="166" y="78"'],
            ["M248 266", 'cx="326" cy="340"'],
            [("mouth", ["M230 206"]), ("eye", ['cx="234" cy="156"']), ("brow", ["M220 136"]),
             ("trolley", ['x="356" y="446"', "M420 446", 'x="378" y="376"', 'stroke-width="14"', 'stroke="#8e9aa6"',
                          'cx="372" cy="582"', 'cx="512" cy="582"'])],
        )
        # The trolley rolls on the floor: it does not bob with the porter's steps.
        for e in f.pick("trolley"):
            e.tags.discard("upper")
        return f

    neck, shoulder = (200, 236), (250, 274)
    skin = "#e8b48c"
    poses = {}
    walk = []
    for i in range(2):
        f = make()
        if i == 0:
            swing(f, "legB", "legF", (172, 440), (228, 440), 13, 140)
            f.move("upper", 0, 3)
        else:
            f.move("legB", 0, -10)
            f.move("upper", 0, -6)
        f.turn("trolley", 0.8 if i else -0.8, 440, 582)
        f.note = "(pushing the trolley: legs " + ("together)" if i else "apart)")
        walk.append(f)
    poses["Walk"] = walk
    poses["Talk"] = talkPair(make, "mouth", (230, 204, 264, 202), 14, neck)
    shrug = []
    for i in range(2):
        f = make()
        f.hide("arm")
        lift = 10 + i * 8
        f.add(arm([(250, 270 - lift), (300, 300 - lift), (330, 250 - lift)], JACKET, skin, 34, 18), ["upper"],
              after="arm")
        f.move("head", 0, 6 + i * 4)
        f.add(sadBrow(222, 134, 252, 140), ["head", "upper"], after="brow")
        f.hide("brow")
        f.note = "(shrugging: not me!)"
        shrug.append(f)
    poses["Shrug"] = shrug
    return poses


def archie():
    def make():
        f = Figure("Archie")
        humanoid(
            f,
            {"legB": ['x="122" y="380"', "M110 466"], "legF": ['x="168" y="380"', "M164 466"]},
            ['cx="160" cy="140"', "M96 148", 'cx="122" cy="150"', 'cx="192" cy="140"', "M222 144", "M186 182",
             'cx="180" cy="162"', "M100 96", "M106 104"],
            ["M206 240", 'cx="206" cy="354"'],
            [("mouth", ["M186 182"]), ("eye", ['cx="192" cy="140"'])],
        )
        return f

    neck, shoulder = (160, 210), (200, 244)
    skin = "#f2c9a0"
    poses = {"Walk": walkCycle(make, (138, 380), (184, 380), 90, shoulder, bob=6)}
    poses["Talk"] = talkPair(make, "mouth", (186, 180, 214, 178), 12, neck, shoulder, 10)
    blushing = []
    for i in range(2):
        f = make()
        f.add(blush(178, 164, 12), ["head", "upper"], after="mouth")
        f.hide("eye")
        f.add(closedEye(192, 144, 8, up=False), ["head", "upper"], after="eye")
        f.turn("head", 6 + i * 3, *neck)
        f.note = "(blushing, eyes squeezed)"
        blushing.append(f)
    poses["Blush"] = blushing
    sorry = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(200, 244), (210, 300), (176, 330)], WHITE, skin, 28, 14), ["upper"], after="arm")
        f.add(sadBrow(180, 122, 204, 128), ["head", "upper"], after="eye")
        f.hide("mouth")
        f.add('<path d="M188 186 Q200 178 212 186" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        f.turn("head", 10 + i * 4, *neck)
        f.move("eye", 0, 4)
        f.note = "(saying sorry, head hung)"
        sorry.append(f)
    poses["Sorry"] = sorry
    clap = []
    for i, hand in enumerate(((236, 262), (222, 262))):
        f = make()
        f.hide("arm")
        f.add(arm([(200, 244), (236, 296), hand], WHITE, skin, 28, 14), ["upper"], after="arm")
        f.add(arm([(124, 244), (180, 300), (hand[0] + 18 - i * 6, hand[1] - 4)], WHITE, skin, 28, 14), ["upper"],
              before="head")
        f.hide("mouth")
        f.add(openMouth(186, 178, 214, 176, 12), ["head", "upper"], after="mouth")
        if i:
            f.add(dashes([((262, 236), (276, 222)), ((266, 262), (284, 262))]))
        f.move("upper", 0, -6 * i)
        f.note = "(clapping)"
        clap.append(f)
    poses["Clap"] = clap
    return poses


ACTORS = {"Vic": vic, "Penelope": penelope, "Sid": sid, "Archie": archie}
