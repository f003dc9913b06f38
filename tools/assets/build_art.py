#!/usr/bin/env python3
"""Renders every image of the manifest from the art sources, trims it, packs sheets and writes them.

Usage: build_art.py --manifest DIR --art DIR --out RESOURCE_DIR [--review DIR] [--jobs N]
       build_art.py --manifest DIR --list-outputs      (paths, relative to the resource folder)
Writes sheets/<sheet>.plist and .png for the frames (format 2, png1 offsets derived from the manifest's
positions through the layout gate of design mode 0) and the stand-alone images (kind "image").
A frame without a drawing gets a loud placeholder and is listed in REVIEW/missing_art.txt.
Depends on: python3-cairo, python3-pil, the fonts of scripts/setup.sh.
"""
import argparse
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import gate  # noqa: E402
from assetlib import manifest as mf  # noqa: E402
from assetlib import registry, sheet  # noqa: E402
from assetlib.draw import Canvas  # noqa: E402

_ROWS = None


def outputs(rows):
    sheets = sorted({r.sheet for r in mf.frames(rows)})
    out = []
    for s in sheets:
        out += [f"sheets/{s}.plist", f"sheets/{s}.png"]
    out += sorted(r.name for r in rows.values() if r.kind == "image")
    return out


def _placeholder(cv, row):
    c = cv.ctx
    for i in range(0, max(cv.w, cv.h) * 2, 16):
        c.move_to(i, 0)
        c.line_to(i - cv.h, cv.h)
    cv.stroke((255, 0, 255, 200), 6)
    cv.rrect(1, 1, cv.w - 2, cv.h - 2, 4)
    cv.stroke((255, 0, 255), 2)
    cv.text(row.name, cv.w / 2, cv.h / 2, 14, max_w=cv.w - 4)


def render(name):
    row = _ROWS[name]
    cv = Canvas(row.w, row.h)
    fn = registry.ART.get(name)
    (fn or _placeholder)(cv, row)
    return name, cv.image(), fn is None


def trim(img, keep_full):
    """Trimmed image and its rectangle (x, y, w, h) in the box; even sizes keep centres on whole pixels."""
    w, h = img.size
    box = None if keep_full else img.getchannel("A").getbbox()
    if box is None:
        box = (0, 0, w, h)
    x0, y0, x1, y1 = box
    if (x1 - x0) % 2:
        x1 = x1 + 1 if x1 < w else x1
        x0 = x0 - 1 if (x1 - x0) % 2 and x0 > 0 else x0
    if (y1 - y0) % 2:
        y1 = y1 + 1 if y1 < h else y1
        y0 = y0 - 1 if (y1 - y0) % 2 and y0 > 0 else y0
    return img.crop((x0, y0, x1, y1)), (x0, y0, x1 - x0, y1 - y0)


def trimmed(rows, results):
    """name -> (trimmed image, shown-point offset from the box centre in design pixels, y down, trim rect)."""
    out = {}
    for name, img, _ in results:
        row = rows[name]
        if row.kind != "frame":
            continue
        keep_full = row.mode_kind in ("free", "local") or "notrim" in row.forms
        timg, (tx, ty, tw, th) = trim(img, keep_full)
        dx, dy = tx + tw / 2.0 - row.w / 2.0, ty + th / 2.0 - row.h / 2.0
        if "anchor-bottom" in row.forms:   # the game anchors it at its bottom middle: record that point
            dy += th / 2.0
        out[name] = (timg, (dx, dy), (tx, ty, tw, th))
    return out


