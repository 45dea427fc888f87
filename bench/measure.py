#!/usr/bin/env python3
"""Times kavom against a plain block copy on the same drawing, run after run, and prints a table.

    measure.py --kavom PATH --runs N --startup-runs N [--mode /M4 --setting /L2000]
               [--micro-bench PATH [--floor-min-time SECONDS]] NAME=FOLDER ...

Each FOLDER holds a "temp.txt". In it, kavom (writing "jwc_temp.txt") and
"dd if=temp.txt of=out.txt bs=128k" take turns in timing.py's loop: one warm-up run of each,
then N timed runs of each, alternating, so that both see the same state of the machine, each
with its output removed first. Times are of whole processes, spawn to exit; medians are
printed. Peak RSS comes from two more runs of each under /usr/bin/time: a child spawned by
this script would count the script's own memory, which the kernel charges to the child up to
its exec.

With --micro-bench, a drawing whose name begins "dimensions" is also set against its work
floor (floor.py): the copy's time plus what its dimensions' numbers cost at the faster way of
reading and of writing each, measured on the drawing's own numbers by the micro-benchmarks,
which run once a round after kavom and the copy (--floor-min-time: each benchmark's least time
a round, Google Benchmark's default when not given): the copy's median plus the median of the
rounds' costs of the numbers.

Every time comes as wall time and as CPU time (user + system), and the ratios as both: on a
machine that others load, a process waits for a core, and the CPU time moves less. The
micro-benchmarks' speeds are CPU time already.
"""

import argparse
import os
import subprocess
import sys

from floor import FloorBench
from timing import COPY_ARGV, COPY_OUTPUT, Command, load, remove, take_turns

TIME = "/usr/bin/time"


def peak_rss(command):
    """Runs the command under /usr/bin/time in the current folder; returns its peak resident
    set in KiB."""
    remove(command.output)
    result = subprocess.run([TIME, "-f", "%M", "-o", "/dev/stdout", *command.argv], check=True,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    remove(command.output)
    return int(result.stdout.split()[-1])


def measure(folder, kavom_argv, runs, floor=None):
    """Kavom and the copy taking turns in `folder`, with the FloorBench `floor` run alongside
    when given; returns the medians, the largest RSS and the work floor's figures."""
    kavom = Command("kavom", kavom_argv, "jwc_temp.txt")
    copy = Command("copy", COPY_ARGV, COPY_OUTPUT)
    medians, rounds = take_turns(folder, [kavom, copy], runs, floor)
    os.chdir(folder)
    rss = {command.name: max(peak_rss(command) for _ in range(2)) for command in (kavom, copy)}
    figures = {}
    if floor:
        numbers = floor.numbers_seconds(rounds)
        figures = {"floor": medians["copy"].wall + numbers,
                   "floor_cpu": medians["copy"].cpu + numbers,
                   "floor_parts": floor.describe(rounds)}
    return figures | {
        "kavom": medians["kavom"].wall,
        "copy": medians["copy"].wall,
        "kavom_cpu": medians["kavom"].cpu,
        "copy_cpu": medians["copy"].cpu,
        "kavom_rss": rss["kavom"],
        "copy_rss": rss["copy"],
        "size": os.path.getsize("temp.txt"),
    }


def mib(kib):
    return f"{kib / 1024:.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--startup-runs", type=int, default=200)
    parser.add_argument("--mode", default="/M4")
    parser.add_argument("--setting", default="/L2000")
    parser.add_argument("--micro-bench", help="kavo_micro_bench, for the work floor")
    parser.add_argument("--floor-min-time", help="each floor benchmark's least time a round")
    parser.add_argument("drawings", nargs="+", help="NAME=FOLDER; NAME 'startup' is timed apart")
    args = parser.parse_args()
    kavom_argv = [os.path.abspath(args.kavom), args.mode, args.setting]
    micro_bench = args.micro_bench and os.path.abspath(args.micro_bench)

    results = []
    for drawing in args.drawings:
        name, folder = drawing.split("=", 1)
        folder = os.path.abspath(folder)
        runs = args.startup_runs if name == "startup" else args.runs
        if micro_bench and name.startswith("dimensions"):
            with FloorBench(micro_bench, folder, kavom_argv,
                            args.floor_min_time) as floor:
                result = measure(folder, kavom_argv, runs, floor)
        else:
            result = measure(folder, kavom_argv, runs)
        result["name"] = name
        result["runs"] = runs
        if "floor_parts" in result:
            print(f"work floor of {name}: {result['floor_parts']}")
        results.append(result)
        print(f"measured {name}", file=sys.stderr, flush=True)
    if any("floor" in r for r in results):
        print()

    print(f"kavom {' '.join(kavom_argv[1:])} vs dd bs=128k; medians of the runs after a warm-up")
    print()
    print("| drawing | size (MB) | runs | kavom (s) | copy (s) | ratio to copy "
          "| work floor (s) | ratio to work floor | kavom CPU (s) | copy CPU (s) "
          "| CPU ratio to copy | CPU ratio to work floor "
          "| kavom peak RSS (MiB) | copy peak RSS (MiB) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in results:
        floor = f"{r['floor']:.4f} | {r['kavom'] / r['floor']:.2f}" if "floor" in r else " | "
        floor_cpu = f"{r['kavom_cpu'] / r['floor_cpu']:.2f}" if "floor" in r else ""
        print(f"| {r['name']} | {r['size'] / 1e6:.1f} | {r['runs']} | {r['kavom']:.4f} "
              f"| {r['copy']:.4f} | {r['kavom'] / r['copy']:.2f} | {floor} "
              f"| {r['kavom_cpu']:.4f} | {r['copy_cpu']:.4f} "
              f"| {r['kavom_cpu'] / r['copy_cpu']:.2f} | {floor_cpu} "
              f"| {mib(r['kavom_rss'])} | {mib(r['copy_rss'])} |")

    # Linearity: each drawing against the next smaller one of the same kind.
    lines = []
    kinds = {}
    for r in results:
        if r["name"] != "startup":
            kinds.setdefault(r["name"].rpartition("-")[0], []).append(r)
    for sized in kinds.values():
        sized.sort(key=lambda r: r["size"])
        for base, r in zip(sized, sized[1:]):
            lines.append(f"| {base['name']} -> {r['name']} | {r['size'] / base['size']:.2f} "
                         f"| {r['kavom'] / base['kavom']:.2f} | {r['copy'] / base['copy']:.2f} |")
    if lines:
        print()
        print("| linearity | size ratio | kavom time ratio | copy time ratio |")
        print("|---|---:|---:|---:|")
        print("\n".join(lines))
    print()
    print(f"load at the end {load()}")


if __name__ == "__main__":
    main()
