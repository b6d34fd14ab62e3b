#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz corpora (corpus/NAME/gen-*): small valid samples and the
damaged inputs each parser was once hurt by. Files copied from elsewhere in the tree (shipped
assets, the tests' data) are written here too, so one run brings every corpus up to date.

    python3 tests/fuzz/make_seeds.py
"""
import io
import json
import os
import shutil
import sqlite3
import struct
import wave
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "gen-" + name), "wb") as f:
        f.write(data)


def copy(target, source, name=None):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(ROOT, source), os.path.join(folder, name or os.path.basename(source)))


def nested(depth, head, tail, middle=""):
    return head * depth + middle + tail * depth


# ---- binary property lists, object by object (two-byte references, four-byte offsets)
class BinaryPlist:
    def __init__(self):
        self.objects = []

    def raw(self, b):
        self.objects.append(b)
        return len(self.objects) - 1

    @staticmethod
    def head(kind, count):
        if count < 15:
            return bytes([kind << 4 | count])
        return bytes([kind << 4 | 0xF, 0x13]) + struct.pack(">Q", count)

    def ascii(self, text):
        return self.raw(self.head(0x5, len(text)) + text.encode("ascii"))

    def utf16(self, text):
        units = text.encode("utf-16-be")
        return self.raw(self.head(0x6, len(units) // 2) + units)

    def int(self, v):
        return self.raw(b"\x13" + struct.pack(">q", v))

    def array(self, items):
        return self.raw(self.head(0xA, len(items)) + b"".join(struct.pack(">H", i) for i in items))

    def dict(self, members):
        return self.raw(self.head(0xD, len(members)) + b"".join(struct.pack(">H", k) for k, _ in members) +
                        b"".join(struct.pack(">H", v) for _, v in members))

    def set(self, index, b):
        self.objects[index] = b

    def bytes(self, top, count=None, table=None):
        out = bytearray(b"bplist00")
        offsets = []
        for o in self.objects:
            offsets.append(len(out))
            out += o
        at = len(out)
        for o in offsets:
            out += struct.pack(">I", o)
        out += b"\0" * 6 + b"\x04\x02"
        out += struct.pack(">QQQ", len(self.objects) if count is None else count, top,
                           at if table is None else table)
        return bytes(out)


def plists():
    for f in ("assets/StreamingAssets/store/productInfo.plist", "assets/StreamingAssets/store/remoteconfig.plist",
              "tests/base/data/StreamingAssets/lists/products.bplist",
              "tests/base/data/StreamingAssets/lists/key-nul.bplist"):
        copy("plist", f)
    b = BinaryPlist()
    k, v = b.ascii("coins"), b.int(12)
    put("plist", "small.bplist", b.bytes(b.dict([(k, v)])))
    b = BinaryPlist()
    k, v = b.utf16("a\u0000b"), b.ascii("x")
    put("plist", "key-utf16-nul.bplist", b.bytes(b.dict([(k, v)])))
    b = BinaryPlist()
    me = b.raw(b"")
    b.set(me, BinaryPlist.head(0xA, 1) + struct.pack(">H", me))
    put("plist", "array-holds-itself.bplist", b.bytes(me))
    b = BinaryPlist()
    first, second = b.raw(b""), b.raw(b"")
    key = b.ascii("k")
    b.set(first, BinaryPlist.head(0xD, 1) + struct.pack(">HH", key, second))
    b.set(second, BinaryPlist.head(0xD, 1) + struct.pack(">HH", key, first))
    put("plist", "dicts-hold-each-other.bplist", b.bytes(first))
    b = BinaryPlist()
    inner = b.ascii("leaf")
    for _ in range(300):
        inner = b.array([inner])
    put("plist", "300-arrays.bplist", b.bytes(inner))
    # Shared arrays: each holds the one before twice, so 40 objects stand for 2^40 strings.
    b = BinaryPlist()
    inner = b.ascii("s")
    for _ in range(40):
        inner = b.array([inner, inner])
    put("plist", "doubling-40.bplist", b.bytes(inner))
    b = BinaryPlist()
    s = b.raw(BinaryPlist.head(0x5, 1000) + b"abc")
    put("plist", "string-past-end.bplist", b.bytes(s))
    b = BinaryPlist()
    a = b.raw(BinaryPlist.head(0xA, 1 << 40))
    put("plist", "array-claims-2e40.bplist", b.bytes(a))
    b = BinaryPlist()
    t = b.ascii("x")
    put("plist", "table-past-end.bplist", b.bytes(t, table=1 << 30))
    put("plist", "count-2e62.bplist", b.bytes(t, count=1 << 62))
    put("plist", "too-short.bplist", b"bplist00\x09")
    put("plist", "other-version.bplist", b"bplist15" + b"\0" * 40)
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n'
           '<dict><key>a</key><integer>1</integer><key>b</key><array><string>x</string><real>1.5</real>'
           '<true/><date>2001-01-02T00:00:00Z</date><data>AQID</data></array></dict>\n</plist>\n')
    put("plist", "small.xml", xml)
    put("plist", "bom.xml", b"\xef\xbb\xbf" + xml.encode())
    put("plist", "deep-arrays.xml", '<plist version="1.0">' + nested(20000, "<array>", "</array>") + "</plist>")
    put("plist", "deep-dicts.xml", '<plist version="1.0">' +
        nested(300, "<dict><key>k</key>", "</dict>", "<true/>") + "</plist>")
    put("plist", "comment-hides-close.xml", '<plist version="1.0">' +
        nested(300, "<array><!-- </array> -->", "</array>") + "</plist>")
    put("plist", "not-a-list.txt", "hello")


# ---- JSON of every kind the game reads
def jsons():
    for name, text in {
        "object.json": '{"a": 1, "b": [true, null, 1.5e3, "x\\u00e9\\ud83d\\ude00"], "c": {}}',
        "numbers.json": "[0, -0, 1e308, 1e999, -1e-999, 18446744073709551616, 0.1, 1E+15]",
        "bom.json": "\ufeff{\"a\": 1}",
        "bad-utf8.json": b'{"a": "\xff\xfe"}',
        "unclosed.json": '{"a": [1, 2',
        "deep-arrays.json": nested(100000, "[", "]"),
        "deep-objects.json": nested(20000, '{"a":', "}", "1"),
        "depth-512.json": nested(512, "[", "]"),
        "depth-513.json": nested(513, "[", "]"),
    }.items():
        put("json", name, text)


# ---- the levels document, a level and the texts inside it
def levels():
    with open(os.path.join(ROOT, "assets/Map/levels.json")) as f:
        doc = json.load(f)
    smallest = sorted(doc["levels"], key=lambda level: len(json.dumps(level)))[:2]
    put("levels", "two-levels.json", json.dumps({"levels": smallest}))
    put("levels", "one-level.json", json.dumps(smallest[0]))
    put("levels", "deep-arrays.json", nested(100000, "[", "]"))
    put("levels", "deep-in-level.json", '{"levels": [{"id": 1, "enties": ' + nested(2000, "[", "]") + "}]}")
    put("levels", "bad-nodes.json", json.dumps({"levels": [
        {"id": 1, "enties": [{"Id": 1, "t": 99}, {"Id": "x", "t": 1}, None, 5, {"t": 1, "p": "nope"}],
         "stateName": [{"id": 1}, "x"]},
        {"id": 1.0, "enties": []}, {"id": 1, "enties": []}, {"id": {"a": 1}}, [], "text"]}))
    for name, text in {
        "position.txt": "1.5:2", "position-bad.txt": "a:b:c", "speed.txt": "3:4", "sound.txt": "Door:0.5",
        "sound-bad.txt": "Door:x", "answers.txt": "pic:$label#pic2:id#", "bubble.txt": "$hi:1:2_3:1#@smile##id:",
        "huge-numbers.txt": "1e39:nan", "inf.txt": "inf:-inf",
    }.items():
        put("leveltext", name, text)


# ---- templates and scenes
def templates():
    copy("template", "assets/UI/Prefab/MaskView.json")
    copy("template", "assets/Scenes/Launch.json")
    put("template", "refs.json", json.dumps({
        "name": "Root", "layer": "UI", "transform": {"type": "RectTransform", "position": [1, 2, 3]},
        "components": [{"type": "Image", "fields": {"color": [1, 0, 0, 1], "sprite": {"asset": "../../etc/passwd"}}},
                       {"type": "Button", "fields": {"targetGraphic": {"ref": "A/B", "component": "Image"}}}],
        "children": [{"name": "A", "children": [{"name": "B", "active": False}]}]}))
    put("template", "bad-fields.json", json.dumps({
        "name": 5, "tag": "NoSuchTag", "layer": 99, "transform": {"position": [1, "x"], "rotation": "r"},
        "components": [{"type": "NoSuchType"}, {"type": "Image", "fields": {"color": "red"}}, 7],
        "children": [1, None, {"children": "x"}]}))
    put("template", "deep-children.json", nested(10000, '{"children":[', "]}", "{}"))
    put("template", "children-250.json", nested(250, '{"children":[', "]}", "{}"))
    put("template", "deep-scene.json", '{"objects":[' + nested(10000, '{"children":[', "]}", "{}") + "]}")
    put("template", "scene-250.json", '{"objects":[' + nested(250, '{"children":[', "]}", "{}") + "]}")


# ---- pictures
def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour=6, depth=8, interlace=0, rows=None, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    if rows is None:
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
        row = bytes(1 + (width * channels * depth + 7) // 8)
        rows = zlib.compress(row * height)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra
    if colour == 3:
        out += png_chunk(b"PLTE", b"\xff\x00\x00" * 2)
    return out + png_chunk(b"IDAT", rows) + png_chunk(b"IEND", b"")


def pictures():
    for f in ("png-huge-header.png", "png-chunk-past-end.png", "picture.gif", "picture.bmp", "picture.svg"):
        copy("png", "tests/engine/data/" + f)
    put("png", "rgba-4x4.png", png(4, 4))
    put("png", "grey-16bit.png", png(3, 2, colour=0, depth=16))
    put("png", "palette.png", png(5, 3, colour=3, depth=1))
    put("png", "interlaced.png", png(9, 9, colour=2, interlace=1))
    put("png", "text-chunk.png", png(2, 2, extra=png_chunk(b"tEXt", b"k\0value")))
    put("png", "60000-square.png", png(60000, 60000, rows=zlib.compress(b"\0" * 64)))
    put("png", "zero-width.png", png(0, 4, rows=b""))
    put("png", "short-data.png", png(64, 64, rows=zlib.compress(b"\0" * 10)))
    put("png", "padded-data.png", png(4, 4, rows=zlib.compress(bytes(17 * 4) + bytes(100000))))
    put("png", "bad-crc.png", png(4, 4)[:-5] + b"\0\0\0\0\0")
    sig = b"\x89PNG\r\n\x1a\n"
    ihdr = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0))
    put("png", "signature-only.png", sig)
    put("png", "no-header-first.png", sig + png_chunk(b"IEND", b"") + ihdr)
    put("png", "rgb-of-4-bits.png", png(2, 2, depth=4, rows=zlib.compress(bytes(10))))
    put("png", "unknown-interlace.png", png(2, 2, interlace=2))
    put("png", "not-deflate.png", sig + ihdr + png_chunk(b"IDAT", b"\xab" * 20))
    put("png", "no-data.png", sig + ihdr + png_chunk(b"IEND", b""))
    put("png", "bad-filter.png", png(1, 1, rows=zlib.compress(bytes([9, 1, 2, 3, 4]))))
    put("png", "palette-missing.png", sig + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 3, 0, 0, 0)) +
        png_chunk(b"IDAT", zlib.compress(b"\0\0")) + png_chunk(b"IEND", b""))
    put("png", "unknown-critical-chunk.png", png(2, 2, extra=png_chunk(b"ABCD", b"\1")))
    put("png", "interlaced-passes-missing.png", png(5, 5, interlace=1, rows=zlib.compress(bytes(30))))
    put("png", "cut-in-data.png", png(2, 2)[:60])


# ---- archives
def archive(entries, compress=zipfile.ZIP_DEFLATED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", compress) as z:
        for name, data in entries:
            # A fixed date, so that the seeds come out the same on every run.
            z.writestr(zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0)), data, compress_type=compress)
    return buf.getvalue()


def archives():
    put("unzip", "small.zip", archive([("a.txt", "hello"), ("sub/b.json", '{"x": 1}'), ("dir/", "")]))
    put("unzip", "climbs-out.zip", archive([("ok.txt", "x"), ("../evil.txt", "x")]))
    put("unzip", "absolute.zip", archive([("/tmp/snoopwell-evil.txt", "x")]))
    put("unzip", "deep-climb.zip", archive([("a/../../b/../../evil.txt", "x")]))
    # Zeros compress a thousandfold: 4 MB behind a 4 KB archive, past the fuzz target's 1 MB cap.
    put("unzip", "bomb-entry.zip", archive([("zeros.bin", bytes(4 << 20))]))
    put("unzip", "bomb-total.zip", archive([("z%d.bin" % i, bytes(900 << 10)) for i in range(3)]))
    put("unzip", "many-entries.zip", archive([("f%d" % i, "") for i in range(100)], zipfile.ZIP_STORED))
    # An entry that declares 100 bytes and inflates to 2 MB.
    data = bytearray(archive([("liar.bin", bytes(2 << 20))]))
    for sig, at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        i = data.find(sig)
        data[i + at:i + at + 4] = struct.pack("<I", 100)
    put("unzip", "declares-less.zip", bytes(data))
    put("unzip", "truncated.zip", archive([("a.txt", "hello" * 100)])[:60])
    put("unzip", "not-a-zip.bin", "PK\x03\x04 and nothing else")


# ---- automation scripts
def scripts():
    for name, text in {
        "all-commands.txt": "# comment\n\nscreen 720x1280\nrun 2.5\ntap Canvas/Panel/Ok\npress 360 640\n"
                            "drag 360 500\nrelease 360 500\nkey escape\nexpect-active Canvas\n"
                            "wait-active 30 Canvas/Panel\nwait-inactive 10 Canvas/Panel\n"
                            "expect-text Canvas/Title Hello there\nexpect-log level 3 loaded\n",
        "run-1e38.txt": "run 1e38\n", "run-inf.txt": "run inf\n", "run-nan.txt": "run nan\n",
        "run-negative.txt": "run -1\n", "run-hex.txt": "run 0x10\n", "run-trailing.txt": "run 2s\n",
        "screen-int-max.txt": "screen 2147483647x2147483647\n", "screen-zero.txt": "screen 0x0\n",
        "screen-late.txt": "run 1\nscreen 10x10\n", "wait-huge.txt": "wait-active 99999999999999999999 Canvas\n",
        "press-huge.txt": "press 1e39 -1e39\n", "unknown.txt": "jump 3\n", "crlf.txt": "run 1\r\nkey escape\r\n",
        "nul.txt": "run 1\0\nkey a\n", "seconds.txt": "1e38", "screen.txt": "2147483647x2147483647",
    }.items():
        put("script", name, text)


# ---- skeletons and animator controllers
SKELETON = {
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 4, "rotation": 10}],
    "slots": [{"name": "coat", "bone": "body", "attachment": "coat", "color": [1, 0.5, 0.5, 1]}],
    "skins": {"default": {"coat": {"coat": {"type": "region", "width": 4},
                                   "patch": {"type": "mesh", "region": "coat", "vertices": [0, 0, 1, 0, 0, 1],
                                             "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]}}}},
    "animations": {"wave": {"bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1.5, "value": 5}]}},
                            "slots": {"coat": {"attachment": [{"time": 1, "name": "patch"}]}}}},
}


def skeletons():
    put("skeleton", "figure.json", json.dumps(SKELETON))
    withAtlas = dict(SKELETON, atlas={"regions": [{"name": "coat", "texture": "ShareIcon", "width": 4, "height": 4}]})
    put("skeleton", "figure-atlas.json", json.dumps(withAtlas))
    bad = json.loads(json.dumps(SKELETON))
    bad["skins"]["default"]["coat"]["patch"]["triangles"] = [0, 1, 99, -1]
    bad["skins"]["default"]["coat"]["patch"]["uvs"] = [0, 0]
    put("skeleton", "mesh-bad-indices.json", json.dumps(bad))
    put("skeleton", "bad-atlas.json", json.dumps(dict(SKELETON, atlas={"regions": [
        {"name": "coat", "texture": "ShareIcon", "x": 1e9, "width": -4}]})))
    put("skeleton", "unknown-parent.json", '{"bones": [{"name": "a", "parent": "b"}]}')
    put("skeleton", "cycle.json", '{"bones": [{"name": "a", "parent": "a"}]}')
    put("skeleton", "not-json.txt", "{bones")
    put("skeleton", "deep.json", '{"bones": ' + nested(100000, "[", "]") + "}")
    copy("animator", "assets/Animator/Ben.json")
    put("animator", "name-not-text.json", '{"name": 3, "clips": []}')
    put("animator", "bad-types.json", json.dumps({"name": "x", "clips": [{"name": "a", "length": "x"}, {}, 4],
                                                   "parameters": [{"name": "p", "type": 99}], "layers": "x"}))
    put("animator", "not-json.txt", "{clips")
    put("animator", "deep.json", '{"clips": ' + nested(100000, "[", "]") + "}")


# ---- settings and the player's stored records
def records():
    copy("settings", "assets/SettingAsset.json")
    put("settings", "wrong-types.json", json.dumps({"Language": 5, "isSingleGameApp": "yes",
                                                    "CommandPostions": [0, "x", 1e40], "PromoteGames": {}}))
    put("settings", "unknown-language.json", '{"Language": "Klingon"}')
    put("settings", "deep.json", '{"PromoteGames": ' + nested(100000, "[", "]") + "}")
    for name, text in {
        "dress.json": '{"BoughtDressDic": {"0": [1, 2]}, "EquipDressDic": {"0": 1}}',
        "branch.json": '{"BranchDic": {"1": 2}, "CurrentBranchVersion": 3}',
        "new-dress.json": '{"BoughtDressList": [1, 2, 3], "EquipDressIndex": 1}',
        "story-list.json": "[1, 2, 3]",
        "null.json": "null",
        "wrong-types.json": '{"BoughtDressDic": [1], "EquipDressDic": "x", "BranchDic": {"a": "b"}}',
        "huge-numbers.json": '{"EquipDressIndex": 1e40, "CurrentBranchVersion": -9223372036854775809}',
        "deep.json": '{"BoughtDressList": ' + nested(100000, "[", "]") + "}",
    }.items():
        put("userdata", name, text)
    for name, text in {
        "two.txt": '{"e":1}+++{"e":2}', "separators.txt": "++++++++++", "empty-pieces.txt": "+++a++++++b+++",
        "over-cap.txt": "+++".join("b%d" % i for i in range(2100)),
    }.items():
        put("offlinelog", name, text)
    # The store's database: good rows, rows of another type than they claim, and damaged files.
    path = os.path.join(CORPUS, "prefs-tmp.db")
    for name, rows in {
        "good.db": [("coin", 0, 12), ("YKJsonName", 2, "a+++b"), ("rate", 1, 0.5)],
        "wrong-types.db": [("coin", 2, "x"), ("a", 0, "not a number"), (None, 9, b"\x00\x01"), ("", 1, None)],
    }.items():
        if os.path.exists(path):
            os.remove(path)
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE prefs(key TEXT, type INTEGER, value)")
        db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            put("prefs", name, f.read())
    with open(path, "rb") as f:
        good = f.read()
    os.remove(path)
    put("prefs", "truncated.db", good[:1500])
    put("prefs", "other-table.db", good.replace(b"prefs", b"prefz"))
    put("prefs", "not-a-db.txt", "hello")
    put("prefs", "empty.db", b"")


# ---- sprite sidecars, materials and controllers read through the resources
def sidecars():
    for name, doc in {
        "sidecar.json": {"pivot": [0.5, 0], "pixelsPerUnit": 50, "border": [1, 1, 1, 1],
                         "sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "b", "rect": [8, 0, 8, 8],
                                                                          "pivot": [0, 0], "pixelsPerUnit": 10}]},
        "sidecar-bad-rects.json": {"pixelsPerUnit": 0, "border": [100, -1, 1e40, 0],
                                   "sprites": [{"name": "out", "rect": [10, 0, 100, 8]}, {"rect": [0, 0, -1, 8]},
                                               {"name": "nan", "rect": [0, 0, "x", 8]}, 5, {"name": "a", "rect": []}]},
        "material.json": {"shader": "Sprites/Default", "renderQueue": 3000, "floats": {"_Glow": 0.5},
                          "colors": {"_Color": [1, 0.5, 0.5, 1]}, "vectors": {"_Offset": [0, 1, 0, 0]},
                          "textures": {"_MainTex": "Fuzz/pic", "_Other": "../../missing"}},
        "material-bad.json": {"shader": 5, "renderQueue": 1e40, "floats": [], "colors": {"_Color": "red"},
                              "textures": {"_MainTex": 3}},
    }.items():
        put("assets", name, json.dumps(doc))
    copy("assets", "assets/Animator/Ben.json", "controller.json")
    put("assets", "deep.json", nested(100000, "[", "]"))


# ---- records in SimpleBinarySerializer's form: magic, the type name, then tagged values
def binary_record(type_name, value, magic=b"SWBO\x01"):
    def text(t):
        b = t.encode()
        return struct.pack("<I", len(b)) + b

    def val(v):
        if v is None:
            return b"\0"
        if v is True or v is False:
            return bytes([2 if v else 1])
        if isinstance(v, int):
            return b"\3" + struct.pack("<q", v)
        if isinstance(v, float):
            return b"\5" + struct.pack("<d", v)
        if isinstance(v, str):
            return b"\6" + text(v)
        if isinstance(v, list):
            return b"\7" + struct.pack("<I", len(v)) + b"".join(val(i) for i in v)
        return b"\x08" + struct.pack("<I", len(v)) + b"".join(text(k) + val(i) for k, i in v.items())

    return magic + text(type_name) + val(value)


def binary_records():
    good = {"level": 3, "coins": 12.5, "name": "Ann", "rooms": [1, 2], "tags": ["a", "b"]}
    put("binaryrecord", "save.bin", binary_record("FuzzSave", good))
    put("binaryrecord", "other-type.bin", binary_record("NoSuchType", good))
    put("binaryrecord", "wrong-kinds.bin", binary_record("FuzzSave", {"level": "x", "rooms": {"a": 1}}))
    put("binaryrecord", "bad-magic.bin", binary_record("FuzzSave", good, magic=b"SWBO\x02"))
    put("binaryrecord", "trailing.bin", binary_record("FuzzSave", good) + b"\0")
    put("binaryrecord", "cut.bin", binary_record("FuzzSave", good)[:30])
    put("binaryrecord", "count-2e32.bin", b"SWBO\x01" + struct.pack("<I", 8) + b"FuzzSave" + b"\7\xff\xff\xff\xff")
    put("binaryrecord", "text-past-end.bin", b"SWBO\x01" + struct.pack("<I", 0xFFFFFFFF) + b"Fuzz")
    put("binaryrecord", "deep.bin", binary_record("FuzzSave", {"rooms": json.loads(nested(300, "[", "]"))}))


# ---- sound files
def wav(frames, rate=22050, channels=1, width=2):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(bytes(frames * channels * width))
    return buf.getvalue()


def sounds():
    good = wav(100)
    put("audioclip", "short.wav", good)
    put("audioclip", "stereo.wav", wav(50, 44100, 2))
    put("audioclip", "truncated.wav", good[:30])
    zero = bytearray(good)
    zero[22:24] = struct.pack("<H", 0)  # no channels
    put("audioclip", "no-channels.wav", bytes(zero))
    zero = bytearray(good)
    zero[24:28] = struct.pack("<I", 0)  # no frame rate
    put("audioclip", "no-rate.wav", bytes(zero))
    huge = bytearray(good)
    huge[40:44] = struct.pack("<I", 0xFFFFFFFF)  # data longer than the file
    put("audioclip", "data-past-end.wav", bytes(huge))
    put("audioclip", "ogg-head.ogg", b"OggS\0\x02" + bytes(22) + b"\x01\x1e\x01vorbis" + bytes(30))


if __name__ == "__main__":
    plists()
    jsons()
    levels()
    templates()
    pictures()
    archives()
    scripts()
    skeletons()
    records()
    sidecars()
    binary_records()
    sounds()
