#!/usr/bin/env python3
"""Writes the TMX and TSX test files of this folder, following Tiled's documented TMX format.

The same 5 x 4 map ("Ground" and "Items" layers, an embedded and an external tile set, flipped tiles)
is written once per layer-data encoding: CSV, base64 uncompressed, zlib, gzip, zstd and <tile>
elements; the tests expect identical GIDs from all of them. Then an infinite map with chunks, a map
with every property type, a map with every object shape, a map whose tile set gives no tile count,
and hostile files that the reader must refuse.

Run from anywhere: python3 make_maps.py  (needs the zstd command-line tool, see scripts/setup.sh).
"""
import base64
import gzip
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

H, V, D, R = 0x80000000, 0x40000000, 0x20000000, 0x10000000  # flip flags of a raw GID

# Raw GIDs, rows from the top. 1..8: embedded "terrain"; 9..14: external "pieces".
GROUND = [
    [1, 2, 3, 4, 5],
    [6, 7, 8, 9, 10],
    [0, 0, 11, 0, 14],
    [3 | H, 4 | V, 5 | D, 6 | H | V | D, 12 | R],
]
ITEMS = [
    [0, 0, 0, 0, 0],
    [0, 9, 0, 13 | H, 0],
    [0, 0, 0, 0, 0],
    [2, 0, 0, 0, 0],
]

TERRAIN_TILESET = """\
 <tileset firstgid="1" name="terrain" tilewidth="32" tileheight="16" tilecount="8" columns="4">
  <image source="images/terrain.png" width="128" height="32"/>
  <tile id="2">
   <properties>
    <property name="Type" value="RedSquareTag"/>
   </properties>
  </tile>
  <tile id="5">
   <properties>
    <property name="Type" value="GreenWallTag"/>
   </properties>
  </tile>
 </tileset>
"""

PIECES_TSX = """\
<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="pieces" tilewidth="32" tileheight="16" tilecount="6" columns="3">
 <properties>
  <property name="sheet" value="pieces"/>
 </properties>
 <image source="../images/pieces.png" width="96" height="32"/>
 <tile id="0">
  <properties>
   <property name="Type" value="YellowSquareTag"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="Type" value="NavySquareTag"/>
   <property name="score" type="int" value="50"/>
  </properties>
 </tile>
</tileset>
"""


def write(name, text, mode="w"):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(text)


def flat(rows):
    return [gid for row in rows for gid in row]


def le_bytes(gids):
    return b"".join(struct.pack("<I", gid) for gid in gids)


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c", "-19"], input=data, stdout=subprocess.PIPE, check=True).stdout


def csv_text(rows):
    return "\n" + ",\n".join(",".join(str(g) for g in row) for row in rows) + "\n"


def b64(data):
    return "\n   " + base64.b64encode(data).decode() + "\n  "


def data_element(rows, encoding, gids=None, indent="  "):
    """The <data> element of a layer in one encoding; gids overrides the GID list for hostile files."""
    gids = flat(rows) if gids is None else gids
    raw = le_bytes(gids)
    if encoding == "csv":
        return f'{indent}<data encoding="csv">{csv_text(rows)}</data>\n'
    if encoding == "xml":
        tiles = "".join(f'{indent} <tile/>\n' if g == 0 else f'{indent} <tile gid="{g}"/>\n' for g in gids)
        return f"{indent}<data>\n{tiles}{indent}</data>\n"
    payload = {
        "base64": raw,
        "zlib": zlib.compress(raw, 9),
        "gzip": gzip.compress(raw, 9, mtime=0),
        "zstd": zstd(raw),
    }[encoding]
    compression = "" if encoding == "base64" else f' compression="{encoding}"'
    return f'{indent}<data encoding="base64"{compression}>{b64(payload)}</data>\n'


