#!/usr/bin/env python3
"""Writes the binary seeds of the fuzz corpora (the text seeds are written by hand or copied from the
resources and tests/data):

  corpus/uncompress_fuzz/   streams at our inflate's limits: output at the limit and one byte over it,
                            a limit of 0, output across the 256 KiB pieces, cut, corrupt, dictionary,
                            trailing bytes, gzip headers with every field, either-header form
  corpus/image_fuzz/        tiny PNGs of every colour type and depth, interlaced, with transparency; a
                            PNG and a JPEG declaring a side beyond 16384; JPEGs through SDL2_image when
                            its library is there
  corpus/kv_store_fuzz/     store files: ours with rows, empty, another schema, WAL mode, a view; 512-byte
                            pages keep them small
  corpus/level_fuzz/        generator choices (the target turns bytes into a level; any bytes will do)
  corpus/stored_block_fuzz/ a player record's block ('b' + 988 bytes) and stored texts ('t' + text)

Each seed stays a few KB at most. Run from anywhere: python3 tools/fuzz/make_corpus.py
"""
import base64
import ctypes
import ctypes.util
import gzip
import os
import random
import sqlite3
import struct
import tempfile
import zlib

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# [SECTION] uncompress_fuzz: byte 0 form (0 zlib, 1 gzip, 2 either), bytes 1-3 the limit.

def inflate_seed(form, limit, stream):
    return bytes([form]) + struct.pack("<I", limit)[:3] + stream


def gzip_member(data, name=None, comment=None, extra=None, header_crc=False):
    flags = (0x04 if extra else 0) | (0x08 if name else 0) | (0x10 if comment else 0) | (0x02 if header_crc else 0)
    header = b"\x1f\x8b\x08" + bytes([flags]) + b"\0\0\0\0\x02\x03"
    if extra:
        header += struct.pack("<H", len(extra)) + extra
    if name:
        header += name + b"\0"
    if comment:
        header += comment + b"\0"
    if header_crc:
        header += struct.pack("<H", zlib.crc32(header) & 0xFFFF)
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = deflate.compress(data) + deflate.flush()
    return header + body + struct.pack("<II", zlib.crc32(data) & 0xFFFFFFFF, len(data) & 0xFFFFFFFF)


def uncompress_seeds():
    text = b"tiled/TiledMap1.tmx\nsheets/board.plist\nmusic/botton.wav\n" * 4
    piece = 256 * 1024
    write("uncompress_fuzz", "at_limit", inflate_seed(0, len(text), zlib.compress(text, 9)))
    write("uncompress_fuzz", "one_over_limit", inflate_seed(0, len(text) - 1, zlib.compress(text, 9)))
    write("uncompress_fuzz", "limit_zero", inflate_seed(0, 0, zlib.compress(b"x")))
    write("uncompress_fuzz", "empty_stream", inflate_seed(0, 0, zlib.compress(b"")))
    write("uncompress_fuzz", "exactly_one_piece", inflate_seed(0, piece, zlib.compress(b"\0" * piece, 9)))
    write("uncompress_fuzz", "across_pieces", inflate_seed(0, 3 * piece, zlib.compress(b"ab" * piece, 9)))
    write("uncompress_fuzz", "across_pieces_limited", inflate_seed(2, piece + 7, zlib.compress(b"\0" * 2 * piece, 9)))
    write("uncompress_fuzz", "stored_block", inflate_seed(0, 300, zlib.compress(bytes(range(256)), 0)))
    write("uncompress_fuzz", "trailing_bytes", inflate_seed(0, 100, zlib.compress(b"abc") + b"more"))
    write("uncompress_fuzz", "cut_short", inflate_seed(0, 1000, zlib.compress(text, 9)[:-9]))
    corrupt = bytearray(zlib.compress(text, 9))
    corrupt[-1] ^= 0xFF  # the Adler-32
    write("uncompress_fuzz", "bad_checksum", inflate_seed(0, 1000, bytes(corrupt)))
    write("uncompress_fuzz", "bad_header", inflate_seed(0, 1000, b"\x78\x9d" + zlib.compress(text)[2:]))
    dictionary = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_DEFAULT_STRATEGY, b"tiled/")
    write("uncompress_fuzz", "needs_dictionary", inflate_seed(0, 1000, dictionary.compress(text) + dictionary.flush()))
    write("uncompress_fuzz", "gzip_plain", inflate_seed(1, 1000, gzip.compress(text, 9, mtime=0)))
    write("uncompress_fuzz", "gzip_all_fields", inflate_seed(
        1, 1000, gzip_member(text, name=b"vvfiles.txt", comment=b"list", extra=b"AB\x02\0hi", header_crc=True)))
    write("uncompress_fuzz", "gzip_two_members", inflate_seed(1, 1000, gzip_member(b"one") + gzip_member(b"two")))
    write("uncompress_fuzz", "gzip_over_limit", inflate_seed(1, 10, gzip_member(text)))
    write("uncompress_fuzz", "either_zlib", inflate_seed(2, 1000, zlib.compress(text)))
    write("uncompress_fuzz", "either_gzip", inflate_seed(2, 1000, gzip_member(text, name=b"n")))


