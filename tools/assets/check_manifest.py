#!/usr/bin/env python3
"""Checks a built resource folder against the manifest.

Usage: check_manifest.py --manifest DIR [--resources DIR] [--require KIND,KIND...] [--names FILE]
                         [--code DIR...]
Checks: every listed name of a required kind exists (frames in their sheet, files on disk); sheets are
format 2, at most 2048 x 2048 and their frames lie inside the texture; every png1 frame lands where the
manifest puts it (gate of design mode 0, 720 x 1280 screen; its trimmed image must lie inside its design
box); vvfiles.dat inflates to exactly the folder's files. --names FILE: one name per line that the code
uses ("x.png1" means frame "x.png"); each must be listed. --code DIR...: every string literal of the C++
sources there that names a picture, sound or particle file must be listed; a printf pattern ("p9-%d.png1")
must match at least one listed name, and a bare sound name also counts as "music/" + name. Names the
code uses that are no resource files are listed with kind "reference".
Missing names of other kinds are reported only.
Exit status 1 on any failure.
"""
import argparse
import os
import re
import sys
import zlib

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import gate  # noqa: E402
from assetlib import manifest as mf  # noqa: E402
from assetlib import sheet  # noqa: E402
from make_vvfiles import listing  # noqa: E402

FILE_KINDS = ("image", "sound", "particle", "particle_texture", "ini_file", "data", "level")


def placed_centre(rows, name, recs):
    """Where the game shows the png1 image's centre, in the row's own space (screen / map / parent)."""
    r = rows[name]
    rec = recs[name]
    k = r.mode_kind
    if k == "screen":
        return gate.canvas_to_screen(*rec)
    if k == "map":
        return gate.canvas_to_map(rec[0], rec[1], mf.MAP_CONTENT_H)
    if k == "rel":
        p = rows[r.parent]
        pscreen = (p.x, p.y)  # the parent stands at its own designed place
        prec = recs[r.parent]
        pshown = placed_centre(rows, r.parent, recs) if p.mode_kind in ("screen", "map", "rel") else pscreen
        return (pshown[0] + (rec[0] - prec[0]), pshown[1] - (rec[1] - prec[1]))
    if k == "local":
        return (rec[0], rows[r.parent].h - rec[1])
    return None


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:png1?|wav|mp3|plist|fnt|ini|tmx))"')
PRINTF = re.compile(r"%(0?\d*)([ds])")


def code_names(dirs):
    """(file, name) of every resource-like string literal in the C++ sources of the folders."""
    out = []
    for d in dirs:
        for base, _, files in os.walk(d):
            for f in sorted(files):
                if f.endswith((".cpp", ".h", ".hpp", ".cc")):
                    path = os.path.join(base, f)
                    with open(path, encoding="utf-8", errors="replace") as fh:
                        for m in LITERAL.finditer(fh.read()):
                            if not m.group(1).startswith("."):     # a bare suffix such as ".png"
                                out.append((path, m.group(1)))
    return out


