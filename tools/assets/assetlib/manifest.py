"""Reads the resource manifest (resources/manifest/*.tsv) and resolves where each png1 image belongs.

Columns: name, kind, sheet, mode, x, y, w, h, forms, purpose, used_by. Lines starting with '#' and empty
lines are ignored. Modes of a frame (positions are centres, y-down, in pixels):
  screen        x, y on the 720 x 1280 portrait screen; the game places the image by the layout gate
  rel:PARENT    x, y on the screen while PARENT stands at its own place; the game adds the canvas
                distance between the two images to PARENT's position (vv_gatePositionRelateTo)
  map           x, y in the level map's scroll content (y-down from its top, MAP_CONTENT_H tall)
  local:PARENT  x, y inside PARENT's own image (from its top-left corner); the game adds the image as a
                child of PARENT at its pack position
  free          the game positions the image itself; its canvas is its own w x h box
Limits: a name may appear once; a rel/local parent must be a frame that is listed (in any file).
"""
import csv
import os
from dataclasses import dataclass

from . import gate

MAP_PICTURE_H = (2000, 2010, 2000)   # heights of p22-01..03 (and of the foreground p22-04..06)
MAP_CONTENT_H = MAP_PICTURE_H[0] * 3 + 10  # the game's inner content height: 3 h + 10
COLUMNS = ["name", "kind", "sheet", "mode", "x", "y", "w", "h", "forms", "purpose", "used_by"]


@dataclass
class Row:
    name: str
    kind: str
    sheet: str
    mode: str
    x: float
    y: float
    w: int
    h: int
    forms: str
    purpose: str
    used_by: str
    source: str = ""

    @property
    def parent(self):
        return self.mode.split(":", 1)[1] if ":" in self.mode else ""

    @property
    def mode_kind(self):
        return self.mode.split(":", 1)[0]


class ManifestError(Exception):
    pass


def _num(text, what, where):
    if text == "":
        return 0.0
    try:
        return float(text)
    except ValueError:
        raise ManifestError(f"{where}: {what} '{text}' is not a number") from None


def load(folder):
    rows = {}
    files = sorted(f for f in os.listdir(folder) if f.endswith(".tsv"))
    if not files:
        raise ManifestError(f"no .tsv files in {folder}")
    for fname in files:
        path = os.path.join(folder, fname)
        with open(path, encoding="utf-8", newline="") as fh:
            for lineno, line in enumerate(fh, 1):
                line = line.rstrip("\r\n")
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.split("\t")
                where = f"{fname}:{lineno}"
                if len(cells) < 2:
                    raise ManifestError(f"{where}: needs at least name and kind")
                cells += [""] * (len(COLUMNS) - len(cells))
                r = Row(cells[0], cells[1], cells[2], cells[3] or "free",
                        _num(cells[4], "x", where), _num(cells[5], "y", where),
                        int(_num(cells[6], "w", where)), int(_num(cells[7], "h", where)),
                        cells[8], cells[9], cells[10], where)
                if r.name in rows:
                    raise ManifestError(f"{where}: '{r.name}' already listed at {rows[r.name].source}")
                rows[r.name] = r
    for r in rows.values():
        if r.kind == "frame":
            if r.mode_kind not in ("screen", "rel", "map", "local", "free"):
                raise ManifestError(f"{r.source}: unknown mode '{r.mode}'")
            if r.parent and (r.parent not in rows or rows[r.parent].kind != "frame"):
                raise ManifestError(f"{r.source}: parent '{r.parent}' is not a listed frame")
            if not r.sheet:
                raise ManifestError(f"{r.source}: frame without a sheet")
            if r.w <= 0 or r.h <= 0:
                raise ManifestError(f"{r.source}: frame needs a size")
    return rows


def source_size(rows, name):
    """Untrimmed size written as sourceSize: the design canvas for placed images, the own box otherwise."""
    r = rows[name]
    k = r.mode_kind
    if k in ("screen", "rel", "map"):
        return (gate.DESIGN_W, gate.DESIGN_H)
    if k == "local":
        p = rows[r.parent]
        return (p.w, p.h)
    return (r.w, r.h)


def frames(rows):
    return [r for r in rows.values() if r.kind == "frame"]
