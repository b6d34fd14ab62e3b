"""The farm story's cast: Maud the farmer, Ned the farmhand, Goldie the hen and Rusty the fox."""
from poses import *  # noqa: F401,F403


def maud():
    def make():
        f = Figure("Maud")
        humanoid(
            f,
            {"legB": ['x="158" y="470"', "M150 540"], "legF": ['x="214" y="470"', "M210 540"]},
            ['cx="212" cy="166"', 'cx="146" cy="98"', "M134 168", 'cx="250" cy="168"', "M236 144", "M286 170",
             "M232 212", 'cx="226" cy="196"', 'cx="168" cy="176"'],
            ["M254 268", 'cx="282" cy="386"'],
            [("mouth", ["M232 212"]), ("eye", ['cx="250" cy="168"']), ("brow", ["M236 144"])],
        )
        return f

    neck, shoulder = (212, 246), (256, 274)
    sleeve, skin = "#c9463d", "#f0c09a"
    poses = {"Walk": walkCycle(make, (178, 470), (234, 470), 150, shoulder)}
    poses["Talk"] = talkPair(make, "mouth", (232, 210, 272, 206), 16, neck, shoulder, 8)

    angry = []
    for i, hand in enumerate(((330, 214), (344, 196))):
        f = make()
        f.hide("arm")
        f.add(arm([(258, 282), (330, 290), hand], sleeve, skin, 34, 20), ["upper"], after="arm")
        f.hide("brow")
        f.add('<path d="M232 136 L264 150" fill="none" stroke-width="7"/>', ["head", "upper"], after="brow")
        f.hide("mouth")
        f.add('<path d="M234 216 Q254 204 272 214" fill="none" stroke-width="5"/>', ["head", "upper"], after="mouth")
        f.turn("head", 4 if i else -2, *neck)
        if i:
            f.add(dashes([((hand[0] + 24, hand[1] - 24), (hand[0] + 38, hand[1] - 38)),
                          ((hand[0] + 30, hand[1] + 4), (hand[0] + 48, hand[1]))]))
        f.note = "(cross: shaking her fist)"
        angry.append(f)
    poses["Angry"] = angry

    cheer = []
    for i, hand in enumerate(((300, 150), (318, 120))):
        f = make()
        f.hide("arm")
        f.add(arm([(258, 282), (306, 232), hand], sleeve, skin, 34, 20), ["upper"], after="arm")
        f.hide("mouth")
        f.add(openMouth(232, 208, 272, 204, 18), ["head", "upper"], after="mouth")
        f.hide("eye")
        f.add(closedEye(250, 170, 10), ["head", "upper"], after="eye")
        f.move("upper", 0, -6 if i else 0)
        f.note = "(cheering: arm up)"
        cheer.append(f)
    poses["Cheer"] = cheer
    return poses


def ned():
    def make():
        f = Figure("Ned")
        humanoid(
            f,
            {"legB": ['x="164" y="460"', "M154 680"], "legF": ['x="214" y="460"', "M210 680"]},
            ['cx="212" cy="150"', "M142 150", "M140 112", "M270 104", 'cx="248" cy="152"', "M234 130",
             "M280 152", "M228 196", 'cx="222" cy="180"', 'cx="166" cy="160"'],
            ["M254 256", 'cx="282" cy="426"'],
            [("mouth", ["M228 196"]), ("eye", ['cx="248" cy="152"']), ("brow", ["M234 130"])],
        )
        return f

    neck, shoulder = (212, 226), (258, 262)
    sleeve, skin = "#4f7d40", "#e8b890"
    poses = {"Walk": walkCycle(make, (183, 460), (233, 460), 226, shoulder, angle=11)}
    poses["Talk"] = talkPair(make, "mouth", (228, 194, 266, 190), 16, neck, shoulder, 8)

    # Pushing the barrow: both hands forward and low on its handles, leaning in as he walks.
    push = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(258, 270), (320, 360), (370, 420)], sleeve, skin, 32, 18), ["upper"], after="arm")
        swing(f, "legB", "legF", (183, 460), (233, 460), 12 if i == 0 else 3, 226)
        if i:
            f.move("legB", 0, -10)
        f.turn("upper", 8, 208, 470)
        f.note = "(pushing: leaning into the handles)"
        push.append(f)
    poses["Push"] = push

    # Straining to lift something far too heavy: knees bent, arms down, a drop of sweat.
    strain = []
    for i in range(2):
        f = make()
        f.hide("arm")
        f.add(arm([(258, 270), (300, 380), (330, 470)], sleeve, skin, 32, 18), ["upper"], after="arm")
        f.hide("mouth")
        f.add('<path d="M226 196 L268 192 M232 188 L232 200 M246 187 L246 199 M260 186 L260 198" fill="none" stroke-width="4"/>',
              ["head", "upper"], after="mouth")
        f.hide("eye")
        f.add(closedEye(248, 150, 10, up=False), ["head", "upper"], after="eye")
        f.move("upper", 0, 14 if i else 8)
        f.turn("head", 3 if i else -3, *neck)
        f.add(drop(300, 110 + (10 if i else 0), 8))
        f.note = "(straining: far too heavy)"
        strain.append(f)
    poses["Strain"] = strain
    return poses


