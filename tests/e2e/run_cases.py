#!/usr/bin/env python3
"""Runs end-to-end cases against the built program and compares what it writes, byte for byte.

A case is a folder:
  args       the arguments, one per line (bytes as they are; a missing file means none)
  in/        files (and folders) copied into an empty working folder before the run
  drawings   drawings that many cases share, copied in too: "NAME PATH" a line, NAME the file
             in the working folder, PATH the drawing's one copy from the repository's root
             (tests/e2e/drawings/, examples/)
  expected/  files that must be in the folder afterwards, byte for byte (in folders: the
             folder must be there, holding them)
  absent     names, one per line, that must not exist afterwards
  status     the exit status of the native program (default 0)
  stderr     the native program's standard error, byte for byte (LANG=C.UTF-8)

With --wine, the Windows program runs under Wine instead (in the Wine prefix and on the display
that the environment names). It reports in error boxes, not on standard error: each line
"kavom: TEXT" of `stderr` is a box whose text must be TEXT in Shift-JIS; the probe helper checks
each box and presses its OK. Wine's trace of MessageBoxA must show exactly that many boxes, each
made with MB_SETFOREGROUND (the CAD program waits behind it). Under Windows every run ends with
exit code 0.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = f.read()
    return [line.rstrip(b"\r") for line in data.split(b"\n")][: data.count(b"\n")]


def first_difference(expected, actual):
    e_lines, a_lines = expected.split(b"\n"), actual.split(b"\n")
    for n, (e, a) in enumerate(zip(e_lines, a_lines), 1):
        if e != a:
            return "line %d: expected %r, got %r" % (n, e, a)
    return "expected %d lines, got %d" % (len(e_lines), len(a_lines))


def expected_boxes(case):
    """The texts of the error boxes that the Windows program shows, as Shift-JIS bytes."""
    boxes = []
    for line in read_lines(os.path.join(case, "stderr")):
        if line.startswith(b"kavom: "):
            boxes.append(line[len(b"kavom: "):].decode("utf-8").encode("cp932"))
    return boxes


MB_ICONERROR = 0x10
MB_SETFOREGROUND = 0x10000
# Wine's relay trace of a call: "Call user32.MessageBoxA(OWNER,TEXT,CAPTION,FLAGS) ret=...". The
# test prefix traces MessageBoxA (tests/windows/wine_prefix_template.sh).
MESSAGE_BOX_CALL = re.compile(rb"Call user32\.MessageBoxA\((.*)\) ret=")
# A line of the trace itself: a thread's number, then what it did.
WINE_TRACE_LINE = re.compile(rb"^[0-9a-f]{4,}:")


def check_box_flags(trace, boxes, failures):
    calls = MESSAGE_BOX_CALL.findall(trace)
    if len(calls) != boxes:
        failures.append("%d message boxes made, expected %d" % (len(calls), boxes))
    for call in calls:
        flags = int(call.rsplit(b",", 1)[1], 16)
        if flags & (MB_ICONERROR | MB_SETFOREGROUND) != MB_ICONERROR | MB_SETFOREGROUND:
            failures.append("a box made with the flags %#x, without MB_ICONERROR and "
                            "MB_SETFOREGROUND" % flags)


def run_under_wine(wine, probe, kavom, args, work, boxes, failures):
    """Runs the Windows program in work; boxes: the texts of the error boxes it must show."""
    # No pipes: Wine's own service processes, started by the first run, would hold them open.
    # Wine's trace goes to a file instead.
    before = len(failures)
    with tempfile.TemporaryFile() as trace:
        env = dict(os.environ, WINEDEBUG="-all,+relay")
        process = subprocess.Popen([wine, kavom] + args, cwd=work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=trace)
        for text in boxes:
            with tempfile.TemporaryFile() as report:
                check = subprocess.run([wine, probe, "box", text.hex(), "60"], cwd=work,
                                       stdin=subprocess.DEVNULL, stdout=report, stderr=report)
                report.seek(0)
                if check.returncode != 0:
                    failures.append("error box: " + report.read().decode("latin-1").strip())
        try:
            process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            failures.append("the program did not end by itself (a box nobody expected?)")
        else:
            if process.returncode != 0:
                failures.append("exit code %d, expected 0" % process.returncode)
        trace.seek(0)
        traced = trace.read()
    check_box_flags(traced, len(boxes), failures)
    if len(failures) > before:
        # What Wine itself said (its loader's and server's messages carry no thread number).
        said = [line for line in traced.splitlines() if not WINE_TRACE_LINE.match(line)]
        failures.extend("wine: " + line.decode("latin-1") for line in said[-10:])


def run_case(kavom, case, wine=None, probe=None):
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-e2e-") as work:
        source = os.path.join(case, "in")
        if os.path.isdir(source):
            shutil.copytree(source, work, dirs_exist_ok=True)
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        for line in read_lines(os.path.join(case, "drawings")):
            name, path = line.split(b" ", 1)
            shutil.copyfile(os.path.join(root, os.fsdecode(path)),
                            os.path.join(work, os.fsdecode(name)))
        args = read_lines(os.path.join(case, "args"))
        if wine:
            run_under_wine(wine, probe, kavom, args, work, expected_boxes(case), failures)
        else:
            run_native(kavom, args, work, case, failures)
        compare_outputs(work, case, failures)
    return failures


def run_native(kavom, args, work, case, failures):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    result = subprocess.run([os.fsencode(kavom)] + args, cwd=work, env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    status_file = os.path.join(case, "status")
    want_status = int(open(status_file).read()) if os.path.exists(status_file) else 0
    if result.returncode != want_status:
        failures.append("exit status %d, expected %d" % (result.returncode, want_status))
    stderr_file = os.path.join(case, "stderr")
    if os.path.exists(stderr_file):
        want = open(stderr_file, "rb").read()
        if result.stderr != want:
            failures.append("stderr %r, expected %r" % (result.stderr, want))


def compare_outputs(work, case, failures):
    expected_dir = os.path.join(case, "expected")
    expected_files = []
    for folder, _, files in os.walk(expected_dir):
        expected_files += [os.path.relpath(os.path.join(folder, f), expected_dir) for f in files]
    if expected_files:
        for name in sorted(expected_files):
            want = open(os.path.join(expected_dir, name), "rb").read()
            path = os.path.join(work, name)
            if not os.path.exists(path):
                failures.append("%s was not written" % name)
                continue
            got = open(path, "rb").read()
            if got != want:
                failures.append("%s differs: %s" % (name, first_difference(want, got)))
    for name in read_lines(os.path.join(case, "absent")):
        if os.path.lexists(os.path.join(work, os.fsdecode(name))):
            failures.append("%s exists but must not" % os.fsdecode(name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kavom", required=True, help="the program to run")
    parser.add_argument("--wine", help="the Wine loader that runs the Windows program")
    parser.add_argument("--probe", help="the Windows test helper that checks the error boxes")
    parser.add_argument("cases", nargs="+", help="case folders")
    options = parser.parse_args()
    if options.wine and not options.probe:
        parser.error("--wine needs --probe")
    # The runs start in their own working folders.
    options.kavom = os.path.abspath(options.kavom)
    if options.probe:
        options.probe = os.path.abspath(options.probe)
    failed = 0
    for case in options.cases:
        failures = run_case(options.kavom, case, options.wine, options.probe)
        name = os.path.basename(os.path.normpath(case))
        if failures:
            failed += 1
            print("FAIL %s" % name)
            for failure in failures:
                print("  " + failure)
        else:
            print("ok   %s" % name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
