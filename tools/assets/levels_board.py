"""Boards of the level design data (resources/levels/levels.json): the cell tokens, and a level's board
built from an explicit drawing or from a shape with pattern overlays.

A board is a list of rows, each a list of cells; a cell is None for a hole, else a dict
{"piece": kind or None, "colour": 1-6 (square, step, wall), "cover": "lock" / "bubble" / None}.
Piece kinds: "normal" (random piece), "nopiece", "square", "step", "wall", "wood", "ice", "nutwall",
"toy1".."toy4". Tokens (README.md of resources/levels has the table):
  .  hole          o  random piece     _  empty cell          W wood   I ice   N nut wall
  1-6 preset piece S1-S6 countdown piece   C1-C6 colour wall   T1-T4 toy
  any piece token + "+L" (lock over it) or "+B" (bubble over it); a bare "+L" / "+B" in a pattern adds
  the cover and keeps the piece.
Covers lie over pieces only (random, preset or countdown): a pattern leaves them off other cells, and a
pattern that puts an obstacle into a covered cell takes the cover away.
"""
import re

COVERABLE = ("normal", "square", "step")
PIECE_TOKENS = {"o": "normal", "_": "nopiece", "W": "wood", "I": "ice", "N": "nutwall"}
COVER_TOKENS = {"L": "lock", "B": "bubble"}
TOKEN = re.compile(r"^(?:(?P<piece>[o_WIN]|[1-6]|S[1-6]|C[1-6]|T[1-4]))?(?:\+(?P<cover>[LB]))?$")


class BoardError(Exception):
    pass


def parse_token(token, where):
    """(piece dict or None for "keep the piece", cover or None) of one token."""
    m = TOKEN.match(token)
    if not m or not (m.group("piece") or m.group("cover")):
        raise BoardError(f"{where}: unknown cell token '{token}'")
    p, cover = m.group("piece"), m.group("cover")
    piece = None
    if p:
        if p in PIECE_TOKENS:
            piece = {"piece": PIECE_TOKENS[p], "colour": 0}
        elif p.isdigit():
            piece = {"piece": "square", "colour": int(p)}
        elif p[0] == "S":
            piece = {"piece": "step", "colour": int(p[1])}
        elif p[0] == "C":
            piece = {"piece": "wall", "colour": int(p[1])}
        else:
            piece = {"piece": "toy" + p[1], "colour": 0}
    return piece, COVER_TOKENS.get(cover) if cover else None


def cell_of(token, where):
    piece, cover = parse_token(token, where)
    if piece is None:
        raise BoardError(f"{where}: '{token}' needs a piece")
    return dict(piece, cover=cover)


def parse_board(rows, where):
    """A board from rows of space-separated tokens."""
    board = []
    for y, text in enumerate(rows):
        row = []
        for x, token in enumerate(text.split()):
            row.append(None if token == "." else cell_of(token, f"{where} row {y} column {x}"))
        board.append(row)
    check_size(board, where)
    return board


def shape_board(rows, where):
    """A board of random pieces from a shape: '#' a cell, '.' a hole."""
    board = []
    for y, text in enumerate(rows):
        row = []
        for x, ch in enumerate(text):
            if ch not in "#.":
                raise BoardError(f"{where} row {y} column {x}: shapes use '#' and '.', not '{ch}'")
            row.append({"piece": "normal", "colour": 0, "cover": None} if ch == "#" else None)
        board.append(row)
    check_size(board, where)
    return board


def check_size(board, where):
    if not board or not (1 <= len(board) <= 9):
        raise BoardError(f"{where}: a board has 1 to 9 rows, not {len(board)}")
    widths = {len(row) for row in board}
    if len(widths) != 1 or not (1 <= widths.pop() <= 9):
        raise BoardError(f"{where}: every row needs the same number of cells, 1 to 9")


def overlay(board, pattern_rows, slots, where):
    """Puts the tokens of slots (letter -> token) where the pattern has that letter. The pattern is laid
    over the board's top-left corner; its cells beyond the board or on holes are left out, '.' keeps
    the cell, and covers go only over pieces."""
    unfilled = sorted(set("".join(pattern_rows)) - set(slots) - {"."})
    if unfilled:
        raise BoardError(f"{where}: pattern letter '{unfilled[0]}' has no token")
    for y, text in enumerate(pattern_rows):
        for x, ch in enumerate(text):
            if ch == "." or y >= len(board) or x >= len(board[y]) or board[y][x] is None:
                continue
            piece, cover = parse_token(slots[ch], f"{where} slot '{ch}'")
            cell = board[y][x]
            if piece is not None:
                cell.update(piece)
                if cell["piece"] not in COVERABLE:
                    cell["cover"] = None
            if cover is not None and cell["piece"] in COVERABLE:
                cell["cover"] = cover


def mirrored(board):
    """The board flipped left to right."""
    return [list(reversed(row)) for row in board]


def level_board(level, shapes, patterns):
    """The board a level entry describes: "board" (token rows) or "shape" with "layers" of pattern
    overlays (applied in order), optionally "mirror"ed."""
    where = f"level {level['level']}"
    if "board" in level:
        board = parse_board(level["board"], where)
    else:
        if level.get("shape") not in shapes:
            raise BoardError(f"{where}: unknown shape '{level.get('shape')}'")
        board = shape_board(shapes[level["shape"]], f"{where} shape {level['shape']}")
        for layer in level.get("layers", []):
            name = layer.get("pattern")
            if name not in patterns:
                raise BoardError(f"{where}: unknown pattern '{name}'")
            slots = {k: v for k, v in layer.items() if k != "pattern"}
            overlay(board, patterns[name], slots, f"{where} pattern {name}")
    if level.get("mirror"):
        board = mirrored(board)
    return board


def board_text(board):
    """The board as token rows again (for the README's previews and error messages)."""
    out = []
    for row in board:
        tokens = []
        for cell in row:
            if cell is None:
                tokens.append(".")
                continue
            kind, colour = cell["piece"], cell["colour"]
            token = {"normal": "o", "nopiece": "_", "wood": "W", "ice": "I", "nutwall": "N"}.get(kind)
            if token is None:
                token = {"square": str(colour), "step": f"S{colour}", "wall": f"C{colour}"}.get(kind, f"T{kind[3:]}")
            if cell["cover"]:
                token += "+" + {"lock": "L", "bubble": "B"}[cell["cover"]]
            tokens.append(token)
        out.append(" ".join(tokens))
    return out
