#!/usr/bin/env python3
"""Checks kavom-preview on the example drawing, one run of kavom per mode of the batch files.

The picture must be well-formed SVG with one before/after rectangle pair per text that the
run moved, one rectangle per dimension text it left alone, y pointing up, and the Shift-JIS
texts in UTF-8. Two files that are not one run's input and output must be refused.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_files import in_folder, modes  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"


def dimension_texts(path):
    """The "cs" records inside message blocks, in order, as bytes."""
    records, in_block = [], False
    with open(path, "rb") as f:
        for line in f.read().split(b"\r\n"):
            fields = line.split()
            keyword = fields[0] if fields else b""
            if keyword == b"msg":
                in_block = True
            elif keyword == b"#":
                in_block = False
            elif keyword == b"cs" and in_block:
                records.append(line)
    return records


def corners(polygon):
    return [tuple(float(v) for v in pair.split(",")) for pair in polygon.get("points").split()]


def groups(root, kind):
    return [g for g in root.iter(SVG + "g") if g.get("class") == "text " + kind]


def polygons(group, side):
    return [p for p in group.iter(SVG + "polygon") if p.get("class") == side]


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, stdin=subprocess.DEVNULL, timeout=60)


def check_mode(kavom, preview, example, mode, work, texts=("穴", "平面図")):
    failures = []
    shutil.copy(example, os.path.join(work, "temp.txt"))
    result = run([kavom, mode, "/L100"], work)
    if result.returncode != 0:
        return ["kavom %s failed: %r" % (mode, result.stderr)]
    result = run([preview, "-t", "kavom " + mode, "-o", "picture.svg"], work)
    if result.returncode != 0:
        return ["kavom-preview failed after %s: %r" % (mode, result.stderr)]
    root = ET.parse(os.path.join(work, "picture.svg")).getroot()  # raises when ill-formed

    before = dimension_texts(os.path.join(work, "temp.txt"))
    after = dimension_texts(os.path.join(work, "jwc_temp.txt"))
    changed = sum(1 for b, a in zip(before, after) if b != a)
    moved, unmoved = groups(root, "moved"), groups(root, "unmoved")
    if len(moved) != changed or len(unmoved) != len(before) - changed:
        failures.append("%s: %d moved and %d unmoved texts drawn, the run changed %d of %d"
                        % (mode, len(moved), len(unmoved), changed, len(before)))
    for g in moved:
        if len(polygons(g, "before")) != 1 or len(polygons(g, "after")) != 1:
            failures.append("%s: a moved text without exactly one rectangle pair" % mode)
    for g in unmoved:
        if len(polygons(g, "before")) != 0 or len(polygons(g, "after")) != 1:
            failures.append("%s: an unmoved text without exactly one rectangle" % mode)

    if mode == "/M1" and moved:
        # The half turn maps each rectangle onto itself.
        for g in moved:
            old = sorted(corners(polygons(g, "before")[0]))
            new = sorted(corners(polygons(g, "after")[0]))
            if any(abs(p - q) > 0.02 for a, b in zip(old, new) for p, q in zip(a, b)):
                failures.append("/M1: a turned text left its rectangle: %s -> %s" % (old, new))
    if mode == "/M3" and moved:
        # The first text stands above its horizontal dimension line and goes below it: with
        # y up in the drawing, it moves down the picture.
        first = moved[0]
        old_y = sum(y for _, y in corners(polygons(first, "before")[0])) / 4
        new_y = sum(y for _, y in corners(polygons(first, "after")[0])) / 4
        if not new_y > old_y:
            failures.append("/M3: the first text moved up the picture (%.2f -> %.2f)" % (old_y, new_y))
    drawn = "".join("".join(t.itertext()) for t in root.iter(SVG + "text"))
    if any(text not in drawn for text in texts):
        failures.append("%s: the Shift-JIS texts are not in the picture as UTF-8" % mode)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--preview", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--dist", required=True, help="the batch files")
    options = parser.parse_args()

    failures = []
    for mode in sorted(set(m.decode() for m in modes(in_folder(options.dist)).values())):
        with tempfile.TemporaryDirectory(prefix="kavo-preview-") as work:
            failures += check_mode(options.kavom, options.preview, options.example, mode, work)

    # The text class of "cn1" and a double-byte character is 1: four characters, five bytes. The
    # picture must draw the text as high as the run placed it (1, not the free size 3.5), or
    # the half turn would seem to leave its rectangle.
    with tempfile.TemporaryDirectory(prefix="kavo-preview-") as work:
        drawing = os.path.join(work, "drawing.txt")
        with open(drawing, "wb") as f:
            f.write(b"\r\n".join([b"hs 1", b"hch 1", b"cn0 1 3.5 3", b"cn1\x82\xa0", b"msg",
                                  b"10 20 110 20", b"cs 50 25 20 0 250", b"#", b""]))
        failures += check_mode(options.kavom, options.preview, drawing, "/M1", work, texts=())

    with tempfile.TemporaryDirectory(prefix="kavo-preview-") as work:
        # An output that lacks a text of the input is not that input's run.
        shutil.copy(options.example, os.path.join(work, "temp.txt"))
        with open(options.example, "rb") as f:
            lines = f.read().split(b"\r\n")
        with open(os.path.join(work, "jwc_temp.txt"), "wb") as f:
            f.write(b"\r\n".join(line for line in lines if not line.startswith(b"cs 30 ")))
        result = run([options.preview], work)
        if result.returncode != 1 or b"not written from it" not in result.stderr:
            failures.append("files of two runs were not refused: %r" % (result,))
        if os.path.exists(os.path.join(work, "preview.svg")):
            failures.append("a picture was written for files of two runs")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