def layer(name, rows, encoding, layer_id, properties=""):
    return (f' <layer id="{layer_id}" name="{name}" width="{len(rows[0])}" height="{len(rows)}">\n'
            + properties + data_element(rows, encoding) + " </layer>\n")


def map_text(body, width=5, height=4, extra=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
            f'width="{width}" height="{height}" tilewidth="32" tileheight="16" infinite="0"{extra}>\n'
            + body + "</map>\n")


def encoding_maps():
    for encoding in ["csv", "base64", "zlib", "gzip", "zstd", "xml"]:
        body = (' <properties>\n  <property name="Move" type="int" value="25"/>\n'
                '  <property name="RedSquareTag" type="int" value="20"/>\n </properties>\n'
                + TERRAIN_TILESET
                + ' <tileset firstgid="9" source="tilesets/pieces.tsx"/>\n'
                + layer("Ground", GROUND, encoding, 1,
                        '  <properties>\n   <property name="colour" type="int" value="3"/>\n  </properties>\n')
                + layer("Items", ITEMS, encoding, 2))
        write(f"encoding_{encoding}.tmx", map_text(body))


def infinite_map():
    # Chunks of 4 x 4 tiles. "Back" has chunks at (-4, -4) and (4, 0); "Front" one at (0, -4).
    # Together they span x -4..8 and y -4..4: a 12 x 8 grid whose tile (0, 0) is Tiled's (-4, -4).
    def chunk(x, y, first, encoding):
        rows = [[first + r * 4 + c for c in range(4)] for r in range(4)]
        inner = data_element(rows, encoding, indent="   ")
        body = inner[inner.index(">") + 1:inner.rindex("</data>")]
        return f'   <chunk x="{x}" y="{y}" width="4" height="4">{body}</chunk>\n'

    back = ('  <data encoding="csv">\n' + chunk(-4, -4, 1, "csv") + chunk(4, 0, 17, "csv") + "  </data>\n")
    front_chunk = chunk(0, -4, 33, "zlib")
    front = '  <data encoding="base64" compression="zlib">\n' + front_chunk + "  </data>\n"
    body = (' <tileset firstgid="1" name="numbers" tilewidth="32" tileheight="16" tilecount="64" columns="8">\n'
            '  <image source="numbers.png" width="256" height="128"/>\n </tileset>\n'
            ' <layer id="1" name="Back" width="30" height="20">\n' + back + " </layer>\n"
            ' <layer id="2" name="Front" width="30" height="20">\n' + front + " </layer>\n")
    text = map_text(body, width=30, height=20).replace('infinite="0"', 'infinite="1"')
    write("infinite.tmx", text)


PROPERTY_LIST = """\
  <properties>
   <property name="aString" value="hello"/>
   <property name="anInt" type="int" value="-42"/>
   <property name="aFloat" type="float" value="2.5"/>
   <property name="aBool" type="bool" value="true"/>
   <property name="aColor" type="color" value="#ff102030"/>
   <property name="aFile" type="file" value="images/a.png"/>
   <property name="anObject" type="object" value="7"/>
   <property name="multiLine">line one
line two</property>
   <property name="aClass" type="class" propertytype="Spot">
    <properties>
     <property name="count" type="int" value="3"/>
     <property name="open" type="bool" value="false"/>
    </properties>
   </property>
   <property name="badInt" type="int" value="twelve"/>
  </properties>
"""


def properties_map():
    # The same property list on the map, a tile, a layer, an object group and an object.
    body = (PROPERTY_LIST
            + ' <tileset firstgid="1" name="t" tilewidth="32" tileheight="16" tilecount="4" columns="2">\n'
            '  <image source="t.png" width="64" height="32"/>\n'
            '  <tile id="1">\n' + PROPERTY_LIST + "  </tile>\n </tileset>\n"
            ' <layer id="1" name="Typed" width="2" height="1">\n' + PROPERTY_LIST
            + '  <data encoding="csv">2,0</data>\n </layer>\n'
            ' <objectgroup id="2" name="Group">\n' + PROPERTY_LIST
            + '  <object id="1" name="thing" x="1" y="2">\n' + PROPERTY_LIST + "  </object>\n </objectgroup>\n")
    write("properties.tmx", map_text(body, width=2, height=1))