# [SECTION] image_fuzz

def png(width, height, colour_type, depth, rows, palette=None, transparency=None, interlaced=False):
    """rows: the filtered-free scanline bytes of each row (or of each Adam7 pass row when interlaced)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlaced else 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparency is not None:
        out += chunk(b"tRNS", transparency)
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows), 9))
    return out + chunk(b"IEND", b"")


def image_seeds():
    w, h = 4, 3
    write("image_fuzz", "rgba8.png", png(w, h, 6, 8, [b"".join(bytes((x * 60, y * 80, 200, 255 - x * 50))
                                                               for x in range(w)) for y in range(h)]))
    write("image_fuzz", "rgb8.png", png(w, h, 2, 8, [b"".join(bytes((x * 60, y * 80, 9)) for x in range(w))
                                                     for y in range(h)]))
    write("image_fuzz", "rgb8_trns.png", png(w, h, 2, 8, [bytes(3 * w)] * h, transparency=b"\0\0\0\0\0\0"))
    write("image_fuzz", "gray8.png", png(w, h, 0, 8, [bytes(range(y, y + w)) for y in range(h)]))
    write("image_fuzz", "gray1.png", png(9, 2, 0, 1, [b"\xaa\x80", b"\x55\x00"]))
    write("image_fuzz", "gray_alpha8.png", png(w, h, 4, 8, [b"".join(bytes((x * 40, 128)) for x in range(w))
                                                             for y in range(h)]))
    write("image_fuzz", "rgba16.png", png(2, 2, 6, 16, [bytes(range(16)), bytes(range(16, 32))]))
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
    write("image_fuzz", "palette4_trns.png", png(5, 2, 3, 4, [b"\x01\x20\x10", b"\x21\x02\x00"], palette=palette,
                                                 transparency=b"\x80"))
    # Adam7 on 3 x 3: passes 1 (1 x 1), 2 (none: x from 4), 3 (y from 4: none), 4 (1 x 1 at (2, 0)), 5 (2 x 1
    # at row 2), 6 (1 x 2 at x 1), 7 (3 x 1 at row 1).
    write("image_fuzz", "interlaced_gray8.png",
          png(3, 3, 0, 8, [b"\x10", b"\x20", b"\x30\x40", b"\x50", b"\x60", b"\x70\x80\x90"], interlaced=True))
    write("image_fuzz", "huge_declared.png", png(20000, 20000, 6, 8, [b""]))
    write("image_fuzz", "not_an_image", b"GIF89a")
    jpeg_seeds()


# A baseline JPEG's header declaring 20000 x 20000, and real JPEGs written by SDL2_image.
def jpeg_seeds():
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 20000, 20000, 1) + b"\x01\x11\x00"
    write("image_fuzz", "huge_declared.jpg", b"\xff\xd8" + sof + b"\xff\xd9")
    sdl = ctypes.util.find_library("SDL2-2.0")
    image = ctypes.util.find_library("SDL2_image-2.0")
    if not sdl or not image:
        print("SDL2_image not found: no JPEG seeds written")
        return
    sdl, image = ctypes.CDLL(sdl), ctypes.CDLL(image)

    class Surface(ctypes.Structure):
        _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                    ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]

    sdl.SDL_CreateRGBSurfaceWithFormat.restype = ctypes.POINTER(Surface)
    image.IMG_SaveJPG.argtypes = [ctypes.POINTER(Surface), ctypes.c_char_p, ctypes.c_int]
    rgb24 = 0x17101803  # SDL_PIXELFORMAT_RGB24
    for name, (width, height, quality) in {"small.jpg": (8, 8, 90), "odd_size.jpg": (17, 9, 50)}.items():
        surface = sdl.SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, rgb24)
        s = surface.contents
        for y in range(height):
            row = bytes(c for x in range(width) for c in ((x * 15) % 256, (y * 27) % 256, 128))
            ctypes.memmove(s.pixels + y * s.pitch, row, len(row))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, name)
            if image.IMG_SaveJPG(surface, path.encode(), quality) == 0:
                with open(path, "rb") as f:
                    write("image_fuzz", name, f.read())
        sdl.SDL_FreeSurface(surface)


# [SECTION] kv_store_fuzz

def store_file(name, statements):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "store.sqlite")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=512")
        for statement in statements:
            db.execute(statement)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            write("kv_store_fuzz", name, f.read())


def kv_store_seeds():
    ours = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)"
    store_file("ours_with_rows", [ours, "INSERT INTO data VALUES('data', 'AQEAAAMAAAAKAAAA')",
                                  "INSERT INTO data VALUES('_manager_data_', 'ad=1')",
                                  "INSERT INTO data VALUES('a', NULL)"])
    store_file("ours_empty", [ours])
    store_file("other_schema", ["CREATE TABLE data(x INTEGER)", "INSERT INTO data VALUES(1)"])
    store_file("view_named_data", ["CREATE TABLE t(key, value)", "CREATE VIEW data AS SELECT key, value FROM t"])
    store_file("wal_mode", [ours, "PRAGMA journal_mode=WAL", "INSERT INTO data VALUES('k', 'v')"])
    write("kv_store_fuzz", "not_a_store", b"SQLite format 2\0 not really")


# [SECTION] level_fuzz and stored_block_fuzz

def level_seeds():
    rng = random.Random(14)
    for n, size in enumerate((48, 160, 400, 900)):
        write("level_fuzz", "choices%d" % n, bytes(rng.randrange(256) for _ in range(size)))


def stored_block_seeds():
    block = bytearray(988)
    struct.pack_into("<BBxxiiiiiff", block, 0, 1, 1, 12, 40, 5, 70, 33, 0.0, -812.5)
    for level in range(12):
        struct.pack_into("<i", block, 76 + 4 * level, 20000 + level)
        block[831 + level] = 1
    block[681:681 + 10] = b"\1" * 10
    write("stored_block_fuzz", "block", b"b" + bytes(block))
    write("stored_block_fuzz", "stored_text", b"t" + base64.b64encode(bytes(block)))
    write("stored_block_fuzz", "stored_short", b"t" + base64.b64encode(bytes(block[:987])))
    write("stored_block_fuzz", "stored_long", b"t" + base64.b64encode(bytes(block) + b"\0"))
    write("stored_block_fuzz", "stored_garbage", b"t{not base64}")


if __name__ == "__main__":
    uncompress_seeds()
    image_seeds()
    kv_store_seeds()
    level_seeds()
    stored_block_seeds()
