#!/usr/bin/env python3
"""Writes vvfiles.dat: every file of the resource folder, one relative path per line (LF), zlib-compressed.

Usage: make_vvfiles.py RESOURCE_DIR [--expect FILE...]
Paths use '/' and are sorted; vvfiles.dat itself is not listed. Every --expect path must exist, so a
producer that silently failed breaks the build here instead of at run time.
"""
import argparse
import os
import sys
import zlib


def listing(root):
    out = []
    for base, dirs, files in os.walk(root):
        dirs.sort()
        for f in files:
            rel = os.path.relpath(os.path.join(base, f), root).replace(os.sep, "/")
            if rel != "vvfiles.dat":
                out.append(rel)
    return sorted(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--expect", nargs="*", default=[])
    a = ap.parse_args()
    missing = [p for p in a.expect if not os.path.isfile(os.path.join(a.root, p))]
    if missing:
        sys.exit("vvfiles: expected resources are missing: " + ", ".join(missing))
    data = "".join(p + "\n" for p in listing(a.root)).encode("utf-8")
    tmp = os.path.join(a.root, "vvfiles.dat.tmp")
    with open(tmp, "wb") as fh:
        fh.write(zlib.compress(data, 9))
    os.replace(tmp, os.path.join(a.root, "vvfiles.dat"))


if __name__ == "__main__":
    main()
