#!/usr/bin/env python3
"""Times kavom against a plain block copy on the same drawing, run after run, and prints a table.

    measure.py --kavom PATH --runs N --startup-runs N [--mode /M4 --setting /L2000]
               [--micro-bench PATH] NAME=FOLDER ...

Each FOLDER holds a "temp.txt". In it, kavom (writing "jwc_temp.txt") and
"dd if=temp.txt of=out.txt bs=128k" take turns: one warm-up run of each, then N timed runs of
each, alternating, so that both see the same state of the machine. Outputs are removed before
each run, so neither pays for truncating the other's file. Times are whole-process wall times
(spawn to exit); medians are printed. Peak RSS comes from two more runs of each under
/usr/bin/time: a child spawned by this script would count the script's own memory, which the
kernel charges to the child up to its exec.

With --micro-bench, a drawing whose name begins "dimensions" is also set against its work
floor: the copy's time plus, for each dimension (each "msg" record), 8 numbers read at the
speed of std::from_chars and 4 written at the speed of our writer on a drawing's values, both
measured by the micro-benchmarks (BM_StdFromChars, BM_FormatG15Drawing) in the same run. A
filter that reads and writes those numbers at those speeds cannot do the job in less.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

DD = "/usr/bin/dd"
TIME = "/usr/bin/time"


def remove(output):
    try:
        os.unlink(output)
    except FileNotFoundError:
        pass


def run_once(argv, output):
    """Runs argv in the current folder; returns the wall time in seconds."""
    remove(output)
    actions = [(os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, _ = os.wait4(pid, 0)
    elapsed = (time.perf_counter_ns() - start) / 1e9
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed in {os.getcwd()} (status {status})")
    return elapsed


def peak_rss(argv, output):
    """Runs argv under /usr/bin/time; returns its peak resident set in KiB."""
    remove(output)
    result = subprocess.run([TIME, "-f", "%M", "-o", "/dev/stdout", *argv], check=True,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return int(result.stdout.split()[-1])


def measure(folder, kavom_argv, runs):
    """Alternates kavom and the copy in `folder`; returns the medians and the largest RSS."""
    os.chdir(folder)
    copy_argv = [DD, "if=temp.txt", "of=out.txt", "bs=128k"]
    kavom = ([], [])
    copy = ([], [])
    for run in range(runs + 1):
        for argv, output, times in ((kavom_argv, "jwc_temp.txt", kavom),
                                    (copy_argv, "out.txt", copy)):
            elapsed = run_once(argv, output)
            if run > 0:  # the first round only warms up
                times[0].append(elapsed)
    for _ in range(2):
        for argv, output, times in ((kavom_argv, "jwc_temp.txt", kavom),
                                    (copy_argv, "out.txt", copy)):
            times[1].append(peak_rss(argv, output))
    for output in ("jwc_temp.txt", "out.txt"):
        os.unlink(output)
    return {
        "kavom": statistics.median(kavom[0]),
        "copy": statistics.median(copy[0]),
        "kavom_rss": max(kavom[1]),
        "copy_rss": max(copy[1]),
        "size": os.path.getsize("temp.txt"),
    }


def nanoseconds_per_item(micro_bench, name):
    """The median time of one item of the micro-benchmark `name`, in nanoseconds."""
    result = subprocess.run(
        [micro_bench, f"--benchmark_filter=^{name}$", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for row in json.loads(result.stdout)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            return 1e9 / row["items_per_second"]
    sys.exit(f"no median for {name}")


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
        runs = args.startup_runs if name == "startup" else args.runs
        result = measure(os.path.abspath(folder), kavom_argv, runs)
        result["name"] = name
        result["runs"] = runs
        if dimension_ns and name.startswith("dimensions"):
            result["dimensions"] = dimensions_in(os.path.join(folder, "temp.txt"))
            result["floor"] = result["copy"] + result["dimensions"] * dimension_ns / 1e9
        results.append(result)
        print(f"measured {name}", file=sys.stderr, flush=True)

    print(f"kavom {' '.join(kavom_argv[1:])} vs dd bs=128k; medians of the runs after a warm-up")
    print()
    print("| drawing | size (MB) | runs | kavom (s) | copy (s) | kavom MB/s | copy MB/s "
          "| ratio to copy | work floor (s) | ratio to work floor "
          "| kavom peak RSS (MiB) | copy peak RSS (MiB) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in results:
        size_mb = r["size"] / 1e6
        floor = f"{r['floor']:.4f} | {r['kavom'] / r['floor']:.2f}" if "floor" in r else " | "
        print(f"| {r['name']} | {size_mb:.1f} | {r['runs']} | {r['kavom']:.4f} | {r['copy']:.4f} "
              f"| {size_mb / r['kavom']:.0f} | {size_mb / r['copy']:.0f} "
              f"| {r['kavom'] / r['copy']:.2f} | {floor} "
              f"| {mib(r['kavom_rss'])} | {mib(r['copy_rss'])} |")

    # Linearity: each drawing against the one of the same kind ten times smaller.
    by_name = {r["name"]: r for r in results}
    lines = []
    for r in results:
        kind, _, size = r["name"].rpartition("-")
        smaller = {"100MB": "10MB", "1GB": "100MB"}.get(size)
        if smaller and f"{kind}-{smaller}" in by_name:
            base = by_name[f"{kind}-{smaller}"]
            lines.append(f"| {kind} {smaller} -> {size} | {r['size'] / base['size']:.2f} "
                         f"| {r['kavom'] / base['kavom']:.2f} | {r['copy'] / base['copy']:.2f} |")
    if lines:
        print()
        print("| linearity | size ratio | kavom time ratio | copy time ratio |")
        print("|---|---:|---:|---:|")
        print("\n".join(lines))


if __name__ == "__main__":
    main()