def name_matches(name, listed):
    if name.endswith(".png1"):
        name = name[:-1]
    candidates = [name, "music/" + name]
    if "%" not in name:
        return any(c in listed for c in candidates)
    for c in candidates:
        rx = re.compile("^" + PRINTF.sub(lambda m: r"\d+" if m.group(2) == "d" else ".+",
                                         re.escape(c).replace("\\%", "%")) + "$")
        if any(rx.match(n) for n in listed):
            return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--resources")
    ap.add_argument("--require", default="frame,image,data")
    ap.add_argument("--names")
    ap.add_argument("--code", nargs="*", default=[])
    a = ap.parse_args()
    required = set(a.require.split(","))
    errors, notes = [], []
    rows = mf.load(a.manifest)
    if a.code:
        bad = [(p, n) for p, n in code_names(a.code) if not name_matches(n, rows)]
        for p, n in bad:
            print(f"error: {p}: '{n}' is not in the manifest")
        print(f"checked the names used by the code: {len(bad)} unknown")
        if not a.resources:
            sys.exit(1 if bad else 0)
        if bad:
            errors.append(f"{len(bad)} names used by the code are not in the manifest")
    if not a.resources:
        sys.exit("--resources or --code is required")
    root = a.resources

    # sheets
    sheets = {}
    sheet_dir = os.path.join(root, "sheets")
    for f in sorted(os.listdir(sheet_dir)) if os.path.isdir(sheet_dir) else []:
        if f.endswith(".plist"):
            frames, tex, fmt = sheet.read(os.path.join(sheet_dir, f))
            if fmt != 2:
                errors.append(f"{f}: format {fmt}, expected 2")
            tpath = os.path.join(sheet_dir, tex)
            if not os.path.isfile(tpath):
                errors.append(f"{f}: texture {tex} missing")
                continue
            with Image.open(tpath) as im:
                tw, th = im.size
            if tw > 2048 or th > 2048:
                errors.append(f"{f}: texture {tw}x{th} exceeds 2048")
            for n, fr in frames.items():
                w, h = (fr["h"], fr["w"]) if fr["rotated"] else (fr["w"], fr["h"])
                if fr["x"] < 0 or fr["y"] < 0 or fr["x"] + w > tw or fr["y"] + h > th:
                    errors.append(f"{f}: frame {n} outside the texture")
                if n in sheets:
                    errors.append(f"frame {n} is on two sheets")
                sheets[n] = (f[:-6], fr)

    recs, sizes = {}, {}
    for r in mf.frames(rows):
        if r.name not in sheets:
            (errors if "frame" in required else notes).append(f"frame {r.name} missing from the sheets")
            continue
        s, fr = sheets[r.name]
        if s != r.sheet:
            errors.append(f"frame {r.name} is on sheet {s}, manifest says {r.sheet}")
        recs[r.name] = (fr["src_w"] / 2 + fr["ox"], fr["src_h"] / 2 + fr["oy"])
        sizes[r.name] = (fr["w"], fr["h"])
    for n in sheets:
        if n not in rows:
            errors.append(f"frame {n} is on a sheet but not in the manifest")

    # placement of png1 images
    for r in mf.frames(rows):
        if r.name not in recs or r.mode_kind == "free" or (r.parent and r.parent not in recs):
            continue
        cx, cy = placed_centre(rows, r.name, recs)
        w, h = sizes[r.name]
        if "anchor-bottom" in r.forms:
            cy -= h / 2.0
        x0, y0, x1, y1 = r.x - r.w / 2, r.y - r.h / 2, r.x + r.w / 2, r.y + r.h / 2
        if cx - w / 2 < x0 - 1 or cx + w / 2 > x1 + 1 or cy - h / 2 < y0 - 1 or cy + h / 2 > y1 + 1:
            errors.append(f"{r.name}: shown at ({cx:.0f},{cy:.0f}) size {w:.0f}x{h:.0f}, outside its box "
                          f"centre ({r.x:.0f},{r.y:.0f}) size {r.w}x{r.h}")

    # files
    for r in rows.values():
        if r.kind in FILE_KINDS and not os.path.isfile(os.path.join(root, r.name)):
            (errors if r.kind in required else notes).append(f"{r.kind} {r.name} missing")

    # vvfiles.dat
    vv = os.path.join(root, "vvfiles.dat")
    if os.path.isfile(vv):
        try:
            with open(vv, "rb") as fh:
                listed = [ln for ln in zlib.decompress(fh.read()).decode("utf-8").split("\n") if ln]
            if listed != listing(root):
                extra = sorted(set(listed) ^ set(listing(root)))
                errors.append("vvfiles.dat does not match the folder: " + ", ".join(extra[:10]))
        except zlib.error as e:
            errors.append(f"vvfiles.dat does not inflate: {e}")

    # names used by code
    if a.names:
        with open(a.names, encoding="utf-8") as fh:
            used = [ln.strip() for ln in fh]
        for n in used:
            if n and (n[:-1] if n.endswith(".png1") else n) not in rows:
                errors.append(f"name used by the code is not in the manifest: {n}")

    for n in notes:
        print("note:", n)
    for e in errors:
        print("error:", e)
    print(f"checked {len(rows)} names, {len(sheets)} frames: {len(errors)} errors, {len(notes)} notes")
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
