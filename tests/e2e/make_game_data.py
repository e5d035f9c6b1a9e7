#!/usr/bin/env python3
"""Writes made-up Quake graphics into <id1-folder>, enough for ezQuake and DarkPlaces to start
without the commercial game data: the palette, the colour map, the console background, the
menu pictures as loose files, and gfx.wad with the console font and the status bar's
pictures. Every picture is a plain box. Usage: make_game_data.py <id1-folder>"""
import os
import struct
import sys

WEAPONS = ["shotgun", "sshotgun", "nailgun", "snailgun", "rlaunch", "srlaunch", "lightng"]


def picture(width, height):
    """A picture lump: its size, then one palette index a pixel: a light frame on grey."""
    rows = []
    for y in range(height):
        edge = y in (0, height - 1)
        rows.append(bytes(15 if edge or x in (0, width - 1) else 8 for x in range(width)))
    return struct.pack("<ii", width, height) + b"".join(rows)


def console_font():
    """128x128 pixels, 16x16 characters of 8x8, each a frame; 0 is transparent."""
    return bytes(15 if (x % 8 in (1, 6) or y % 8 in (1, 6)) else 0
                 for y in range(128) for x in range(128))


def wad_pictures():
    """(name, width, height) of the pictures the status bar and the screen take from gfx.wad."""
    pictures = [("disc", 24, 24), ("backtile", 64, 64), ("ram", 32, 32), ("net", 32, 32),
                ("turtle", 32, 32), ("sbar", 320, 24), ("ibar", 320, 24), ("scorebar", 320, 24)]
    for prefix in ["num_", "anum_"]:
        for suffix in [str(n) for n in range(10)] + ["minus", "colon", "slash"]:
            pictures.append((prefix + suffix, 24, 24))
    for prefix in ["inv_", "inv2_", "inva1_", "inva2_", "inva3_", "inva4_", "inva5_"]:
        for weapon in WEAPONS:
            pictures.append((prefix + weapon, 48 if weapon == "lightng" else 24, 16))
    for name in ["shells", "nails", "rocket", "cells", "armor1", "armor2", "armor3"]:
        pictures.append(("sb_" + name, 24, 24))
    for name in ["key1", "key2", "invis", "invuln", "suit", "quad"]:
        pictures.append(("sb_" + name, 16, 16))
    for n in range(1, 5):
        pictures.append(("sb_sigil%d" % n, 8, 16))
    for n in range(1, 6):
        pictures += [("face%d" % n, 24, 24), ("face_p%d" % n, 24, 24)]
    for name in ["invis", "invul2", "inv2", "quad"]:
        pictures.append(("face_" + name, 24, 24))
    return pictures


def wad(lumps):
    """A WAD2 file of (name, type, data) lumps: header, lumps, directory."""
    body = b""
    directory = b""
    for name, kind, data in lumps:
        directory += struct.pack("<iiiBBxx16s", 12 + len(body), len(data), len(data), kind, 0,
                                 name.encode())
        body += data
    return b"WAD2" + struct.pack("<ii", len(lumps), 12 + len(body)) + body + directory


# The menu's loose pictures, each asked for by name; their size does not matter.
MENU_PICTURES = ["pause", "loading", "box_tl", "box_ml", "box_bl", "box_tm", "box_mm", "box_mm2", "box_bm", "box_tr", "box_mr", "box_br", "ttl_main", "mainmenu", "menudot1", "menudot2", "menudot3", "menudot4", "menudot5", "menudot6", "ttl_sgl", "qplaque", "sp_menu", "p_load", "p_save", "p_multi", "ranking", "complete", "inter", "finale"]


def main():
    id1 = sys.argv[1]
    os.makedirs(os.path.join(id1, "gfx"), exist_ok=True)
    picture_lump, raw_lump = 0x42, 0x44
    files = {
        # A grey ramp, so that the frames show.
        "gfx/palette.lmp": bytes(v for i in range(256) for v in (i, i, i)),
        # 64 light levels of the 256 colours, then one byte more, as the game's own.
        "gfx/colormap.lmp": bytes(range(256)) * 64 + b"\0",
        "gfx/conback.lmp": picture(320, 200),
        "gfx.wad": wad([("conchars", raw_lump, console_font())] +
                       [(name, picture_lump, picture(w, h)) for name, w, h in wad_pictures()]),
    }
    for name in MENU_PICTURES:
        files["gfx/%s.lmp" % name] = picture(8, 8)
    for name, data in files.items():
        with open(os.path.join(id1, name), "wb") as out:
            out.write(data)


main()
