#!/usr/bin/env python3
"""Draws the example drawing after each mode of kavom, as the SVG pictures under docs/: one
picture a batch file of the zip, kavom run as its command line runs it.

  make_pictures.py --kavom PATH --preview PATH --example temp.txt --dist DIR --out DIR [--check]

With --check nothing is written: the pictures are drawn in a scratch folder and compared with
those in DIR, and the exit status is 1 when one differs (the pictures are out of date), is
missing, or is the picture of no batch file's mode.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_files import arguments, in_folder  # noqa: E402

PICTURES = "example-*.svg"


def picture_name(mode):
    return PICTURES.replace("*", mode.decode().strip("/").lower())


def draw(kavom, preview, example, runs, out_dir):
    """The pictures of `runs` (kavom's arguments each) in `out_dir`; their names."""
    names = []
    for args in runs:
        with tempfile.TemporaryDirectory(prefix="kavo-pictures-") as work:
            shutil.copy(example, os.path.join(work, "temp.txt"))
            subprocess.run([kavom] + args, cwd=work, check=True, stdin=subprocess.DEVNULL)
            names.append(picture_name(args[0]))
            subprocess.run([preview, "-t", "kavom " + b" ".join(args).decode(),
                            "-o", os.path.join(out_dir, names[-1])],
                           cwd=work, check=True, stdin=subprocess.DEVNULL)
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--preview", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--dist", required=True, help="the batch files")
    parser.add_argument("--out", required=True)
    parser.add_argument("--check", action="store_true")
    options = parser.parse_args()
    kavom, preview = os.path.abspath(options.kavom), os.path.abspath(options.preview)
    options.out = os.path.abspath(options.out)
    example = os.path.abspath(options.example)
    runs = [arguments(data) for data in in_folder(options.dist).values()]

    if not options.check:
        os.makedirs(options.out, exist_ok=True)
        draw(kavom, preview, example, runs, options.out)
        return 0
    stale = []
    with tempfile.TemporaryDirectory(prefix="kavo-pictures-") as fresh:
        names = draw(kavom, preview, example, runs, fresh)
        for name in names:
            kept = os.path.join(options.out, name)
            with open(os.path.join(fresh, name), "rb") as f:
                drawn = f.read()
            if not os.path.exists(kept) or open(kept, "rb").read() != drawn:
                stale.append(kept)
    for path in stale:
        print("%s is out of date: run scripts/pictures.sh" % path)
    strays = sorted(set(glob.glob(os.path.join(options.out, PICTURES)))
                    - {os.path.join(options.out, name) for name in names})
    for path in strays:
        print("%s is the picture of no batch file's mode" % path)
    return 1 if stale or strays else 0


if __name__ == "__main__":
    sys.exit(main())