def goldie():
    def make():
        f = Figure("Goldie")
        f.tag("head", 'cx="148" cy="70"', "M132 50", "M172 64", "M168 84", 'cx="156" cy="64"')
        f.tag("wing", "M70 104")
        f.tag("tail", "M40 74", "M54 80")
        f.tag("legs", "M90 148")
        f.tagRest("body", ["legs"])
        return f

    poses = {}
    walk = []
    for i in range(2):
        f = make()
        f.hide("legs")
        if i:
            f.add('<path d="M90 148 L80 170 M70 172 L90 172 M114 148 L122 172 M112 174 L132 174" fill="none" stroke="#d98a2a" stroke-width="5"/>',
                  ["legs"], after="legs")
            f.turn("head", 12, 140, 96)
            f.move("head", 6, 10)
        else:
            f.add('<path d="M90 148 L94 172 M84 174 L104 174 M114 148 L108 166 M104 168 L122 168" fill="none" stroke="#d98a2a" stroke-width="5"/>',
                  ["legs"], after="legs")
            f.move("body", 0, -3)
        f.note = "(strutting and pecking)"
        walk.append(f)
    poses["Walk"] = walk

    flap = []
    for i in range(2):
        f = make()
        f.hide("wing")
        tip = (70, 40) if i else (52, 70)
        f.add(f'<path d="M120 100 Q96 {tip[1] + 10} {tip[0]} {tip[1]} Q80 96 84 118 Z" fill="#c98a2e"/>', ["body"], after="wing")
        f.move("body", 0, -10 if i else -4)
        f.turn("tail", -8 if i else 4, 70, 80)
        f.note = "(flapping)"
        flap.append(f)
    poses["Flap"] = flap
    return poses


def rusty():
    def make():
        f = Figure("Rusty")
        f.tag("tail", "M92 104", "M12 66")
        f.tag("legB", "M100 128", "M178 128")
        f.tag("legF", "M128 132", "M200 124")
        f.tag("head", "M212 62", "M196 86", "M248 86", 'cx="289" cy="82"', 'cx="244" cy="68"')
        f.tag("eye", 'cx="244" cy="68"')
        f.tagRest("body", ["legB", "legF"])
        return f

    poses = {}
    run = []
    for i in range(2):
        f = make()
        if i:
            f.turn("legB", 18, 110, 128)
            f.turn("legF", -18, 190, 128)
            f.move("body", 0, -6)
            f.turn("tail", 8, 100, 100)
        else:
            f.turn("legB", -16, 110, 128)
            f.turn("legF", 16, 190, 128)
            f.turn("tail", -6, 100, 100)
        f.note = "(running)"
        run.append(f)
    poses["Run"] = run

    sleep = []
    for i in range(2):
        f = make()
        f.hide("eye")
        f.add(closedEye(244, 70, 7, up=False), ["head", "body"], after="eye")
        f.turn("head", 16, 206, 100)
        f.move("head", 0, 16)
        f.squash("body", 1, 0.97 if i else 1.0, 150, 146)
        f.note = "(asleep)"
        sleep.append(f)
    poses["Sleep"] = sleep
    return poses


ACTORS = {"Maud": maud, "Ned": ned, "Goldie": goldie, "Rusty": rusty}
