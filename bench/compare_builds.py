#!/usr/bin/env python3
"""Times several builds of kavom against the plain block copy on one drawing, all taking turns.

    compare_builds.py FOLDER RUNS NAME=KAVOM ...

FOLDER holds a "temp.txt". Each round runs every build ("kavom /M4 /L2000"), then
"dd if=temp.txt of=out.txt bs=128k"; the first round is a warm-up (the loop is timing.py's).
Prints, per build, the median wall time and CPU time (user + system) and both as ratios to
the copy's medians. On a shared machine the CPU time moves less than the wall time; neither
is steady from one run of the script to the next, but builds measured in the same run can be
compared.
"""

import os
import sys

from timing import COPY_ARGV, COPY_OUTPUT, Command, load, take_turns


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    folder, runs = sys.argv[1], int(sys.argv[2])
    commands = []
    for argument in sys.argv[3:]:
        name, path = argument.split("=", 1)
        commands.append(Command(name, [os.path.abspath(path), "/M4", "/L2000"], "jwc_temp.txt"))
    commands.append(Command("copy", COPY_ARGV, COPY_OUTPUT))
    print(f"{folder}, {runs} runs, load before {load()}", flush=True)
    medians = take_turns(folder, commands, runs)
    print(f"load after {load()}")
    copy = medians["copy"]
    print("| build | wall (s) | CPU (s) | wall ÷ copy | CPU ÷ copy |")
    print("|---|---:|---:|---:|---:|")
    for command in commands:
        wall, cpu = medians[command.name]
        print(f"| {command.name} | {wall:.4f} | {cpu:.4f} | {wall / copy.wall:.2f} "
              f"| {cpu / copy.cpu:.2f} |")


if __name__ == "__main__":
    main()
