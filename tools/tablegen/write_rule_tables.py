#!/usr/bin/env python3
"""Writes the tables whose rows follow rules into data/tables/<Class>.json.

Run by hand after changing a rule, and commit the output: the build only reads the JSON, so the
tables stay plain data that a reader (and the rule test) can check row by row.

    python3 tools/tablegen/write_rule_tables.py [--check]

--check writes nothing and exits 1 when a committed file differs from what the rules give.
"""
import json
import sys
from pathlib import Path

TABLES = Path(__file__).resolve().parents[2] / "data" / "tables"

# Stage runs of the story levels: (first level, last level, first stage); stages rise in step.
RESOURCE_RUNS = [
    (1001, 1003, 1001), (1004, 1006, 1073), (1007, 1009, 1091), (1010, 1012, 1016),
    (1013, 1015, 1115), (1016, 1024, 2001), (1025, 1027, 1061), (1028, 1057, 1028),
    (1058, 1060, 1019), (1061, 1063, 1064), (1064, 1066, 1076), (1067, 1069, 1082),
    (1070, 1072, 1058), (1073, 1075, 1067), (1076, 1078, 1085), (1079, 1081, 1070),
    (1082, 1084, 1010), (1085, 1087, 1088), (1088, 1090, 1025), (1091, 1093, 1100),
    (1094, 1096, 1106), (1097, 1099, 1079), (1100, 1102, 1094), (1103, 1105, 1007),
    (1106, 1108, 1097), (1109, 1111, 1103), (1112, 1114, 1004), (1115, 1117, 1013),
    (1118, 1120, 1022),
]
RESOURCE_RUNS_B = [
    (1001, 1003, 1046), (1004, 1006, 1013), (1007, 1009, 1019), (1010, 1015, 1007),
    (1016, 1039, 1022), (1040, 1042, 1004), (1043, 1051, 1049), (1052, 1057, 1061),
    (1058, 1060, 1076), (1061, 1063, 1082), (1064, 1066, 1058), (1067, 1069, 1067),
    (1070, 1072, 1085), (1073, 1075, 1034), (1076, 1078, 1019), (1079, 1084, 1070),
    (1085, 1090, 1088), (1091, 1093, 1100), (1094, 1096, 1106), (1097, 1099, 1079),
    (1100, 1102, 1094), (1103, 1105, 1115), (1106, 1108, 1097), (1109, 1111, 1103),
    (1112, 1120, 2001),
]

# Tip-reward figures by level; every other level has none.
TIP_NPCS = {
    1003: "thanks_nvzhu", 1006: "thanks_nvzhu", 1009: "thanks_nvzhu", 1012: "thanks_nvzhu",
    1015: "thanks_nvzhu", 1018: "thanks_nvzhu", 1021: "thanks_nvzhu", 1024: "thanks_nvzhu",
    1027: "thanks_police", 1030: "thanks_nvhai", 1033: "thanks_police", 1036: "thanks_cunming",
    1039: "thanks_police", 1042: "thanks_xiaosan", 1045: "thanks_police", 1048: "thanks_fashi",
    1051: "thanks_zongtong", 1054: "thanks_meizhi_3", 1057: "thanks_nvzhu", 1060: "thanks_meizhi_1",
    1063: "thanks_kexuejia", 1066: "thanks_police", 1069: "thanks_police", 1072: "thanks_meizhi_1",
    1075: "thanks_meizhi_1", 1078: "thanks_police", 1081: "thanks_police", 1084: "thanks_girl",
    1087: "thanks_jiefei", 1090: "thanks_police", 1093: "thanks_zongtong", 1096: "thanks_police",
    1099: "thanks_meizhi_2", 1102: "thanks_leishen", 1105: "thanks_nvzhu", 1111: "thanks_police",
    1114: "thanks_nvzhu", 1117: "thanks_nvhai", 1120: "thanks_fushangerzi",
}


def stage_of(runs, level):
    for first, last, stage in runs:
        if first <= level <= last:
            return stage + level - first
    raise ValueError(f"level {level} is in no stage run")


def level_resource_table():
    rows = []
    for level in range(1001, 1121):
        present = 25 if level <= 1004 else (34 if (level - 1007) % 3 == 0 else 33)
        rows.append([
            str(level),
            stage_of(RESOURCE_RUNS, level),
            stage_of(RESOURCE_RUNS_B, level),
            present,
            1 if level >= 1005 and (level - 1005) % 3 == 0 else 0,
            1 if (level - 1003) % 6 == 0 else 0,
            TIP_NPCS.get(level, ""),
            1 if (level - 1006) % 6 == 0 else 0,
            1 if (level - 1006) % 12 == 0 else 0,
        ])
    for level in range(2001, 2010):
        rows.append([str(level), level, level, 0, 0, 0, "", 0, 0])
    return {
        "class": "LevelResourceTemplate",
        "columns": columns(("key", "string"), ("ResourceIndex", "int"), ("ResourceIndex_b", "int"),
                           ("Present", "int"), ("Bonus", "int"), ("GoldBonus", "int"),
                           ("GoldBonusNPC", "string"), ("BranchTip", "int"), ("IAPBonus", "int")),
        "rows": rows,
    }


