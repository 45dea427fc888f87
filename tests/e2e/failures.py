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
Windows does (Z:\\tmp\\...). Rows that need the fault library, a limit, closed standard
descriptors, a terminal's encoding or a link taking the result's place, and rows whose arguments
are not plain ASCII are POSIX rows only.
"""
import argparse
import os
import resource
import run_cases
import shutil
import subprocess
import sys
import tempfile
from collections.abc import Callable
from dataclasses import dataclass

MISSING = "ファイルがありません".encode()
BAD_CHARACTERS = "使用できない文字が含まれています".encode()
BAD_LENGTH = "長さの指定が正しくありません。/L は付けずに、0 以上の長さを半角数字で入力してください (例: 80)".encode()
DIR = object()     # a folder: made before the run, or the name must be one afterwards
ABSENT = object()  # the name must not exist afterwards
FIFO = object()    # a FIFO: opening it for reading blocks until a writer comes, so a run hangs


@dataclass(frozen=True)
class Link:
    """A link made before the run, to a name in the same folder or to an absolute path."""
    target: str
    hard: bool = False


@dataclass
class Row:
    """One run of the program in a fresh folder, and what it must leave there."""
    name: str
    before: dict   # the folder's files before the run, in order: bytes, DIR, FIFO or a Link
    args: list     # the program's arguments
    status: int    # the exit status (the Windows program always ends with 0)
    stderr: bytes  # the reports, "{cwd}" for the folder's path (under Wine: one box a line)
    after: dict    # bytes, DIR, ABSENT, or a function of the folder giving the bytes
    # folder -> the variables the run gets besides the C.UTF-8 locale; a None from it means
    # that this machine lacks what the row needs, and the row is skipped.
    env: Callable | None = None
    # the fresh folder -> the folder inside it where the run goes (made for it)
    folder: Callable | None = None
    closed: tuple = ()          # the standard descriptors closed when the program starts
    stderr_full: bool = False   # standard error on /dev/full: every write fails with ENOSPC
    address_space: int | None = None  # the run's address space limit, in bytes
    posix_only: bool = False    # Windows meets it otherwise, for a reason no field above shows

    def under_wine(self):
        """Whether the Windows program meets the row the same way: it runs with no variables,
        limits or closed descriptors of ours, and its arguments are plain ASCII."""
        return (not self.posix_only and self.env is None and not self.closed
                and not self.stderr_full and self.address_space is None
                and all(arg.isascii() for arg in self.args))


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


def make_files(folder, files):
    for name, what in files.items():
        path = os.path.join(folder, name)
        if what is DIR:
            os.mkdir(path)
        elif what is FIFO:
            os.mkfifo(path)
        elif isinstance(what, Link):
            target = os.path.join(folder, what.target)
            (os.link if what.hard else os.symlink)(target, path)
        else:
            write(path, what)


# "jwc_temp.txt" as the CAD program hands it over, the selection itself. A run that fails must
# leave it so: the CAD program takes a file that begins "hq" as a filter that did not run, and
# one that begins "hd" as the new contents of the selection.
ORIGINAL = crlf(b"hq", b"msg", b"10 20 110 20", b"cs 50 25 20 0 a", b"#")
NEW = "jwc_temp.txt.new"  # where the result is written until it is whole


def in_block(*records):
    return crlf(b"hs 2", b"hch 2.5", b"lg0", b"cn1", b"msg", b"10 20 110 20", *records, b"#")


def placed(*records):
    return crlf(b"lg0", b"cn1", b"msg", b"10 20 110 20", *records, b"#")


# Fault injection: tests/e2e/faults.c, built beside the program (--faults) and preloaded. What
# each fault does, and the variables that steer it, are said at the top of that file.
_faults_library = None


def with_faults(**settings):
    """Environment with the fault library preloaded and `settings` steering it."""
    # The sanitizer run-time wants to be first; the preload only wraps read(), write(),
    # close() and the iconv calls.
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


def failing_read(name, **settings):
    """Environment that fails the second read of the folder's `name`."""
    return lambda folder: with_faults(KAVO_FAIL_READ=os.path.join(folder, name),
                                      KAVO_FAIL_READ_LOG=os.path.join(folder, "read.log"),
                                      **settings)


