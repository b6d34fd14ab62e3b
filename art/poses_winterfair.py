"""The winter fair's cast: Olga the skating teacher, Hugo the hot-chocolate seller, Mr Frost the judge
and Pepper the dog. Drawn from their standing pictures with the helpers of poses.py."""
from poses import *  # noqa: F401,F403


def olga():
    def make():
        f = Figure("Olga")
        humanoid(
            f,
            {"legB": ['id="legB"', 'id="bootB"', 'id="bladeB"'], "legF": ['id="legF"', 'id="bootF"', 'id="bladeF"']},
            ['id="bun"', 'id="face"', 'id="hair"', 'id="muffBand"', 'id="muff"', 'id="eye"', 'id="brow"',
             'id="nose"', 'id="mouth"', 'id="cheek"'],
            ['id="arm"', 'id="hand"'],
            [("mouth", ['id="mouth"']), ("eye", ['id="eye"'])],
        )
        return f

    neck, shoulder = (196, 228), (236, 262)
    sleeve, skin = "#4f93bd", "#f4cda8"
    poses = {}
    # Skating, not walking: one long glide on the front skate, then the back skate pushes off.
    glide = make()
    glide.turn("legB", 28, 168, 470)
    glide.move("legB", 0, -14)
    glide.turn("arm", -30, *shoulder)
    glide.turn("upper", 5, 190, 470)
    glide.note = "(skating: gliding on one skate, the other leg up behind)"
    push = make()
    swing(push, "legB", "legF", (168, 470), (214, 470), 12, 140)
    push.turn("arm", -12, *shoulder)
    push.turn("upper", 3, 190, 470)
    push.add(dashes([((40, 560), (90, 560)), ((30, 590), (80, 590))]))
    push.note = "(skating: pushing off)"
    poses["Walk"] = [glide, push]
    poses["Talk"] = talkPair(make, "mouth", (222, 192, 256, 188), 14, neck, shoulder, 8)
    wave = []
    for i, (elbow, hand) in enumerate((((300, 262), (296, 160)), ((306, 254), (332, 168)))):
        f = make()
        f.hide("arm")
        f.add(arm([(238, 268), elbow, hand], sleeve, skin, 30, 16), ["upper"], after="arm")
        f.turn("head", -3 + 2 * i, *neck)
        f.note = "(waving)"
        wave.append(f)
    poses["Wave"] = wave
    throw = []
    for i, (elbow, hand) in enumerate((((220, 220), (170, 170)), ((300, 300), (360, 340)))):
        f = make()
        f.hide("arm")
        f.add(arm([(238, 268), elbow, hand], sleeve, skin, 30, 16), ["upper"], after="arm")
        f.turn("upper", -4 if i == 0 else 5, 190, 470)
        f.note = "(rolling a ball: arm back)" if i == 0 else "(rolling a ball: arm forward)"
        throw.append(f)
    poses["Throw"] = throw
    return poses


def hugo():
    def make():
        f = Figure("Hugo")
        humanoid(
            f,
            {"legB": ['id="legB"', 'id="shoeB"'], "legF": ['id="legF"', 'id="shoeF"']},
            ['id="face"', 'id="hat"', 'id="hatBand"', 'id="pompom"', 'id="eye"', 'id="brow"', 'id="nose"',
             'id="moustache"', 'id="mouth"', 'id="cheek"'],
            ['id="arm"', 'id="mug"', 'id="steam"', 'id="hand"'],
            [("mouth", ['id="mouth"']), ("eye", ['id="eye"']), ("moustache", ['id="moustache"']),
             ("mug", ['id="mug"', 'id="steam"'])],
        )
        return f

    neck, shoulder = (224, 258), (286, 284)
    sleeve, skin = "#f4f0e6", "#efc29a"
    poses = {"Walk": walkCycle(make, (190, 506), (252, 506), 110, shoulder, angle=12, bob=6, armSwing=5)}
    poses["Talk"] = talkPair(make, "moustache", (262, 236, 300, 236), 12, neck, shoulder, 6, underneath=True)

    def bun(x, y, bite=False):
        # A sausage in a bun; bitten, its end is gone.
        length = 54 if bite else 76
        return (f'<rect x="{fmt(x)}" y="{fmt(y - 12)}" width="70" height="26" rx="12" fill="#e8b86a" stroke-width="4"/>'
                f'<rect x="{fmt(x - 4)}" y="{fmt(y - 6)}" width="{length}" height="14" rx="7" fill="#b4533a" stroke-width="4"/>')

    point = []
    for i, hand in enumerate(((350, 330), (376, 300))):
        f = make()
        f.hide("arm")
        f.add(limb([(290, 290), hand], sleeve, 36) + pointingHand(hand[0], hand[1], 19, skin), ["upper"], after="arm")
        f.turn("head", -3, *neck)
        f.note = "(pointing)"
        point.append(f)
    poses["Point"] = point
    eat = []
    for i in range(2):
        f = make()
        f.hide("arm")
        hand = (300, 262) if i else (316, 300)
        f.add(arm([(290, 290), (330, 340), hand], sleeve, skin, 36, 19) + bun(hand[0] - 10, hand[1] - 18, bite=i == 1),
              ["upper"], after="arm")
        if i:
            f.hide("eye")
            f.add(closedEye(262, 178, 10), ["head", "upper"], after="eye")
        f.turn("head", 4 if i else 0, *neck)
        f.note = "(eating his sausage bun)"
        eat.append(f)
    poses["Eat"] = eat
    offer = []
    for i, hand in enumerate(((352, 380), (384, 400))):
        f = make()
        f.hide("arm")
        f.add(arm([(290, 290), (330, 350), hand], sleeve, skin, 36, 19) + bun(hand[0] - 4, hand[1] - 24),
              ["upper"], after="arm")
        f.turn("upper", 4 + 3 * i, 222, 506)
        f.note = "(holding out a sausage bun)"
        offer.append(f)
    poses["Offer"] = offer
    return poses