def story_table():
    rows = []
    for story in range(1, 41):
        first = 1000 + 3 * story - 2
        rows.append([str(story), ",".join(str(first + i) for i in range(3))])
    return {"class": "StoryTemplate", "columns": columns(("key", "string"), ("Levels", "string")),
            "rows": rows}


def rewards_table():
    return {"class": "RewardsTemplate", "columns": columns(("key", "string"), ("itemId", "int")),
            "rows": [[str(k), k + 1] for k in range(1, 11)]}


CLOTHING = ["hair", "cloth", "shoes"]
DECORATIONS = ["curtain", "wall", "ground", "sofa", "light", "table", "carpet"]
CLOTHING_PRICES = [0, 0, 200, 400, 400, 800, 800, 1000, 1000, 1200, 1400]
DECORATION_PRICES = [0, 0, 200, 400, 600]
PARTS = {"hair": "hair", "cloth": "arml01,armr01,body01,body02,body03,body04,body05",
         "shoes": "shoel,shoer"}


def item_keys(category):
    count = 11 if category in CLOTHING else 5
    return [f"{category}_{n:02d}" for n in range(1, count + 1)]


def item_table():
    rows = []
    for category in CLOTHING + DECORATIONS:
        clothing = category in CLOTHING
        prices = CLOTHING_PRICES if clothing else DECORATION_PRICES
        for n, key in enumerate(item_keys(category), start=1):
            rows.append([
                key,
                ("DressIcon/" if clothing else "DecorationsIcon/") + key,
                PARTS.get(category, category),
                prices[n - 1],
                0 if n == 1 else (2 if n == 2 else 1),
                n,
                1 if clothing else 2,
            ])
    return {
        "class": "ItemTemplate",
        "columns": columns(("key", "string"), ("Icon", "string"), ("ContainsParts", "string"),
                           ("productPrice", "int"), ("BuyType", "int"), ("Index", "int"),
                           ("DressType", "int")),
        "rows": rows,
    }


ROLLER_ICONS = {
    "hair": "DressIcon/icon_toufa", "cloth": "DressIcon/icon_fuzhuang", "shoes": "DressIcon/icon_xiezi",
    "curtain": "DecorationsIcon/icon_chuanglian", "wall": "DecorationsIcon/icon_qiangzhi",
    "ground": "DecorationsIcon/icon_diban", "sofa": "DecorationsIcon/icon_shafa",
    "light": "DecorationsIcon/icon_deng", "table": "DecorationsIcon/icon_zhuozi",
    "carpet": "DecorationsIcon/icon_ditan",
}


def roller_table():
    rows = [[c, ROLLER_ICONS[c], ",".join(item_keys(c))] for c in CLOTHING + DECORATIONS]
    return {"class": "RollerTemplate",
            "columns": columns(("key", "string"), ("Icon", "string"), ("Items", "string")), "rows": rows}