def failing_write(name, at):
    """Environment in which writes to the folder's `name` fail from the at-th on, as on a full
    device."""
    return lambda folder: with_faults(KAVO_FAIL_WRITE=os.path.join(folder, name),
                                      KAVO_FAIL_WRITE_AT=str(at))


def failing_close(name):
    """Environment in which closing the folder's `name` fails, as on a network file system
    that writes the file back when it is closed."""
    return lambda folder: with_faults(KAVO_FAIL_CLOSE=os.path.join(folder, name))


def lines_read(name):
    """The whole lines of the folder's `name` that came through before the read failed, with
    CR LF."""
    def expected(folder):
        with open(os.path.join(folder, "read.log")) as f:
            passed = int(f.read())
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()[:passed]
        return crlf(*data.split(b"\n")[:-1])
    return expected


def rows():
    yield Row("temp.txt is a folder: jwc_temp.txt is left as it was",
              {"temp.txt": DIR, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"temp.txt"),
              {"jwc_temp.txt": ORIGINAL, "temp.txt": DIR, NEW: ABSENT})
    yield Row("a read of temp.txt fails (/proc/self/mem): jwc_temp.txt is left as it was",
              {"temp.txt": Link("/proc/self/mem"), "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"{cwd}/temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Lines of two lengths, LF only: the input's blocks and the output's blocks never line up.
    many = b"".join(b"line %d\n" % n if n % 3 else b"a longer line %d\n" % n for n in range(200000))
    yield Row("a read of temp.txt fails after the first block: jwc_temp.txt is left as it was",
              {"temp.txt": many, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"{cwd}/temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT},
              env=failing_read("temp.txt"))
    yield Row("a read of moto.bat fails after the first block: saki.bat keeps every line before it",
              {"moto.bat": many},
              [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/moto.bat") + report(b"temp.txt"),
              {"saki.bat": lines_read("moto.bat")}, env=failing_read("moto.bat"))
    # Started with standard input closed: the new file is still removed (it would get
    # descriptor 0, were /dev/null not put there first).
    yield Row("temp.txt is a folder, standard input closed: the new file is still removed",
              {"temp.txt": DIR, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT},
              closed=(0,))
    yield Row("jwc_temp.txt is a folder: the result cannot take its place",
              {"jwc_temp.txt": DIR, "temp.txt": DRAWING},
              [b"/M3", b"/L100"], 1, report(b"jwc_temp.txt"), {"jwc_temp.txt": DIR, NEW: ABSENT})
    # "temp.txt" is a FIFO here: were it opened, the run would hang and time out.
    yield Row("the new file cannot be made (a folder in the way): temp.txt is not read",
              {NEW: DIR, "temp.txt": FIFO, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: DIR})
    yield Row("the disk is full at the first write: jwc_temp.txt is left as it was",
              {"temp.txt": DRAWING, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"{cwd}/jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT},
              env=failing_write(NEW, 1))
    yield Row("the disk fills part-way through a big drawing: jwc_temp.txt is left as it was",
              {"temp.txt": DRAWING * (BIG // len(DRAWING)), "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"{cwd}/jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT},
              env=failing_write(NEW, 3))
    # Every byte written, but the close fails: the file may not be whole, and it is news.
    yield Row("closing the new file fails: jwc_temp.txt is left as it was",
              {"temp.txt": DRAWING, "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, report(b"{cwd}/jwc_temp.txt"), {"jwc_temp.txt": ORIGINAL, NEW: ABSENT},
              env=failing_close(NEW))
    yield Row("closing saki.bat fails: a report, moto.bat unchanged",
              {"moto.bat": MOTO, "temp.txt": DRAWING}, [b"/M4", b"/L100", b"/L80"], 1,
              report(b"{cwd}/saki.bat"), {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80},
              env=failing_close("saki.bat"))
    # Each write puts half its bytes: the result and the report must still come out whole.
    yield Row("every write short: the result and the report whole",
              {"moto.bat": DIR, "temp.txt": DRAWING},
              [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat"),
              {"saki.bat": ABSENT, "jwc_temp.txt": FILTERED_80, NEW: ABSENT},
              env=lambda folder: with_faults(KAVO_SHORT_WRITES="1"))
    yield Row("moto.bat is a folder: no saki.bat, the filter runs with the new limit",
              {"moto.bat": DIR, "temp.txt": DRAWING},
              [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat"),
              {"saki.bat": ABSENT, "jwc_temp.txt": FILTERED_80})
    yield Row("saki.bat is a folder",
              {"saki.bat": DIR, "moto.bat": MOTO, "temp.txt": DRAWING},
              [b"/M4", b"/L100", b"/L80"], 1, report(b"saki.bat"),
              {"saki.bat": DIR, "moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # One file under two names: creating "saki.bat" must not empty the "moto.bat" being read.
    for kind, hard in [("hard", True), ("symbolic", False)]:
        yield Row("saki.bat a %s link to moto.bat: moto.bat keeps its lines" % kind,
                  {"moto.bat": MOTO, "saki.bat": Link("moto.bat", hard), "temp.txt": DRAWING},
                  [b"/M4", b"/L100", b"/L80"], 1, report(b"saki.bat"),
                  {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # The result is a new file that takes the name's place: the input under the other name
    # is read whole and keeps its bytes. Windows does not let a file that is open take a new
    # name's place (and the CAD program links nothing): POSIX rows only.
    for kind, hard in [("hard", True), ("symbolic", False)]:
        yield Row("jwc_temp.txt a %s link to temp.txt: temp.txt is read whole and kept" % kind,
                  {"temp.txt": DRAWING, "jwc_temp.txt": Link("temp.txt", hard)},
                  [b"/M3", b"/L100"], 0, b"", {"jwc_temp.txt": FILTERED, "temp.txt": DRAWING},
                  posix_only=True)
    saki_on_full_disk = {"saki.bat": Link("/dev/full"), "moto.bat": MOTO, "temp.txt": DRAWING}
    yield Row("saki.bat on a full disk (/dev/full)",
              saki_on_full_disk, [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/saki.bat"),
              {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80})
    # A folder of 250 bytes as Windows names it ("Z:\\tmp\\..."): saki.bat's full path, which the
    # failure names, is 259 bytes, the most that the system's ANSI calls open (MAX_PATH - 1).
    yield Row("saki.bat on a full disk, its full path 259 bytes long",
              saki_on_full_disk, [b"/M4", b"/L100", b"/L80"], 1, report(b"{cwd}/saki.bat"),
              {"moto.bat": MOTO, "jwc_temp.txt": FILTERED_80},
              folder=lambda work: work + "/" + "f" * (250 - len("Z:" + work) - 1))
    yield Row("moto.bat and temp.txt both missing: two reports, in the order of the jobs",
              {}, [b"/M4", b"/L100", b"/L80"], 1, report(b"moto.bat") + report(b"temp.txt"),
              {"saki.bat": ABSENT, "jwc_temp.txt": ABSENT, NEW: ABSENT})
    # The words cannot be converted to the terminal's encoding: they go out as they are.
    yield Row("a terminal without Japanese: the words in Shift-JIS",
              {}, [b"/M3", b"/L100"], 1, report(b"temp.txt", "ファイルがありません".encode("cp932")),
              {"jwc_temp.txt": ABSENT}, env=lambda folder: latin1_terminal())
    # The C locale names no encoding that has Japanese, and it usually means that no locale was
    # set rather than that the terminal lacks Japanese: UTF-8 is what a terminal likeliest shows.
    yield Row("the C locale: the words in UTF-8",
              {}, [b"/M3", b"/L100"], 1, report(b"temp.txt"), {"jwc_temp.txt": ABSENT},
              env=lambda folder: {"LANG": "C", "LC_ALL": "C"})
    yield Row("no converter from Shift-JIS (iconv_open fails): the words as they are",
              {}, [b"/M3", b"/L100"], 1, report(b"temp.txt", "ファイルがありません".encode("cp932")),
              {"jwc_temp.txt": ABSENT}, env=lambda folder: with_faults(KAVO_FAIL_ICONV_OPEN="1"))
    # Started with standard descriptors closed, the files of the run would take them, and what
    # goes to descriptor 2 while they are open would land in one: here a line written there as
    # the read of moto.bat fails, with saki.bat open. It must show in no file, and the run's
    # report and lines must not be lost.
    for which, closed in [("input, output and error", (0, 1, 2)), ("output and error", (1, 2))]:
        yield Row("standard %s closed: what goes to standard error lands in no file" % which,
                  {"moto.bat": many, "temp.txt": DRAWING, "jwc_temp.txt": ORIGINAL},
                  [b"/M4", b"/L100", b"/L80"], 1, b"",
                  {"saki.bat": lines_read("moto.bat"), "jwc_temp.txt": FILTERED_80, NEW: ABSENT},
                  env=failing_read("moto.bat", KAVO_FAIL_READ_NOTE="a note mid-run"),
                  closed=closed)
    # Nowhere to report to: the run still ends, as it would have, and changes nothing. A refused
    # entry is reported before any file is opened, so no file can take descriptor 2.
    for kind, nowhere in [("closed", {"closed": (2,)}), ("full", {"stderr_full": True})]:
        yield Row("standard error %s: a refused entry still ends the run" % kind,
                  {"moto.bat": MOTO, "temp.txt": DRAWING, "jwc_temp.txt": ORIGINAL},
                  [b"/M4", b"/L100", b"/L80 x"], 1, b"",
                  {"saki.bat": ABSENT, "jwc_temp.txt": ORIGINAL, NEW: ABSENT}, **nowhere)
    # Each kind of refused byte: blank, quote, cmd's operators and variables, non-ASCII; then
    # allowed bytes without a length of 0 or more. A refused entry changes nothing: the drawing
    # is not filtered, jwc_temp.txt stays as the CAD program wrote it.
    refused = [(entry, BAD_CHARACTERS) for entry in [b"/L80 x", b'/L80"', b"/L80|x", b"/L80>x",
                                                      b"/L%PATH%", b"/L80^", b"/L8\x82\x4f", b"/L80\t"]]
    refused += [(entry, BAD_LENGTH) for entry in [b"/L/L80", b"/L-5"]]
    for entry, words in refused:
        yield Row("refused entry %r" % entry,
                  {"moto.bat": MOTO, "temp.txt": DRAWING, "jwc_temp.txt": ORIGINAL},
                  [b"/M4", b"/L100", entry], 1, report(entry, words),
                  {"saki.bat": ABSENT, "moto.bat": MOTO, "jwc_temp.txt": ORIGINAL, NEW: ABSENT})
    # Outsized input: it all passes, memory permitting (streamed one line at a time).
    long_line = b"x" * BIG
    yield Row("a line of 10 MB, outside a block and as the text of a moved record",
              {"temp.txt": in_block(b"cs 50 25 20 0 " + long_line) + crlf(long_line)},
              [b"/M3", b"/L100"], 0, b"",
              {"jwc_temp.txt": placed(b"cs 50 10 20 0 " + long_line) + crlf(long_line)})
    fields = b" ".join(b"%d" % n for n in range(100000))
    yield Row("a line of 100,000 fields: the moved record keeps them all; hs takes the first 16",
              {"temp.txt": crlf(b"hs 2 " + fields, b"hch 2.5", b"lg0", b"cn1", b"msg",
                                b"10 20 110 20", b"cs 50 25 20 0 " + fields, b"#")},
              [b"/M3", b"/L100"], 0, b"",
              {"jwc_temp.txt": placed(b"cs 50 10 20 0 " + fields)})
    # A line longer than the memory the run may have (its address space is limited to 48 MiB):
    # the run ends with a report, not an abort, and jwc_temp.txt is left as it was.
    yield Row("a line longer than memory",
              {"temp.txt": crlf(b"hq", b"abc") + b"x" * (64 * 1024 * 1024), "jwc_temp.txt": ORIGINAL},
              [b"/M3", b"/L100"], 1, "kavom: メモリが不足しています\n".encode(),
              {"jwc_temp.txt": ORIGINAL, NEW: ABSENT}, address_space=48 * 1024 * 1024)
    huge = b"1" + b"0" * 9999        # 10^9999: infinite as a real
    tiny = b"0." + b"0" * 9998 + b"1"  # 10^-9999: zero
    yield Row("numbers of 10,000 digits",
              {"temp.txt": crlf(b"hs 2 " + huge, b"hch 2.5", b"lg0", b"cn1", b"msg", b"10 20 110 20",
                                b"cs 50 25 20 " + tiny + b" a", b"cs 50 25 " + huge + b" 0 b",
                                huge + b" 0 0 0", b"cs 50 25 20 0 c", b"#")},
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


def prepared_folder(work, row):
    """The folder where the row runs, inside `work`, with the row's files made."""
    folder = row.folder(work) if row.folder else work
    if folder != work:
        os.mkdir(folder)
    make_files(folder, row.before)
    return folder


def run_row(kavom, row):
    if row.address_space is not None and (sanitized(kavom) or emulated(kavom)):
        return None  # the sanitizers' shadow memory, or the emulator's own, needs far more
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-failure-") as work:
        folder = prepared_folder(os.path.realpath(work), row)
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if row.env:
            variables = row.env(folder)
            if variables is None:
                return None  # what the row needs is not on this machine
            env.update(variables)

        def prepare():
            if row.address_space is not None:
                resource.setrlimit(resource.RLIMIT_AS, (row.address_space, row.address_space))
            for fd in row.closed:
                os.close(fd)
            if row.stderr_full:
                full = os.open("/dev/full", os.O_WRONLY)
                os.dup2(full, 2)
                os.close(full)

        try:
            result = subprocess.run([kavom] + row.args, cwd=folder, env=env,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                                    preexec_fn=prepare)
        except subprocess.TimeoutExpired:
            return ["timed out (did it open the FIFO named temp.txt, or loop on a report?)"]
        if result.returncode != row.status:
            failures.append("exit status %d, expected %d" % (result.returncode, row.status))
        want = row.stderr.replace(b"{cwd}", os.fsencode(folder))
        if result.stderr != want:
            failures.append("stderr %r, expected %r" % (result.stderr[:300], want[:300]))
        check_files(folder, row.after, failures)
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


def run_row_under_wine(wine, probe, kavom, row):
    """The row under Wine; None where it is a POSIX row only."""
    if not row.under_wine():
        return None
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-failure-") as work:
        folder = prepared_folder(os.path.realpath(work), row)
        # The folder as Windows names it: the prefix's drive Z: is the root.
        windows_folder = b"Z:" + os.fsencode(folder).replace(b"/", b"\\") + b"\\"
        boxes = [line[len(b"kavom: "):].replace(b"{cwd}/", windows_folder)
                 .decode("utf-8").encode("cp932") for line in row.stderr.splitlines()]
        run_cases.run_under_wine(wine, probe, kavom, row.args, folder, boxes, failures)
        check_files(folder, row.after, failures)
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
    failed = 0
    for row in rows():
        if options.wine:
            failures = run_row_under_wine(options.wine, os.path.abspath(options.probe), kavom, row)
        else:
            failures = run_row(kavom, row)
        if failures is None:
            print("skip %s (not with this build)" % row.name)
            continue
        print("%s %s" % ("FAIL" if failures else "ok  ", row.name))
        for failure in failures:
            print("  " + failure)
        failed += bool(failures)
    if _latin1_locales:
        shutil.rmtree(_latin1_locales)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
