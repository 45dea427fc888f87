#!/usr/bin/env python3
"""Runs the built program against failing files and outsized input, each in a fresh folder.

These rows need what a case folder cannot hold: folders, symbolic links to devices, FIFOs,
inputs of megabytes made at run time. Each row checks the report on standard error, the exit
status and the files afterwards. Permission tricks are avoided on purpose (the tests may run
as root, for whom nothing is read-only); folders, /dev/full and /proc/self/mem fail for
anyone.

With --wine, the Windows program runs the rows that Windows meets the same way, as the end-to-end
cases do under Wine (run_cases.py): each report line is an error box that the probe checks and
presses, and every run ends with exit code 0; a report that names the folder names it as
Windows does (Z:\\tmp\\...). Rows that need the fault library, a limit, a closed standard input,
a terminal's encoding or a link taking the result's place, and rows whose arguments are not
plain ASCII are POSIX rows only.
"""
import argparse
import os
import resource
import run_cases
import shutil
import subprocess
import sys
import tempfile

MISSING = "ファイルがありません".encode()
BAD_CHARACTERS = "使用できない文字が含まれています".encode()
BAD_LENGTH = "長さの指定が正しくありません。/L は付けずに、0 以上の長さを半角数字で入力してください (例: 80)".encode()
DIR = object()     # the name must be a folder afterwards
ABSENT = object()  # the name must not exist afterwards


def crlf(*lines):
    return b"".join(line + b"\r\n" for line in lines)


# A small drawing and what /M3 makes of it: the text moves across its line (height 2 * 2.5).
DRAWING = crlf(b"hs 2", b"hch 2.5", b"lg0", b"cn1", b"msg", b"10 20 110 20", b"cs 50 25 20 0 a", b"#")
FILTERED = crlf(b"lg0", b"cn1", b"msg", b"10 20 110 20", b"cs 50 10 20 0 a", b"#")
# With the limit 80 the 100 long line is too long: the text stays.
FILTERED_80 = crlf(b"lg0", b"cn1", b"msg", b"10 20 110 20", b"cs 50 25 20 0 a", b"#")
MOTO = crlf(b"@echo off", b"REM #c old prompt", b"kavom.exe /M4 /L100 %1")
BIG = 10 * 1024 * 1024


def report(subject, words=MISSING):
    return b"kavom: " + subject + b": " + words + b"\n"


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def fifo(path):
    # Opening a FIFO for reading blocks until a writer comes: a program that reads it hangs.
    os.mkfifo(path)


# "jwc_temp.txt" as the CAD program hands it over, the selection itself. A run that fails must
# leave it so: the CAD program takes a file that begins "hq" as a filter that did not run, and
# one that begins "hd" as the new contents of the selection.
ORIGINAL = crlf(b"hq", b"msg", b"10 20 110 20", b"cs 50 25 20 0 a", b"#")
NEW = "jwc_temp.txt.new"  # where the result is written until it is whole


def with_original(work, *then):
    write(work + "/jwc_temp.txt", ORIGINAL)
    return then[-1] if then else None


def in_block(*records):
    return crlf(b"hs 2", b"hch 2.5", b"lg0", b"cn1", b"msg", b"10 20 110 20", *records, b"#")


def placed(*records):
    return crlf(b"lg0", b"cn1", b"msg", b"10 20 110 20", *records, b"#")


# Fault injection: tests/e2e/faults.c, built beside the program (--faults) and preloaded. What
# each fault does, and the variables that steer it, are said at the top of that file.
_faults_library = None


def with_faults(**settings):
    """Environment with the fault library preloaded and `settings` steering it."""
    # The sanitizer run-time wants to be first; the preload only wraps read(), write() and
    # the iconv calls.
    return dict(settings, LD_PRELOAD=_faults_library,
                ASAN_OPTIONS="verify_asan_link_order=0:" + os.environ.get("ASAN_OPTIONS", ""))


_latin1_locales = None


def latin1_terminal():
    """Environment of a terminal whose encoding (ISO-8859-1) has no Japanese: a locale built
    once with localedef into a private folder. None where the locale sources are missing."""
    global _latin1_locales
    if _latin1_locales is None:
        if not os.path.exists("/usr/share/i18n/charmaps/ISO-8859-1.gz"):
            return None
        _latin1_locales = tempfile.mkdtemp(prefix="kavo-locales-")
        subprocess.run(["localedef", "-i", "C", "-f", "ISO-8859-1",
                        os.path.join(_latin1_locales, "C.ISO-8859-1")], check=True,
                       stdout=subprocess.DEVNULL)
    return {"LOCPATH": _latin1_locales, "LANG": "C.ISO-8859-1", "LC_ALL": "C.ISO-8859-1"}