SOUND_EFFECTS = """
right wrong win run run1 yun bz cd get unlock victory fail 1001a 1001b 1001c 1001d 1001e 1001f 1002a
1002b 1002c 1002d 1003a 1003b 1003c 1003e 1004run 1004run2 1004a 1004b 1004c 1004d 1004e 1004f 1004g
1005a 1005b 1005e 1006a 1006b 1006c 1006d 1006f 1006e 1006c01 1007 1008a 1008b 1008c 1008d 1008e 1009a
1009b 1009c 1009d 1013b 1013b2 1013b3 1013b4 1013b5 1013a 1014 1014b 1014a 1014b2 1014b3 1014c 1014d
1015 1015b 1015a 1015a2 1015a3 1015b2 1019b 1019c 1019 1019b2 1019a 1020 1020c 1020b 1020a 1021 1021b
1021a 1021b2 1021a2 1022 1022a 1022b 1022c 1022d 1023a 1023b 1023c 1023d 1023e 1024a 1024b 1024c 1024d
1024e 1024f 1024g 1024h 1010a 1010b 1010c 1010d 1010e 1010f 1011a 1011b 1011c 1011d 1011e 1011f 1011g
1011h 1012a 1012b 1012c 1012d 1012e 1025a 1025b 1026 1026a 1026a2 1026b2 1026b3 1026a3 1027 1016a 1016b
1016c 1017a 1017b 1017c 1018a 1031a 1031b 1031d 1031e 1031c 1032a 1033a 1033b 1034 1034b 1034c 1035
1035a 1035a2 1036 1028 1028a2 1028a 1028b 1028c 1029a 1030b 1030a 1040a 1040b 1041a 1041b 1041c 1042a
1042b 1046a 1047a 1047b 1047c 1047d 1048a 1048b 1048c 1048d 1037a 1037b 1037c 1037d 1038a 1038b 1038c
1038d 1038e 1039a 1039b 1039c 1043 1043a 1043b 1043a2 1043a3 1043a4 1044a 1044a2 1045a 1045b 1045c
1045d 1045e 1055a 1055b 1055c 1055d 1055e 1056a 1056b 1056c 1061 1063 1063a 1064a 1064b 1065a 1065b
1065c 1065d 1066a 1066b 1066c 1066d 1049a 1049b 1049c 1050a 1050b 1051a 1082a 1082b 1082c 1083a 1084a
1084b 1052 1052b 1053 1054 1054a 1076a 1076b 1076c 1076d 1076e 1076f 1077a 1077b 1077c 1077d 1077e
1078a 1078b 1078c 1078d 1078e 1085a 1085b 1085c 1086a 1086b 1086c 1087a 1087b 1067a 1067b 1068a 1069a
1088a 1088b 1088c 1089a 1089b 1090a 1073a 1074a 1075a 1075b 1091 1091a 1106a 1106b 1106c 1106d 1106f
1107a 1107b 1107c 1107d 1108a 1108b 1108c 1108d 1094a 1096a 1115a 1116a 1117a 1079 1080 1081 1097a
1097b 1097c 1098a 1098b 1098c 1098d 1099a 1099b 1099c 1109a 1109b
""".split()

# Effects whose clip has another name than the key.
SOUND_CLIPS = {"SFX:1031e": "1031f", "SFX:1094a": "1109d", "SFX:1096a": "1110d"}
LOOPING_SOUNDS = {"BGM:bg", "SFX:run", "SFX:run1", "SFX:1004run", "SFX:1004run2", "SFX:1009b",
                  "SFX:1012a", "SFX:1023d", "SFX:1026a3"}
# Group numbers of the level scripts' first effects; no sound has such a key, so they refuse nothing.
SOUND_MUTEX = {
    "SFX:1001a": "00", "SFX:1004run": "01", "SFX:1007": "02", "SFX:1010a": "03", "SFX:1013b": "04",
    "SFX:1016a": "05", "SFX:1019b": "06", "SFX:1022": "07", "SFX:1025a": "08", "SFX:1028": "09",
    "SFX:1031a": "10", "SFX:1034": "11", "SFX:1037a": "12", "SFX:1040a": "13", "SFX:1043": "14",
    "SFX:1046a": "15", "SFX:1049a": "16", "SFX:1052": "17", "SFX:1055a": "18", "SFX:1061": "20",
    "SFX:1064a": "21", "SFX:1067a": "22", "SFX:1073a": "24", "SFX:1076a": "25", "SFX:1079": "26",
    "SFX:1082a": "27", "SFX:1085a": "28", "SFX:1088a": "29", "SFX:1091": "30", "SFX:1094a": "31",
    "SFX:1097a": "32", "SFX:1106a": "35", "SFX:1109a": "36", "SFX:1115a": "38",
}


def sound_table():
    keys = ["Common:button", "BGM:bg"] + ["SFX:" + name for name in SOUND_EFFECTS]
    rows = []
    for key in keys:
        clip = SOUND_CLIPS.get(key, key.split(":", 1)[1])
        rows.append([key, SOUND_MUTEX.get(key, ""), "", clip, 0.0, key in LOOPING_SOUNDS, 1.0])
    return {
        "class": "SoundTemplate",
        "columns": columns(("key", "string"), ("MutexSoundID", "string"), ("MutexAndStopSoundID", "string"),
                           ("Name", "string"), ("Delay", "float"), ("IsLoop", "bool"), ("Volume", "float")),
        "rows": rows,
    }


def columns(*pairs):
    return [{"name": name, "type": kind} for name, kind in pairs]


def render(table):
    # One row per line, so a change shows as a one-line diff.
    dump = lambda value: json.dumps(value, ensure_ascii=False)
    lines = ["{", f'  "class": {dump(table["class"])},', f'  "columns": {dump(table["columns"])},',
             '  "rows": [']
    lines += [f"    {dump(row)}," for row in table["rows"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def check(table):
    keys = [row[0] for row in table["rows"]]
    if len(set(keys)) != len(keys):
        raise ValueError(f"{table['class']}: duplicate keys")


def main(argv):
    checking = "--check" in argv
    stale = []
    for table in (level_resource_table(), story_table(), rewards_table(), item_table(), roller_table(),
                  sound_table()):
        check(table)
        path = TABLES / f"{table['class']}.json"
        text = render(table)
        if checking:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path} ({len(table['rows'])} rows)")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
