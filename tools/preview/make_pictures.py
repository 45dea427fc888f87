#!/usr/bin/env python3
"""Draws the example drawing after each mode of kavom, as the SVG pictures under docs/.

  make_pictures.py --kavom PATH --preview PATH --example temp.txt --out DIR [--check]

With --check nothing is written: the pictures are drawn in a scratch folder and compared with
those in DIR, and the exit status is 1 when one differs (the pictures are out of date).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# Mode, stored setting, and what the picture's title says the mode does.
MODES = [
    ("/M1", "/L100", "turns every text half a turn in place"),
    ("/M2", "/L100", "mirrors texts across their line and turns them"),
    ("/M3", "/L100", "mirrors texts across their line"),
    ("/M4", "/L100", "mirrors texts of lines at most 100 long"),
]


def picture_name(mode):
    return "example-%s.svg" % mode.strip("/").lower()


def draw(kavom, preview, example, out_dir):
    for mode, setting, says in MODES:
        with tempfile.TemporaryDirectory(prefix="kavo-pictures-") as work:
            shutil.copy(example, os.path.join(work, "temp.txt"))
            subprocess.run([kavom, mode, setting], cwd=work, check=True, stdin=subprocess.DEVNULL)
            subprocess.run([preview, "-t", "kavom %s %s (%s)" % (mode, setting, says),
                            "-o", os.path.join(out_dir, picture_name(mode))],
                           cwd=work, check=True, stdin=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--preview", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--check", action="store_true")
    options = parser.parse_args()
    kavom, preview = os.path.abspath(options.kavom), os.path.abspath(options.preview)
    options.out = os.path.abspath(options.out)
    example = os.path.abspath(options.example)

    if not options.check:
        os.makedirs(options.out, exist_ok=True)
        draw(kavom, preview, example, options.out)
        return 0
    stale = []
    with tempfile.TemporaryDirectory(prefix="kavo-pictures-") as fresh:
        draw(kavom, preview, example, fresh)
        for mode, _, _ in MODES:
            name = picture_name(mode)
            kept = os.path.join(options.out, name)
            with open(os.path.join(fresh, name), "rb") as f:
                drawn = f.read()
            if not os.path.exists(kept) or open(kept, "rb").read() != drawn:
                stale.append(kept)
    for path in stale:
        print("%s is out of date: run scripts/pictures.sh" % path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