def frost():
    def make():
        f = Figure("Frost")
        humanoid(
            f,
            {"legB": ['id="legB"', 'id="bootB"'], "legF": ['id="legF"', 'id="bootF"']},
            ['id="face"', 'id="beard"', 'id="hat"', 'id="fur"', 'id="eye"', 'id="brow"', 'id="nose"',
             'id="moustache"'],
            ['id="arm"', 'id="hand"'],
            [("eye", ['id="eye"']), ("moustache", ['id="moustache"'])],
        )
        return f

    neck, shoulder = (204, 296), (250, 318)
    sleeve, skin = "#6c7686", "#f0c6a4"
    poses = {"Walk": walkCycle(make, (177, 600), (229, 600), 150, shoulder, angle=12, bob=7, armSwing=7)}
    poses["Talk"] = talkPair(make, "moustache", (230, 266, 266, 266), 12, neck, shoulder, 8, underneath=True)
    stamp = []
    for i in range(2):
        f = make()
        if i == 0:
            f.turn("legF", -24, 229, 600)
            f.move("legF", 10, -30)
        else:
            f.add(dashes([((150, 756), (120, 744)), ((280, 756), (312, 744)), ((214, 758), (214, 742))]))
        f.turn("arm", -14, *shoulder)
        f.note = "(stamping a big boot)" if i == 0 else "(boot down in the snow)"
        stamp.append(f)
    poses["Stamp"] = stamp
    cheer = []
    for i, hand in enumerate(((320, 210), (330, 160))):
        f = make()
        f.hide("arm")
        f.add(arm([(252, 330), (300, 290), hand], sleeve, skin, 34, 18), ["upper"], after="arm")
        f.hide("eye")
        f.add(closedEye(240, 224, 9), ["head", "upper"], after="eye")
        f.move("upper", 0, -6 * i)
        f.note = "(cheering: arm up)"
        cheer.append(f)
    poses["Cheer"] = cheer
    point = []
    for i, hand in enumerate(((320, 420), (350, 390))):
        f = make()
        f.hide("arm")
        f.add(limb([(254, 330), hand], sleeve, 34) + pointingHand(hand[0], hand[1], 18, skin), ["upper"], after="arm")
        f.turn("head", 6, *neck)
        f.note = "(pointing down at the snow)"
        point.append(f)
    poses["Point"] = point
    return poses


def pepper():
    def make():
        f = Figure("Pepper")
        f.tag("legsA", 'id="legBB"', 'id="legFF"')
        f.tag("legsB", 'id="legFB"', 'id="legBF"')
        f.tag("tail", 'id="tail"')
        f.tag("head", 'id="head"', 'id="headTufts"', 'id="snout"', 'id="noseTip"', 'id="ear"', 'id="eye"',
              'id="mouth"', 'id="crumbs"')
        f.tag("mouth", 'id="mouth"')
        f.tagRest("body", ["legsA", "legsB"])
        return f

    poses = {}
    run = []
    for i, (a, b) in enumerate(((16, -16), (-16, 16))):
        f = make()
        f.turn("legsA", a, 96, 146)
        f.turn("legsB", b, 160, 146)
        f.turn("tail", -10 if i else 8, 66, 108)
        f.move(["body", "legsA", "legsB"], 0, -3 if i else 2)
        f.note = "(trotting)"
        run.append(f)
    poses["Walk"] = run
    wag = []
    for i, angle in enumerate((-22, 18)):
        f = make()
        f.turn("tail", angle, 66, 108)
        f.turn("head", -4 if i else 3, 196, 104)
        f.hide("mouth")
        f.add(openMouth(240, 102, 262, 102, 12), ["head", "body"], after="mouth")
        f.note = "(wagging, happy)"
        wag.append(f)
    poses["Wag"] = wag
    growl = []
    for i in range(2):
        f = make()
        f.hide("mouth")
        f.add('<path d="M238 102 L266 100 L262 112 L242 112 Z" fill="#ffffff" stroke-width="4"/>'
              '<path d="M244 102 L246 108 M252 101 L254 108 M260 101 L258 108" fill="none" stroke-width="3"/>',
              ["head", "body"], after="mouth")
        f.turn("tail", 30, 66, 108)
        f.move(["body", "legsA", "legsB"], 0, 4)
        f.turn("head", 6 if i else 3, 196, 104)
        f.note = "(growling, tail down)"
        growl.append(f)
    poses["Growl"] = growl
    sniff = []
    for i in range(2):
        f = make()
        f.turn("head", -8 if i else -4, 196, 104)
        f.add(dashes([((272, 64), (282, 56)), ((274, 80), (286, 78))] if i else [((276, 70), (286, 64))], 3),
              ["head", "body"])
        f.note = "(sniffing the air)"
        sniff.append(f)
    poses["Sniff"] = sniff
    return poses


ACTORS = {"Olga": olga, "Hugo": hugo, "Frost": frost, "Pepper": pepper}
