#!/usr/bin/env python3
"""Times several builds of kavom against the plain block copy on one drawing, all taking turns.

    compare_builds.py FOLDER RUNS NAME=KAVOM ...

FOLDER holds a "temp.txt". Each round runs every build ("kavom /M4 /L2000"), each followed by
"dd if=temp.txt of=out.txt bs=128k"; the first round is a warm-up. Prints, per build, the
median wall time and CPU time (user + system) and both as ratios to the copy's medians. On a
shared machine the CPU time moves less than the wall time; neither is steady from one run
of the script to the next, but builds measured in the same run can be compared.
"""

import os
import statistics
import sys
import time

DD = ["/usr/bin/dd", "if=temp.txt", "of=out.txt", "bs=128k", "status=none"]


def run_once(argv, output):
    """Runs argv in the current folder; returns (wall seconds, CPU seconds)."""
    try:
        os.unlink(output)
    except FileNotFoundError:
        pass
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed in {os.getcwd()} (status {status})")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    folder, runs = sys.argv[1], int(sys.argv[2])
    builds = [argument.split("=", 1) for argument in sys.argv[3:]]
    builds = [(name, os.path.abspath(path)) for name, path in builds]
    os.chdir(folder)
    times = {name: [] for name, _ in builds}
    times["copy"] = []
    for round_number in range(runs + 1):
        for name, kavom in builds:
            kavom_time = run_once([kavom, "/M4", "/L2000"], "jwc_temp.txt")
            copy_time = run_once(DD, "out.txt")
            if round_number > 0:
                times[name].append(kavom_time)
                times["copy"].append(copy_time)

    def medians(name):
        return (statistics.median(t[0] for t in times[name]),
                statistics.median(t[1] for t in times[name]))

    copy_wall, copy_cpu = medians("copy")
    print(f"{folder}, {runs} runs, load {' '.join(open('/proc/loadavg').read().split()[:3])}")
    print("| build | wall (s) | CPU (s) | wall ÷ copy | CPU ÷ copy |")
    print("|---|---:|---:|---:|---:|")
    for name in [name for name, _ in builds] + ["copy"]:
        wall, cpu = medians(name)
        print(f"| {name} | {wall:.4f} | {cpu:.4f} | {wall / copy_wall:.2f} | {cpu / copy_cpu:.2f} |")


if __name__ == "__main__":
    main()