def objects_map():
    body = (' <tileset firstgid="1" name="t" tilewidth="32" tileheight="16" tilecount="16" columns="4">\n'
            '  <image source="t.png" width="128" height="64"/>\n </tileset>\n'
            ' <layer id="1" name="Ground" width="2" height="2">\n  <data encoding="csv">1,2,3,4</data>\n </layer>\n'
            ' <objectgroup id="2" name="Shapes" offsetx="4" offsety="-2">\n'
            '  <properties>\n   <property name="kind" value="shapes"/>\n  </properties>\n'
            '  <object id="1" name="box" type="Door" x="10" y="20" width="30" height="40" rotation="15">\n'
            '   <properties>\n    <property name="locked" type="bool" value="true"/>\n'
            '    <property name="x" value="shadowed"/>\n   </properties>\n  </object>\n'
            '  <object id="2" name="oval" x="5.5" y="6.25" width="8" height="4">\n   <ellipse/>\n  </object>\n'
            '  <object id="3" name="spot" class="Spawn" x="12" y="14">\n   <point/>\n  </object>\n'
            '  <object id="4" name="triangle" x="100" y="50">\n   <polygon points="0,0 10,0 10,-10.5"/>\n  </object>\n'
            '  <object id="5" name="path" x="0" y="0" visible="0">\n   <polyline points="0,0 4,4 8,0 12,4"/>\n  </object>\n'
            f'  <object id="6" name="flag" gid="{10 | H}" x="64" y="32" width="32" height="16"/>\n'
            '  <object id="7" name="sign" x="1" y="2" width="50" height="10">\n'
            '   <text wrap="1">Hello, world</text>\n  </object>\n'
            ' </objectgroup>\n'
            ' <objectgroup id="3" name="Empty"/>\n')
    write("objects.tmx", map_text(body, width=2, height=2))


def legacy_tileset_maps():
    # Written as old Tiled versions did: no tilecount, only the image size (64 x 64: four 32 x 32 tiles).
    tileset = (' <tileset firstgid="1" name="old" tilewidth="32" tileheight="32">\n'
               '  <image source="old.png" width="64" height="64"/>\n </tileset>\n')
    for name, last in [("legacy_tilecount.tmx", 4), ("hostile_legacy_gid_out_of_range.tmx", 5)]:
        body = tileset + f' <layer name="L" width="2" height="1">\n  <data encoding="csv">1,{last}</data>\n </layer>\n'
        write(name, map_text(body, width=2, height=1))


