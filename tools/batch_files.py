#!/usr/bin/env python3
"""The batch files of the zip (dist/*.bat) as the table of what it runs.

Each batch file's one kavom.exe line names its mode, and for the one with a "#c" prompt the
stored setting and "%1", the length the user types. That batch file remembers the length: its
copy-back line names the file the program writes and the batch file itself. The checkers, the
pictures, the demo and the benchmarks read the modes from here.

  batch_files.py DIST    prints the arguments of each batch file's run, a line each
"""
import os
import sys

ENTRY = b"%1"  # where the batch file passes on what the user typed


def fields(line):
    # The program cuts lines at spaces only; the first fields of these lines are ASCII.
    return [f for f in line.split(b" ") if f]


def in_folder(folder):
    """The batch files of `folder`: {name: bytes}, in the order of their names."""
    batches = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".bat"):
            with open(os.path.join(folder, name), "rb") as f:
                batches[name] = f.read()
    return batches


def arguments(data):
    """What the batch file runs kavom with, when the user types nothing."""
    for line in data.split(b"\r\n"):
        if fields(line)[:1] == [b"kavom.exe"]:
            return [a for a in fields(line)[1:] if a != ENTRY]
    return []


def asks(data):
    """Whether the batch file asks for a length: its "#c" prompt line."""
    return any(fields(line)[1:2] == [b"#c"] for line in data.split(b"\r\n"))


def copy_back(name, data):
    """The file that batch file `name` copies over itself ("copy /y SAKI MOTO"), or None."""
    for line in data.split(b"\r\n"):
        words = fields(line.replace(b"(", b" ").replace(b")", b" "))
        for n in range(len(words) - 3):
            if words[n:n + 2] == [b"copy", b"/y"] and words[n + 3] == name.encode():
                return words[n + 2].decode()
    return None


def modes(batches):
    """The mode of each batch file, {name: mode}."""
    return {name: (arguments(data) or [b""])[0] for name, data in batches.items()}


def main():
    if len(sys.argv) != 2:
        print("usage: batch_files.py DIST", file=sys.stderr)
        return 2
    for data in in_folder(sys.argv[1]).values():
        print(b" ".join(arguments(data)).decode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
