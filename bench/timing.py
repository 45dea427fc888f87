"""The one timing loop of the benchmarks (measure.py, compare_builds.py).

Commands run in one folder in turn, round after round, so that a change in the machine's load
touches them all alike: one warm-up round, then the timed rounds. Each run is a whole process,
spawn to exit, with its output removed first (so that none pays for truncating another's
file) and its standard error sent to /dev/null. What comes back are the medians, and each
round's times for what is set against them round by round (the work floor, floor.py).
"""

import os
import statistics
import sys
import time
from typing import NamedTuple

# The floor of every job: the same file copied through a program's own buffer.
COPY_ARGV = ["/usr/bin/dd", "if=temp.txt", "of=out.txt", "bs=128k"]
COPY_OUTPUT = "out.txt"


class Command(NamedTuple):
    name: str
    argv: list
    output: str  # the file it writes in the folder


class Medians(NamedTuple):
    wall: float  # seconds, spawn to exit
    cpu: float  # seconds, user + system


def remove(output):
    try:
        os.unlink(output)
    except FileNotFoundError:
        pass


def run_once(command):
    """Runs the command in the current folder; returns (wall seconds, CPU seconds)."""
    remove(command.output)
    actions = [(os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(command.argv[0], command.argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e9
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command.argv)} failed in {os.getcwd()} (status {status})")
    return wall, usage.ru_utime + usage.ru_stime


class Round(NamedTuple):
    times: dict  # name: (wall seconds, CPU seconds)
    alongside: object  # what the round's `alongside()` returned, or None


def take_turns(folder, commands, runs, alongside=None):
    """Runs `commands` in `folder` in turn, a warm-up round and then `runs` timed rounds, and
    removes their outputs at the end; returns ({name: Medians}, [Round of each timed round]).
    `alongside`, when given, is called at the end of every round, so that what it measures
    sees the same state of the machine as the commands."""
    previous = os.getcwd()
    os.chdir(folder)
    try:
        rounds = []
        for round_number in range(runs + 1):
            times = {command.name: run_once(command) for command in commands}
            measured = alongside() if alongside else None
            if round_number > 0:
                rounds.append(Round(times, measured))
        for command in commands:
            remove(command.output)
    finally:
        os.chdir(previous)
    medians = {command.name: Medians(statistics.median(r.times[command.name][0] for r in rounds),
                                     statistics.median(r.times[command.name][1] for r in rounds))
               for command in commands}
    return medians, rounds


def load():
    """The load averages over 1, 5 and 15 minutes, as /proc/loadavg has them."""
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])
