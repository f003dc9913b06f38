"""Layout-gate arithmetic of design mode 0 (portrait 720 x 1280, gate origin (0, 160), gate size 720 x 960).

Screen points here are y-down from the top-left corner of the 720 x 1280 screen, the way designers measure;
canvas points are the gate's canvas coordinates (origin bottom left, y up). The game maps a canvas point c
to the screen as ((c.x - 0) * 720 / 720, (c.y - 160) * 1280 / 960), truncated; these helpers invert that
for a visible area of 720 x 1280 at (0, 0).
"""

DESIGN_W, DESIGN_H = 720, 1280
GATE_X, GATE_Y = 0.0, 160.0
GATE_W, GATE_H = 720.0, 960.0


def screen_to_canvas(x, y_down):
    """Canvas point whose png1 image lands with its centre on screen point (x, y_down)."""
    y_up = DESIGN_H - y_down
    return (GATE_X + x * GATE_W / DESIGN_W, GATE_Y + y_up * GATE_H / DESIGN_H)


def canvas_to_screen(cx, cy, visible=(DESIGN_W, DESIGN_H), origin=(0.0, 0.0)):
    """Screen point (y-down) of a canvas point, with the game's truncations, for a visible area."""
    px = float(int((cx - GATE_X) * visible[0] / GATE_W)) + origin[0]
    py = float(int((cy - GATE_Y) * visible[1] / GATE_H)) + origin[1]
    px, py = float(int(px)), float(int(py))
    return (px, visible[1] - py)


def map_to_canvas(x, y_down, content_h):
    """Canvas point for a point of the level map's scroll content (y-down from the content top).

    The map places its buttons and decorations at their gate screen positions inside the scroll content,
    so a content point (y up) is treated like a screen point of a screen as tall as the content."""
    y_up = content_h - y_down
    return (GATE_X + x * GATE_W / DESIGN_W, GATE_Y + y_up * GATE_H / DESIGN_H)


def canvas_to_map(cx, cy, content_h):
    sx, sy_up = canvas_to_screen(cx, cy)
    return (sx, content_h - (DESIGN_H - sy_up))