def failing_read(work, name):
    """Environment that fails the second read of work/name."""
    return with_faults(KAVO_FAIL_READ=os.path.join(work, name),
                       KAVO_FAIL_READ_LOG=os.path.join(work, "read.log"))


def failing_write(work, name, at):
    """Environment in which writes to work/name fail from the at-th on, as on a full device."""
    return with_faults(KAVO_FAIL_WRITE=os.path.join(work, name), KAVO_FAIL_WRITE_AT=str(at))


def lines_read(work, name):
    """The whole lines of work/name that came through before the read failed, with CR LF."""
    with open(os.path.join(work, "read.log")) as f:
        passed = int(f.read())
    with open(os.path.join(work, name), "rb") as f:
        data = f.read()[:passed]
    return crlf(*data.split(b"\n")[:-1])


def rows():
    """(name, setup(work), args, status, stderr (with {cwd} for the folder's path), files)"""
    yield ("temp.txt is a folder: jwc_temp.txt is left as it was",
           lambda w: with_original(w, os.mkdir(w + "/temp.txt")),
           [b"/M3", b"/L100"], 1, report(b"temp.txt"),
           {"jwc_temp.txt": ORIGINAL, "temp.txt": DIR, NEW: ABSENT})
    yield ("a read of temp.txt fails (/proc/self/mem): jwc_temp.txt is left as it was",
           lambda w: with_original(w, os.symlink("/proc/self/mem", w + "/temp.txt")),
           [b"/M3", b"/L100"], 1, report(b"{cwd}/temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Lines of two lengths, LF only: the input's blocks and the output's blocks never line up.
    many = b"".join(b"line %d\n" % n if n % 3 else b"a longer line %d\n" % n for n in range(200000))
    yield ("a read of temp.txt fails after the first block: jwc_temp.txt is left as it was",
           lambda w: with_original(w, write(w + "/temp.txt", many), failing_read(w, "temp.txt")),
           [b"/M3", b"/L100"], 1, report(b"{cwd}/temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    yield ("a read of moto.bat fails after the first block: saki.bat keeps every line before it",
           lambda w: (write(w + "/moto.bat", many), failing_read(w, "moto.bat"))[1],
           [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/moto.bat") + report(b"temp.txt"),
           {"saki.bat": lambda w: lines_read(w, "moto.bat")})
    # Started with standard input closed, the new file gets descriptor 0, which is a file too.
    yield ("temp.txt is a folder, standard input closed: the new file is still removed",
           lambda w: with_original(w, os.mkdir(w + "/temp.txt"), {"stdin closed": True}),
           [b"/M3", b"/L100"], 1, report(b"temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    yield ("jwc_temp.txt is a folder: the result cannot take its place",
           lambda w: (os.mkdir(w + "/jwc_temp.txt"), write(w + "/temp.txt", DRAWING)),
           [b"/M3", b"/L100"], 1, report(b"jwc_temp.txt"), {"jwc_temp.txt": DIR, NEW: ABSENT})
    # "temp.txt" is a FIFO here: were it opened, the run would hang and time out.
    yield ("the new file cannot be made (a folder in the way): temp.txt is not read",
           lambda w: with_original(w, os.mkdir(w + "/" + NEW), fifo(w + "/temp.txt")),
           [b"/M3", b"/L100"], 1, report(b"jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: DIR})
    yield ("the disk is full at the first write: jwc_temp.txt is left as it was",
           lambda w: with_original(w, write(w + "/temp.txt", DRAWING), failing_write(w, NEW, 1)),
           [b"/M3", b"/L100"], 1, report(b"{cwd}/jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    yield ("the disk fills part-way through a big drawing: jwc_temp.txt is left as it was",
           lambda w: with_original(w, write(w + "/temp.txt", DRAWING * (BIG // len(DRAWING))),
                                   failing_write(w, NEW, 3)),
           [b"/M3", b"/L100"], 1, report(b"{cwd}/jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Each write puts half its bytes: the result and the report must still come out whole.
    yield ("every write short: the result and the report whole",
           lambda w: (os.mkdir(w + "/moto.bat"), write(w + "/temp.txt", DRAWING),
                      with_faults(KAVO_SHORT_WRITES="1"))[-1],
           [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat"),
           {"saki.bat": ABSENT, "jwc_temp.txt": FILTERED_80, NEW: ABSENT})
    yield ("moto.bat is a folder: no saki.bat, the filter runs with the new limit",
           lambda w: (os.mkdir(w + "/moto.bat"), write(w + "/temp.txt", DRAWING)),
           [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat"),
           {"saki.bat": ABSENT, "jwc_temp.txt": FILTERED_80})
    yield ("saki.bat is a folder",
           lambda w: (os.mkdir(w + "/saki.bat"), write(w + "/moto.bat", MOTO), write(w + "/temp.txt", DRAWING)),
           [b"/M4", b"/L100", b"/L80"], 1, report(b"saki.bat"),
           {"saki.bat": DIR, "moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # One file under two names: creating "saki.bat" must not empty the "moto.bat" being read.
    for kind, link in [("hard", os.link), ("symbolic", os.symlink)]:
        yield ("saki.bat a %s link to moto.bat: moto.bat keeps its lines" % kind,
               lambda w, link=link: (write(w + "/moto.bat", MOTO), link(w + "/moto.bat", w + "/saki.bat"),
                                     write(w + "/temp.txt", DRAWING)),
               [b"/M4", b"/L100", b"/L80"], 1, report(b"saki.bat"),
               {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # The result is a new file that takes the name's place: the input under the other name
    # is read whole and keeps its bytes. Windows does not let a file that is open take a new
    # name's place (and the CAD program links nothing): POSIX rows only.
    for kind, link in [("hard", os.link), ("symbolic", os.symlink)]:
        yield ("jwc_temp.txt a %s link to temp.txt: temp.txt is read whole and kept" % kind,
               lambda w, link=link: (write(w + "/temp.txt", DRAWING),
                                     link(w + "/temp.txt", w + "/jwc_temp.txt"), {"posix only": True})[-1],
               [b"/M3", b"/L100"], 0, b"", {"jwc_temp.txt": FILTERED, "temp.txt": DRAWING})
    yield ("saki.bat on a full disk (/dev/full)",
           lambda w: (os.symlink("/dev/full", w + "/saki.bat"), write(w + "/moto.bat", MOTO),
                      write(w + "/temp.txt", DRAWING)),
           [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/saki.bat"),
           {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # A folder of 250 bytes as Windows names it ("Z:\\tmp\\..."): saki.bat's full path, which the
    # failure names, is 259 bytes, the most that the system's ANSI calls open (MAX_PATH - 1).
    def deep_folder(work):
        folder = work + "/" + "f" * (250 - len("Z:" + work) - 1)
        os.mkdir(folder)
        os.symlink("/dev/full", folder + "/saki.bat")
        write(folder + "/moto.bat", MOTO)
        write(folder + "/temp.txt", DRAWING)
        return {"cwd": folder}
    yield ("saki.bat on a full disk, its full path 259 bytes long",
           deep_folder, [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/saki.bat"),
           {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    yield ("moto.bat and temp.txt both missing: two reports, in the order of the jobs",
           lambda w: None,
           [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat") + report(b"temp.txt"),
           {"saki.bat": ABSENT, "jwc_temp.txt": ABSENT, NEW: ABSENT})
    # The words cannot be converted to the terminal's encoding: they go out as they are.
    yield ("a terminal without Japanese: the words in Shift-JIS",
           lambda w: latin1_terminal() or {"skip": True},
           [b"/M3", b"/L100"], 1, report(b"temp.txt", "ファイルがありません".encode("cp932")),
           {"jwc_temp.txt": ABSENT})
    # The C locale names no encoding that has Japanese; terminals speak UTF-8 today.
    yield ("the C locale: the words in UTF-8",
           lambda w: {"LANG": "C", "LC_ALL": "C"},
           [b"/M3", b"/L100"], 1, report(b"temp.txt"), {"jwc_temp.txt": ABSENT})
    yield ("no converter from Shift-JIS (iconv_open fails): the words as they are",
           lambda w: with_faults(KAVO_FAIL_ICONV_OPEN="1"),
           [b"/M3", b"/L100"], 1, report(b"temp.txt", "ファイルがありません".encode("cp932")),
           {"jwc_temp.txt": ABSENT})
    # Nowhere to report to: the run still ends, as it would have, and changes nothing. A refused
    # entry is reported before any file is opened, so no file can take descriptor 2.
    for kind in ["closed", "full"]:
        yield ("standard error %s: a refused entry still ends the run" % kind,
               lambda w, kind=kind: with_original(w, write(w + "/moto.bat", MOTO),
                                                  write(w + "/temp.txt", DRAWING), {"stderr": kind}),
               [b"/M4", b"/L100", b"/L80 x"], 1, b"",
               {"saki.bat": ABSENT, "jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Each kind of refused byte: blank, quote, cmd's operators and variables, non-ASCII; then
    # allowed bytes without a length of 0 or more. A refused entry changes nothing: the drawing
    # is not filtered, jwc_temp.txt stays as the CAD program wrote it.
    refused = [(entry, BAD_CHARACTERS) for entry in [b"/L80 x", b'/L80"', b"/L80|x", b"/L80>x",
                                                      b"/L%PATH%", b"/L80^", b"/L8\x82\x4f", b"/L80\t"]]
    refused += [(entry, BAD_LENGTH) for entry in [b"/L/L80", b"/L-5"]]
    for entry, words in refused:
        yield ("refused entry %r" % entry,
               lambda w: with_original(w, write(w + "/moto.bat", MOTO), write(w + "/temp.txt", DRAWING)),
               [b"/M4", b"/L100", entry], 1, report(entry, words),
               {"saki.bat": ABSENT, "moto.bat": MOTO, "jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Outsized input: it all passes, memory permitting (streamed one line at a time).
    long_line = b"x" * BIG
    yield ("a line of 10 MB, outside a block and as the text of a moved record",
           lambda w: write(w + "/temp.txt", in_block(b"cs 50 25 20 0 " + long_line) + crlf(long_line)),
           [b"/M3", b"/L100"], 0, b"",
           {"jwc_temp.txt": placed(b"cs 50 10 20 0 " + long_line) + crlf(long_line)})
    fields = b" ".join(b"%d" % n for n in range(100000))
    yield ("a line of 100,000 fields: the moved record keeps them all; hs takes the first 16",
           lambda w: write(w + "/temp.txt", crlf(b"hs 2 " + fields, b"hch 2.5", b"lg0", b"cn1", b"msg",
                                                 b"10 20 110 20", b"cs 50 25 20 0 " + fields, b"#")),
           [b"/M3", b"/L100"], 0, b"",
           {"jwc_temp.txt": placed(b"cs 50 10 20 0 " + fields)})
    # A line longer than the memory the run may have (its address space is limited to 48 MB):
    # the run ends with a report, not an abort, and jwc_temp.txt is left as it was.
    yield ("a line longer than memory",
           lambda w: with_original(w, write(w + "/temp.txt", crlf(b"hq", b"abc") + b"x" * (64 * 1024 * 1024)),
                                   {"address space": 48 * 1024 * 1024}),
           [b"/M3", b"/L100"], 1, "kavom: メモリが不足しています\n".encode(),
           {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    huge = b"1" + b"0" * 9999        # 10^9999: infinite as a real
    tiny = b"0." + b"0" * 9998 + b"1"  # 10^-9999: zero
    yield ("numbers of 10,000 digits",
           lambda w: write(w + "/temp.txt", crlf(
               b"hs 2 " + huge, b"hch 2.5", b"lg0", b"cn1", b"msg", b"10 20 110 20",
               b"cs 50 25 20 " + tiny + b" a", b"cs 50 25 " + huge + b" 0 b", huge + b" 0 0 0",
               b"cs 50 25 20 0 c", b"#")),
           [b"/M3", b"/L100"], 0, b"",
           {"jwc_temp.txt": crlf(b"lg0", b"cn1", b"msg", b"10 20 110 20", b"cs 50 10 20 0 a",
                                 b"cs 50 25 " + huge + b" 0 b", huge + b" 0 0 0", b"cs 50 25 20 0 c", b"#")})


def sanitized(kavom):
    with open(kavom, "rb") as f:
        return b"__asan_init" in f.read()


def emulated(kavom):
    """A 32-bit ELF program here runs through qemu-i386 (linux32), whose own memory would count
    against an address-space limit."""
    with open(kavom, "rb") as f:
        return f.read(5) == b"\x7fELF\x01" and sys.maxsize > 2**32


def run_row(kavom, setup, args, status, stderr, files):
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-failure-") as work:
        work = os.path.realpath(work)
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        extra = setup(work)
        limit = None
        stdin_closed = False
        stderr_to = None  # "closed", or "full" for /dev/full
        if isinstance(extra, dict):
            if extra.pop("skip", False):
                return None  # what the row needs is not on this machine
            extra.pop("posix only", None)
            work = extra.pop("cwd", work)
            limit = extra.pop("address space", None)
            stdin_closed = extra.pop("stdin closed", False)
            stderr_to = extra.pop("stderr", None)
            env.update(extra)
        if limit is not None and sanitized(kavom):
            return None  # the sanitizers' shadow memory needs far more address space
        if limit is not None and emulated(kavom):
            return None

        def prepare():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            if stdin_closed:
                os.close(0)
            if stderr_to == "closed":
                os.close(2)
            elif stderr_to == "full":  # every write fails with ENOSPC
                full = os.open("/dev/full", os.O_WRONLY)
                os.dup2(full, 2)
                os.close(full)

        try:
            result = subprocess.run([kavom] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=120, preexec_fn=prepare)
        except subprocess.TimeoutExpired:
            return ["timed out (did it open the FIFO named temp.txt, or loop on a report?)"]
        if result.returncode != status:
            failures.append("exit status %d, expected %d" % (result.returncode, status))
        want = stderr.replace(b"{cwd}", os.fsencode(work))
        if result.stderr != want:
            failures.append("stderr %r, expected %r" % (result.stderr[:300], want[:300]))
        check_files(work, files, failures)
    return failures


def check_files(work, files, failures):
    for file, expected in files.items():
        path = os.path.join(work, file)
        if expected is DIR:
            if not os.path.isdir(path):
                failures.append("%s is no longer a folder" % file)
        elif expected is ABSENT:
            if os.path.lexists(path):
                failures.append("%s exists but must not" % file)
        elif not os.path.isfile(path):
            failures.append("%s was not written" % file)
        else:
            if callable(expected):
                expected = expected(work)
            with open(path, "rb") as f:
                got = f.read()
            if got != expected:
                failures.append("%s differs (%d bytes, expected %d)" % (file, len(got), len(expected)))


def run_row_under_wine(wine, probe, kavom, setup, args, stderr, files):
    """The row under Wine; None where it is a POSIX row only."""
    if not all(arg.isascii() for arg in args):
        return None
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-failure-") as work:
        work = os.path.realpath(work)
        extra = setup(work)
        if isinstance(extra, dict):
            work = extra.pop("cwd", work)
            if extra:
                return None  # faults, limits, a closed standard input, a terminal
        # The folder as Windows names it: the prefix's drive Z: is the root.
        windows_folder = b"Z:" + os.fsencode(work).replace(b"/", b"\\") + b"\\"
        boxes = [line[len(b"kavom: "):].replace(b"{cwd}/", windows_folder)
                 .decode("utf-8").encode("cp932") for line in stderr.splitlines()]
        run_cases.run_under_wine(wine, probe, kavom, args, work, boxes, failures)
        check_files(work, files, failures)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kavom", required=True, help="the program to run")
    parser.add_argument("--faults",
                        help="the fault library built for the same processor (faults.c); "
                             "needed without --wine")
    parser.add_argument("--wine", help="the Wine loader that runs the Windows program")
    parser.add_argument("--probe", help="the Windows test helper that checks the error boxes")
    options = parser.parse_args()
    if options.wine and not options.probe:
        parser.error("--wine needs --probe")
    if not options.wine and not options.faults:
        parser.error("--faults is needed without --wine")
    kavom = os.path.abspath(options.kavom)
    global _faults_library
    if options.faults:
        _faults_library = os.path.abspath(options.faults)
    if options.wine:
        run_cases.trace_message_boxes(options.wine)
    failed = 0
    for name, setup, args, status, stderr, files in rows():
        if options.wine:
            failures = run_row_under_wine(options.wine, os.path.abspath(options.probe), kavom,
                                          setup, args, stderr, files)
        else:
            failures = run_row(kavom, setup, args, status, stderr, files)
        if failures is None:
            print("skip %s (not with this build)" % name)
            continue
        print("%s %s" % ("FAIL" if failures else "ok  ", name))
        for failure in failures:
            print("  " + failure)
        failed += bool(failures)
    if _latin1_locales:
        shutil.rmtree(_latin1_locales)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