def hostile_maps():
    ts = TERRAIN_TILESET + ' <tileset firstgid="9" source="tilesets/pieces.tsx"/>\n'
    ground = lambda encoding, gids=None: (' <layer id="1" name="Ground" width="5" height="4">\n'
                                          + data_element(GROUND, encoding, gids) + " </layer>\n")
    g = flat(GROUND)
    write("hostile_bad_xml.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n  <data encoding="csv">1,2\n'))
    write("hostile_not_a_map.tmx", PIECES_TSX)
    write("hostile_short_csv.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                            '  <data encoding="csv">' + ",".join(map(str, g[:-1])) + "</data>\n </layer>\n"))
    write("hostile_long_base64.tmx", map_text(ts + ground("base64", g + [1])))
    write("hostile_zlib_too_long.tmx", map_text(ts + ground("zlib", g + [1])))
    write("hostile_zstd_short.tmx", map_text(ts + ground("zstd", g[:-1])))
    truncated = gzip.compress(le_bytes(g), 9, mtime=0)[:-12]
    write("hostile_gzip_cut.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                           '  <data encoding="base64" compression="gzip">' + b64(truncated)
                                           + "</data>\n </layer>\n"))
    write("hostile_xml_tiles_short.tmx", map_text(ts + ground("xml", g[:-1])))
    write("hostile_bad_base64.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                             '  <data encoding="base64">AAAA!AAA</data>\n </layer>\n'))
    write("hostile_csv_garbage.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                              '  <data encoding="csv">' + ",".join(map(str, g[:-1])) + ",x</data>\n </layer>\n"))
    write("hostile_unknown_encoding.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                                   '  <data encoding="base32">AAAA</data>\n </layer>\n'))
    write("hostile_unknown_compression.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4">\n'
                                                      '  <data encoding="base64" compression="lzma">AAAA</data>\n </layer>\n'))
    write("hostile_huge_size.tmx", map_text(ts + ' <layer name="Ground" width="100000" height="100000">\n'
                                            '  <data encoding="csv">1</data>\n </layer>\n', width=100000, height=100000))
    write("hostile_gid_out_of_range.tmx", map_text(ts + ground("base64", [15 if x == 14 else x for x in g])))
    write("hostile_missing_tsx.tmx", map_text(' <tileset firstgid="1" source="tilesets/nowhere.tsx"/>\n' + ground("csv")))
    write("tilesets/broken.tsx", '<?xml version="1.0"?>\n<tileset name="broken" tilewidth="32"\n')
    write("hostile_broken_tsx.tmx", map_text(' <tileset firstgid="1" source="tilesets/broken.tsx"/>\n' + ground("csv")))
    write("hostile_bad_number.tmx", map_text(ts + ' <objectgroup name="O">\n  <object id="1" x="ten" y="2"/>\n'
                                             ' </objectgroup>\n'))
    write("hostile_nan_position.tmx", map_text(ts + ' <objectgroup name="O">\n  <object id="1" x="nan" y="2"/>\n'
                                               ' </objectgroup>\n'))
    write("hostile_object_gid_out_of_range.tmx", map_text(ts + ' <objectgroup name="O">\n'
                                                          '  <object id="1" gid="99" x="1" y="2"/>\n </objectgroup>\n'))
    write("hostile_no_data.tmx", map_text(ts + ' <layer name="Ground" width="5" height="4"/>\n'))
    write("hostile_no_firstgid.tmx", map_text(ts.replace(' firstgid="1"', "")))
    deep = 40
    write("hostile_deep_groups.tmx", map_text(ts + " <group>\n" * deep + " </group>\n" * deep))
    nested = ('<property name="p" type="class"><properties>' * deep) + ("</properties></property>" * deep)
    write("hostile_deep_class.tmx", map_text(" <properties>" + nested + "</properties>\n" + ts))
    # Two 1 x 1 chunks 4000 tiles apart: each layer would span 4001 x 4001 tiles, two layers over 16 M.
    far = lambda name: (f' <layer name="{name}">\n  <data encoding="csv">\n   <chunk x="0" y="0" width="1" height="1">1</chunk>\n'
                        '   <chunk x="4000" y="4000" width="1" height="1">1</chunk>\n  </data>\n </layer>\n')
    write("hostile_too_many_tiles.tmx", map_text(ts + far("A") + far("B")).replace('infinite="0"', 'infinite="1"'))
    wide = (' <layer name="A">\n  <data encoding="csv">\n   <chunk x="-100" y="0" width="1" height="1">1</chunk>\n'
            '   <chunk x="5000" y="0" width="1" height="1">1</chunk>\n  </data>\n </layer>\n')
    write("hostile_wide_infinite.tmx", map_text(ts + wide).replace('infinite="0"', 'infinite="1"'))


def main():
    write("tilesets/pieces.tsx", PIECES_TSX)
    encoding_maps()
    infinite_map()
    properties_map()
    objects_map()
    legacy_tileset_maps()
    hostile_maps()


if __name__ == "__main__":
    main()
