#!/usr/bin/env python3
"""Times kavom against a plain block copy on the same drawing, run after run, and prints a table.

    measure.py --kavom PATH --runs N --startup-runs N [--mode /M4 --setting /L2000]
               [--micro-bench PATH] NAME=FOLDER ...

Each FOLDER holds a "temp.txt". In it, kavom (writing "jwc_temp.txt") and
"dd if=temp.txt of=out.txt bs=128k" take turns in timing.py's loop: one warm-up run of each,
then N timed runs of each, alternating, so that both see the same state of the machine, each
with its output removed first. Times are of whole processes, spawn to exit; medians are
printed. Peak RSS comes from two more runs of each under /usr/bin/time: a child spawned by
this script would count the script's own memory, which the kernel charges to the child up to
its exec.

With --micro-bench, a drawing whose name begins "dimensions" is also set against its work
floor: the copy's time plus, for each dimension (each "msg" record), 8 numbers read at the
speed of std::from_chars and 4 written at the speed of our writer on a drawing's values, both
measured by the micro-benchmarks (BM_StdFromChars, BM_FormatG15Drawing) in the same run, the
fastest of 5 repetitions each. A filter that reads and writes those numbers at those speeds cannot do the job in less.

Every time comes as wall time and as CPU time (user + system), and the ratios as both: on a
machine that others load, a process waits for a core, and the CPU time moves less. The
micro-benchmarks' speeds are CPU time already.
"""

import argparse
import json
import os
import subprocess
import sys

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


def measure(folder, kavom_argv, runs):
    """Kavom and the copy taking turns in `folder`; returns the medians and the largest RSS."""
    kavom = Command("kavom", kavom_argv, "jwc_temp.txt")
    copy = Command("copy", COPY_ARGV, COPY_OUTPUT)
    medians = take_turns(folder, [kavom, copy], runs)
    os.chdir(folder)
    rss = {command.name: max(peak_rss(command) for _ in range(2)) for command in (kavom, copy)}
    return {
        "kavom": medians["kavom"].wall,
        "copy": medians["copy"].wall,
        "kavom_cpu": medians["kavom"].cpu,
        "copy_cpu": medians["copy"].cpu,
        "kavom_rss": rss["kavom"],
        "copy_rss": rss["copy"],
        "size": os.path.getsize("temp.txt"),
    }


def nanoseconds_per_item(micro_bench, name):
    """The time of one item of the micro-benchmark `name` in the fastest of 5 repetitions, in
    nanoseconds: the best speed measured, which the load of the machine can only lower."""
    result = subprocess.run(
        [micro_bench, f"--benchmark_filter=^{name}$", "--benchmark_repetitions=5",
         "--benchmark_format=json"],
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    speeds = [row["items_per_second"] for row in json.loads(result.stdout)["benchmarks"]
              if row.get("run_type") == "iteration"]
    if not speeds:
        sys.exit(f"no repetition of {name}")
    return 1e9 / max(speeds)


def dimensions_in(path):
    """The dimensions of a generated drawing: its "msg" records."""
    count = 0
    tail = b""
    with open(path, "rb") as drawing:
        while block := drawing.read(1 << 24):
            count += (tail + block).count(b"\nmsg\r\n")
            tail = block[-5:]  # a record cut by the block's edge is counted with the next
    return count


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
    parser.add_argument("drawings", nargs="+", help="NAME=FOLDER; NAME 'startup' is timed apart")
    args = parser.parse_args()
    kavom_argv = [os.path.abspath(args.kavom), args.mode, args.setting]

    # Per dimension at the best measured speeds: 8 numbers read, 4 written.
    dimension_ns = None
    if args.micro_bench:
        read_ns = nanoseconds_per_item(args.micro_bench, "BM_StdFromChars")
        write_ns = nanoseconds_per_item(args.micro_bench, "BM_FormatG15Drawing")
        dimension_ns = 8 * read_ns + 4 * write_ns
        print(f"work floor: a number read in {read_ns:.1f} ns (std::from_chars), written in "
              f"{write_ns:.1f} ns (FormatG15): {dimension_ns:.0f} ns a dimension")
        print()

    results = []
    for drawing in args.drawings:
        name, folder = drawing.split("=", 1)
        folder = os.path.abspath(folder)
        runs = args.startup_runs if name == "startup" else args.runs
        result = measure(folder, kavom_argv, runs)
        result["name"] = name
        result["runs"] = runs
        if dimension_ns and name.startswith("dimensions"):
            result["dimensions"] = dimensions_in(os.path.join(folder, "temp.txt"))
            numbers = result["dimensions"] * dimension_ns / 1e9
            result["floor"] = result["copy"] + numbers
            result["floor_cpu"] = result["copy_cpu"] + numbers
        results.append(result)
        print(f"measured {name}", file=sys.stderr, flush=True)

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
