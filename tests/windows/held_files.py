#!/usr/bin/env python3
"""A file that another program holds for a moment, as virus scanners, indexers and sync
clients hold a freshly written file, must not fail the run: the Windows program waits a
little (about three seconds at most) and goes on. Held for longer, it reports the file and
leaves the drawing as the CAD program wrote it. A "jwc_temp.txt" that cannot be replaced for
a reason of its own (here a folder of that name) is reported at once, without the wait.

Runs kavom.exe under Wine (the prefix and display the environment names, one wine server
already running), beside kavo_holder.exe, which holds the file; the probe reads and presses
the one error box where one is due. The native program's output is the reference. Whether
the program waited shows in Wine's relay trace, as calls of Sleep.

  held_files.py --wine WINE --kavom KAVOM.EXE --holder HOLDER.EXE --probe PROBE.EXE
                --native KAVOM --drawing TEMP.TXT
Prints "ok   NAME" or "FAIL NAME" with the reasons, a line a check; exits 1 on a failure.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

NOT_FOUND = "ファイルがありません"
# Wine's relay trace of the one function that tells a wait: "Call KERNEL32.Sleep(...)".
SLEEP_CALL = re.compile(rb"Call \w+\.Sleep\(")
# A run with a new length: it makes saki.bat, then reads temp.txt, then writes the result as
# jwc_temp.txt.new and moves it over jwc_temp.txt.
ARGS = ["/M4", "/L100", "/L80"]
MOTO = b"@echo off\r\nREM #c old prompt\r\nkavom.exe /M4 /L100 %1\r\n"

# Name, the file held, how it is held, for how long (ms) after the file that the program
# makes just before it needs the held one has appeared, that file, and the file named in the
# report (None: the run must succeed). The wait's bound is about three seconds.
HELD = [
    ("jwc_temp.txt held without delete sharing for 1 s", "jwc_temp.txt", "no-delete", 1000,
     "jwc_temp.txt.new", None),
    ("temp.txt held with no sharing for 1.5 s", "temp.txt", "none", 1500, "saki.bat", None),
    ("jwc_temp.txt held past the wait", "jwc_temp.txt", "no-delete", 6000, "jwc_temp.txt.new",
     "jwc_temp.txt"),
    ("temp.txt held past the wait", "temp.txt", "none", 6000, "saki.bat", "temp.txt"),
]


def lay_out(work, selection, kavom):
    """A folder as the batch file leaves it: the CAD program wrote jwc_temp.txt, the batch
    file copied it to temp.txt; moto.bat beside them."""
    for file_name in ("temp.txt", "jwc_temp.txt"):
        with open(os.path.join(work, file_name), "wb") as f:
            f.write(selection)
    with open(os.path.join(work, "moto.bat"), "wb") as f:
        f.write(MOTO)
    if kavom:
        shutil.copy(kavom, work)


def native_result(native, selection):
    with tempfile.TemporaryDirectory(prefix="kavo-native-") as work:
        lay_out(work, selection, None)
        subprocess.run([native] + ARGS, cwd=work, check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        with open(os.path.join(work, "jwc_temp.txt"), "rb") as f:
            return f.read()


def run(options, work, command, box_subject):
    """Runs `command` in `work` under Wine; presses the box about `box_subject`, if any.
    Returns the failures, and the number of Sleep calls the trace shows."""
    failures = []
    with tempfile.TemporaryFile() as trace:
        env = dict(os.environ, WINEDEBUG="-all,+relay")
        process = subprocess.Popen([options.wine] + command, cwd=work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=trace)
        if box_subject:
            text = (box_subject + ": " + NOT_FOUND).encode("cp932")
            with tempfile.TemporaryFile() as report:
                check = subprocess.run([options.wine, options.probe, "box", text.hex(), "90"],
                                       cwd=work, stdin=subprocess.DEVNULL, stdout=report,
                                       stderr=report)
                report.seek(0)
                if check.returncode != 0:
                    failures.append("error box: " + report.read().decode("latin-1").strip())
        try:
            code = process.wait(timeout=180)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return failures + ["the run did not end by itself (a box nobody expected?)"], 0
        if code != 0:
            failures.append("exit code %d, expected 0" % code)
        trace.seek(0)
        log = trace.read()
        boxes = log.count(b"Call user32.MessageBoxA(")
        if boxes != (1 if box_subject else 0):
            failures.append("%d error boxes, expected %d" % (boxes, 1 if box_subject else 0))
        return failures, len(SLEEP_CALL.findall(log))


def check_folder(work, want_jwc, failures):
    with open(os.path.join(work, "jwc_temp.txt"), "rb") as f:
        if f.read() != want_jwc:
            failures.append("jwc_temp.txt is not what it should be")
    if os.path.exists(os.path.join(work, "jwc_temp.txt.new")):
        failures.append("jwc_temp.txt.new was left behind")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("wine", "kavom", "holder", "probe", "native", "drawing"):
        parser.add_argument("--" + name, required=True)
    options = parser.parse_args()
    for name in ("kavom", "holder", "probe", "native", "drawing"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    with open(options.drawing, "rb") as f:
        selection = f.read()
    moved = native_result(options.native, selection)

    results = []
    for name, held, sharing, milliseconds, signal, subject in HELD:
        with tempfile.TemporaryDirectory(prefix="kavo-held-") as work:
            lay_out(work, selection, options.kavom)
            command = [options.holder, held, sharing, str(milliseconds), signal, "kavom.exe"]
            command += ARGS
            failures, sleeps = run(options, work, command, subject)
            # Else the file was let go before the program reached it: the check shows nothing.
            if not sleeps:
                failures.append("the run never waited: the file was not held when it was needed")
            check_folder(work, selection if subject else moved, failures)
        results.append((name, failures))

    # An access denied that the file itself explains is reported at once. Wine lets anybody
    # replace or write a read-only file, so a folder of the name stands in for it here.
    with tempfile.TemporaryDirectory(prefix="kavo-folder-") as work:
        lay_out(work, selection, options.kavom)
        os.remove(os.path.join(work, "jwc_temp.txt"))
        os.mkdir(os.path.join(work, "jwc_temp.txt"))
        failures, sleeps = run(options, work, ["kavom.exe"] + ARGS, "jwc_temp.txt")
        if sleeps:
            failures.append("the run waited (%d Sleep calls) for a folder" % sleeps)
        if not os.path.isdir(os.path.join(work, "jwc_temp.txt")):
            failures.append("the folder jwc_temp.txt is gone")
        if os.path.exists(os.path.join(work, "jwc_temp.txt.new")):
            failures.append("jwc_temp.txt.new was left behind")
        results.append(("a folder named jwc_temp.txt is reported without a wait", failures))

    for name, failures in results:
        print(("FAIL " if failures else "ok   ") + name)
        for failure in failures:
            print("  " + failure)
    return 1 if any(failures for _, failures in results) else 0


if __name__ == "__main__":
    sys.exit(main())
