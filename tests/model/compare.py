#!/usr/bin/env python3
"""Runs kavom on generated cases and compares it byte for byte with the model.

    compare.py KAVOM [--seed S] [--cases N]     N cases per kind of run
    compare.py KAVOM --long [--cases N]         a random seed, 2000 per kind by default
    compare.py KAVOM --case ID [--keep DIR]     one case again, its folder kept
    --keep-going                                report every difference, not the first only

Each case runs in a fresh temporary folder. Every file of the folder after the
run, the exit status and the names that the error reports start with must be
as the model says. On the first difference it prints the case id, the
arguments and the first differing line of each side, and exits 1.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import kavo_model  # noqa: E402
import model_check  # noqa: E402

KINDS = [(mode, entry) for mode in generate.MODES for entry in ("none", "safe", "refused")]


def make_case(case_id):
    seed, mode, entry, _ = case_id.split(":")
    return generate.case(random.Random(case_id), mode, entry)


def lay_out(folder, files):
    for name, data in files.items():
        path = os.path.join(folder, name)
        if data is None:
            os.mkdir(path)
        else:
            with open(path, "wb") as f:
                f.write(data)


def folder_state(folder):
    state = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            state[name] = None
        else:
            with open(path, "rb") as f:
                state[name] = f.read()
    return state


def first_difference(expected, actual):
    """The first differing line of each side, with its line number."""
    a, b = expected.split(b"\n"), actual.split(b"\n")
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else b"<no line>"
        y = b[i] if i < len(b) else b"<no line>"
        if x != y:
            return "line %d\n    model:   %r\n    program: %r" % (i + 1, x, y)
    return "same lines"


def run_case(kavom, case_id, keep=None):
    """None when program and model agree, else a report of the difference."""
    args, files = make_case(case_id)
    folder = keep or tempfile.mkdtemp(prefix="kavo-model-")
    try:
        os.makedirs(folder, exist_ok=True)
        lay_out(folder, files)
        proc = subprocess.run([kavom] + args, cwd=folder, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        actual = folder_state(folder)
    finally:
        if keep is None:
            shutil.rmtree(folder, ignore_errors=True)
    expected, reports, status = kavo_model.run(args, files)

    head = "case %s\n  args %r\n" % (case_id, args)
    for name in sorted(set(expected) | set(actual)):
        if name not in actual:
            return head + "  %s: the model has it, the program did not leave it" % name
        if name not in expected:
            return head + "  %s: the program left it, the model has none" % name
        if expected[name] != actual[name]:
            if expected[name] is None or actual[name] is None:
                return head + "  %s: a directory on one side only" % name
            return head + "  %s differs at %s" % (name, first_difference(expected[name], actual[name]))
    if status is not None and proc.returncode != status:
        return head + "  exit status: model %d, program %d\n  stderr %r" % (status, proc.returncode, proc.stderr)
    # Only the reports may stand on stderr: anything else (a sanitizer's finding) is a fault too.
    lines = [line for line in proc.stderr.split(b"\n") if line]
    if len(lines) != len(reports) or not all(
            line.startswith(b"kavom: " + name + b": ") for line, name in zip(lines, reports)):
        return head + "  error reports: model %r\n  program stderr %r" % (reports, proc.stderr)
    if proc.returncode not in (0, 1):
        return head + "  exit status %d\n  stderr %r" % (proc.returncode, proc.stderr)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kavom")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cases", type=int, help="cases per kind of run (default 20, or 2000 with --long)")
    parser.add_argument("--long", action="store_true", help="a random seed and many cases")
    parser.add_argument("--case", help="run one case, by the id that a report gave")
    parser.add_argument("--keep", help="with --case: the folder to run it in, kept afterwards")
    parser.add_argument("--keep-going", action="store_true", help="report every difference, not the first only")
    opts = parser.parse_args()
    kavom = os.path.abspath(opts.kavom)
    model_check.check()  # the reference first: it must reproduce the worked cases

    if opts.case:
        report = run_case(kavom, opts.case, opts.keep and os.path.abspath(opts.keep))
        print(report or "case %s: program and model agree" % opts.case)
        return 1 if report else 0

    seed = random.SystemRandom().randrange(10**9) if opts.long else opts.seed
    count = opts.cases or (2000 if opts.long else 20)
    print("seed %d, %d cases per kind, %d kinds" % (seed, count, len(KINDS)), flush=True)
    passed = failed = 0
    for i in range(count):
        for mode, entry in KINDS:
            report = run_case(kavom, "%d:%s:%s:%d" % (seed, mode, entry, i))
            if report:
                print(report, flush=True)
                failed += 1
                if not opts.keep_going:
                    break
            else:
                passed += 1
        if failed and not opts.keep_going:
            break
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