def records(rows, trims):
    """Position record (canvas point, y up) of every frame: where the game must find the image's shown
    point so that the image appears where its manifest box puts it."""
    rec = {}

    def get(name, depth=0):
        if name in rec:
            return rec[name]
        if depth > 20:
            sys.exit(f"manifest: parent chain of {name} loops")
        r = rows[name]
        dx, dy = trims[name][1]
        x, y = r.x + dx, r.y + dy                # shown point in the row's own space, y down
        k = r.mode_kind
        if k == "screen":
            v = gate.screen_to_canvas(x, y)
        elif k == "map":
            v = gate.map_to_canvas(x, y, mf.MAP_CONTENT_H)
        elif k == "rel":                         # canvas distance to the parent equals the design distance
            p = rows[r.parent]
            px, py = get(r.parent, depth + 1)
            pdx, pdy = trims[r.parent][1]
            v = (px + x - (p.x + pdx), py - (y - (p.y + pdy)))
        elif k == "local":
            v = (x, rows[r.parent].h - y)
        else:
            v = (r.w / 2.0 + dx, r.h / 2.0 - dy)
        rec[name] = v
        return v
    for name in trims:
        get(name)
    return rec


def frame_record(rows, name, trim_info, rec):
    timg, _, (tx, ty, tw, th) = trim_info
    sw, sh = mf.source_size(rows, name)
    rx, ry = rec          # the gate reads the position record as sourceSize / 2 + offset
    cy = ry + (th / 2.0 if "anchor-bottom" in rows[name].forms else 0.0)
    return {"name": name, "image": timg, "offset": (rx - sw / 2.0, ry - sh / 2.0), "source_size": (sw, sh),
            "color_rect": (rx - tw / 2.0, sh - cy - th / 2.0, tw, th)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--art")
    ap.add_argument("--out")
    ap.add_argument("--review")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--list-outputs", action="store_true")
    ap.add_argument("--only", help="comma-separated names: render these alone into --out as PNG files")
    a = ap.parse_args()
    global _ROWS
    try:
        rows = mf.load(a.manifest)
    except mf.ManifestError as e:
        sys.exit(f"manifest: {e}")
    if a.list_outputs:
        print(";".join(outputs(rows)))
        return
    if not (a.art and a.out):
        sys.exit("--art and --out are required")
    _ROWS = rows
    registry.load_art(os.path.abspath(a.art))
    unknown = sorted(set(registry.ART) - set(rows))
    if unknown:
        sys.exit("art registered for names the manifest does not list: " + ", ".join(unknown))
    names = [r.name for r in rows.values() if r.kind in ("frame", "image")]
    if a.only:
        names = [n for n in a.only.split(",") if n in rows]
    with multiprocessing.get_context("fork").Pool(max(1, a.jobs)) as pool:
        results = pool.map(render, names, chunksize=4)
    os.makedirs(a.out, exist_ok=True)
    if a.only:
        for name, img, _ in results:
            img.save(os.path.join(a.out, name.replace("/", "_")))
        return
    missing = sorted(n for n, _, ph in results if ph)
    trims = trimmed(rows, results)
    rec = records(rows, trims)
    per_sheet = {}
    for name, img, _ in results:
        row = rows[name]
        if row.kind == "image":
            path = os.path.join(a.out, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            img.save(path, optimize=False, compress_level=6)
        else:
            per_sheet.setdefault(row.sheet, []).append(frame_record(rows, name, trims[name], rec[name]))
    os.makedirs(os.path.join(a.out, "sheets"), exist_ok=True)
    for s, frames in sorted(per_sheet.items()):
        try:
            tex, plist = sheet.build(frames, f"{s}.png")
        except sheet.SheetError as e:
            sys.exit(f"sheet {s}: {e}")
        tex.save(os.path.join(a.out, "sheets", f"{s}.png"), compress_level=6)
        with open(os.path.join(a.out, "sheets", f"{s}.plist"), "wb") as fh:
            fh.write(plist)
        print(f"sheet {s}: {len(frames)} frames, {tex.size[0]}x{tex.size[1]}")
    if a.review:
        os.makedirs(a.review, exist_ok=True)
        with open(os.path.join(a.review, "missing_art.txt"), "w") as fh:
            fh.write("".join(n + "\n" for n in missing))
    if missing:
        print(f"warning: {len(missing)} images have no drawing yet (placeholders): see missing_art.txt")


if __name__ == "__main__":
    main()
