#!/usr/bin/env python3
"""Times several builds of kavom against the plain block copy on one drawing, all taking turns.

    compare_builds.py [--floor MICRO_BENCH [--floor-min-time SECONDS]] FOLDER RUNS NAME=KAVOM ...

FOLDER holds a "temp.txt". Each round runs every build ("kavom /M4 /L2000"), then
"dd if=temp.txt of=out.txt bs=128k"; the first round is a warm-up (the loop is timing.py's).
Prints, per build, the median wall time and CPU time (user + system) and both as ratios to
the copy's medians. On a shared machine the CPU time moves less than the wall time; neither
is steady from one run of the script to the next, but builds measured in the same run can be
compared.

With --floor, the drawing's work floor (floor.py, with kavo_micro_bench MICRO_BENCH and the
numbers that the first build writes) is measured once a round after the builds and the copy,
and each build's median CPU time is set against it too.
"""

import argparse
import contextlib
import os

from floor import FloorBench
from timing import COPY_ARGV, COPY_OUTPUT, Command, load, take_turns


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1].strip())
    parser.add_argument("--floor", metavar="MICRO_BENCH")
    parser.add_argument("--floor-min-time")
    parser.add_argument("folder")
    parser.add_argument("runs", type=int)
    parser.add_argument("builds", nargs="+", metavar="NAME=KAVOM")
    args = parser.parse_args()
    commands = []
    for argument in args.builds:
        name, path = argument.split("=", 1)
        commands.append(Command(name, [os.path.abspath(path), "/M4", "/L2000"], "jwc_temp.txt"))
    copy = Command("copy", COPY_ARGV, COPY_OUTPUT)
    floor_bench = contextlib.nullcontext()
    if args.floor:
        floor_bench = FloorBench(os.path.abspath(args.floor), os.path.abspath(args.folder),
                                 commands[0].argv, args.floor_min_time)
    print(f"{args.folder}, {args.runs} runs, load before {load()}", flush=True)
    with floor_bench as floor:
        medians, rounds = take_turns(args.folder, [*commands, copy], args.runs, floor)
    print(f"load after {load()}")
    floor_cpu = None
    if floor:
        floor_cpu = medians["copy"].cpu + floor.numbers_seconds(rounds)
        print(f"work floor: {floor.describe(rounds)}; {floor_cpu:.4f} s by the CPU")
    column = " CPU ÷ floor |" if floor else ""
    print(f"| build | wall (s) | CPU (s) | wall ÷ copy | CPU ÷ copy |{column}")
    print(f"|---|---:|---:|---:|---:|{'---:|' if floor else ''}")
    for command in [*commands, copy]:
        wall, cpu = medians[command.name]
        against = ""
        if floor:
            against = " |" if command is copy else f" {cpu / floor_cpu:.2f} |"
        print(f"| {command.name} | {wall:.4f} | {cpu:.4f} | {wall / medians['copy'].wall:.2f} "
              f"| {cpu / medians['copy'].cpu:.2f} |{against}")


if __name__ == "__main__":
    main()
