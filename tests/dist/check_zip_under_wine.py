#!/usr/bin/env python3
"""Checks the release zip as a user gets it: under Wine, on a fresh prefix.

The zip holds one folder, Kavo, with every file inside, the files that CMake names (--files).
For each batch file of the zip: an empty folder, the zip unpacked into it, the example drawing
put into its Kavo folder as the CAD program writes it ("jwc_temp.txt"), then
`wine cmd /c BATCH [ENTRY]` there. The "jwc_temp.txt" that the batch file leaves must be byte
for byte what the native kavom writes from the same drawing with the arguments of the batch
file's command line. The batch file that asks for a length (moto.bat) is run three times in one
folder: without an entry, with the entry "/L80" (the batch file must then have become the native
rewrite of itself, with no saki.bat left), and without an entry again (the run must now use 80).
Then, beside a saki.bat cut short as by a rewrite that failed part-way, moto.bat must stay as
it was. And where jwc_temp.txt cannot be copied to temp.txt, no batch file may run kavom on
the temp.txt of an earlier run: the CAD program would draw that old selection in place of the
new one.

The zip is unpacked as a Japanese Windows reads its names (zip_headers.py): the Shift-JIS
bytes, whatever the UTF-8 flag says; Wine must then find each name that is not ASCII.

Needs a display for the program's window. With --shared it runs in the Wine prefix, and with
the server, that the environment names (the ctest fixture's); --part runs one part alone:
the zip's files, or one batch file with its runs.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import zip_headers

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from batch_files import arguments, asks, copy_back  # noqa: E402

FOLDER = "Kavo"  # the one folder of the zip
ENTRY = b"/L80"  # what the user types at the prompt


def moto_runs(moto):
    """The runs of the batch file that asks: the entry typed (None: none), and the native
    arguments that each must match."""
    mode, setting = arguments(moto)
    return [(None, [mode, setting]), (ENTRY, [mode, setting, ENTRY]), (None, [mode, ENTRY])]


def native(kavom, example, args, moto=None):
    """The files the native kavom leaves in a folder with the example (and the batch file that
    asks, as (name, bytes))."""
    with tempfile.TemporaryDirectory(prefix="kavo-native-") as work:
        shutil.copy(example, os.path.join(work, "temp.txt"))
        if moto is not None:
            with open(os.path.join(work, moto[0]), "wb") as f:
                f.write(moto[1])
        subprocess.run([kavom] + args, cwd=work, check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        return {name: open(os.path.join(work, name), "rb").read() for name in os.listdir(work)}


class Wine:
    def __init__(self, wine, prefix, template=None):
        self.wine = wine
        self.shared = prefix is None
        self.env = dict(os.environ, WINEDEBUG="-all",
                        # No Mono or Gecko installer dialogs on the fresh prefix.
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        if os.path.basename(wine) == "wine64":
            self.env["WINELOADER"] = wine
        if self.shared:
            return
        self.env["WINEPREFIX"] = prefix
        # One wine server for all runs; the first run makes the fresh prefix, or it is a copy
        # of a new one made before (tests/windows/wine_prefix_template.sh).
        if template:
            shutil.copytree(template, prefix, symlinks=True)
        else:
            os.makedirs(prefix)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        self.run(["cmd", "/c", "ver"], os.getcwd())

    def run(self, args, cwd):
        """The exit code and the output. The output goes through a file, not a pipe: Wine's
        own background processes inherit it and would hold a pipe open after the run."""
        with tempfile.TemporaryFile() as log:
            try:
                code = subprocess.run([self.wine] + args, cwd=cwd, env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT, timeout=90).returncode
            except subprocess.TimeoutExpired:
                # An error box waits for a click that never comes; the server's end clears it.
                code = "none: it did not end (an error box?)"
            log.seek(0)
            return code, log.read()

    def close(self):
        if not self.shared:
            subprocess.run(["wineserver", "-k"], env=self.env)


def run_batch(wine, folder, example, batch, entry):
    shutil.copy(example, os.path.join(folder, "jwc_temp.txt"))
    code, output = wine.run(["cmd", "/c", batch] + ([entry.decode()] if entry else []), folder)
    if code != 0:
        return ["%s %s: exit code %s: %r" % (batch, (entry or b"").decode(), code, output)]
    return []


def find_by_name(wine, folder, shipped):
    """cmd copies each file whose name is not ASCII, named on its command line."""
    failures = []
    for name in [os.path.basename(n) for n in shipped if not n.isascii()]:
        code, output = wine.run(["cmd", "/c", "copy", name, "found.txt"], folder)
        if code != 0 or read(folder, "found.txt") != read(folder, name):
            failures.append("Wine does not find %s by its name: exit code %s: %r"
                            % (name, code, output))
    return failures


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--kavom", required=True, help="the native program, the reference")
    parser.add_argument("--example", required=True)
    parser.add_argument("--wine", default="wine")
    parser.add_argument("--prefix-template", help="a new Wine prefix to copy instead of making one")
    parser.add_argument("--shared", action="store_true",
                        help="run in the prefix and with the server that the environment names")
    parser.add_argument("--files", required=True, nargs="+",
                        help="the zip's files, as CMake has them")
    parser.add_argument("--part", help="run this part alone: files, or a batch file")
    options = parser.parse_args()
    # The names as a Japanese Windows reads them; the batch files' names are ASCII.
    shipped = sorted(n for n in zip_headers.names_as_windows(options.zip) if not n.endswith("/"))
    with zipfile.ZipFile(options.zip) as archive:
        batches = {n[len(FOLDER) + 1:]: archive.read(n) for n in shipped if n.endswith(".bat")}
    parts = ["files"] + sorted(batches)
    if options.part and options.part not in parts:
        print("no part %s: the parts are %s" % (options.part, ", ".join(parts)))
        return 1
    wanted = [options.part] if options.part else parts
    kavom, example = os.path.abspath(options.kavom), os.path.abspath(options.example)
    if not os.access(kavom, os.X_OK):
        print("no native kavom at %s: build the release preset first" % kavom)
        return 1

    failures = []
    cuts = []
    with tempfile.TemporaryDirectory(prefix="kavo-zip-") as root:
        wine = Wine(options.wine, None if options.shared else os.path.join(root, "prefix"),
                    options.prefix_template)
        try:
            def unpacked(name):
                """The zip unpacked into a new folder (the CAD folder, say): its Kavo folder."""
                folder = os.path.join(root, name)
                os.mkdir(folder)
                zip_headers.extract_as_windows(options.zip, folder)
                return os.path.join(folder, FOLDER)

            # One folder with every file inside: nothing lands loose beside the CAD program's
            # own files or another filter's moto.bat and temp.txt.
            want = sorted(FOLDER + "/" + name for name in options.files)
            if "files" in wanted and shipped != want:
                failures.append("the zip holds %s, want %s" % (shipped, want))
            if "files" in wanted:
                failures += find_by_name(wine, unpacked("names"), shipped)

            for batch, data in batches.items():
                if batch not in wanted:
                    continue
                if asks(data):
                    cuts = check_moto(wine, kavom, example, unpacked, batch, failures)
                    continue
                folder = unpacked(batch)
                failures += run_batch(wine, folder, example, batch, None)
                args = arguments(data)
                if read(folder, "jwc_temp.txt") != native(kavom, example, args)["jwc_temp.txt"]:
                    failures.append("%s: jwc_temp.txt differs from kavom %s"
                                    % (batch, b" ".join(args).decode()))

            # The copy fails (here: no jwc_temp.txt to copy); a temp.txt of an earlier run lies
            # there. The batch file must end before kavom writes a result from it.
            for batch in batches:
                if batch not in wanted:
                    continue
                folder = unpacked("stale-" + batch)
                shutil.copy(example, os.path.join(folder, "temp.txt"))
                wine.run(["cmd", "/c", batch], folder)
                if os.path.exists(os.path.join(folder, "jwc_temp.txt")):
                    failures.append("%s ran kavom on an old temp.txt after the copy failed" % batch)
        finally:
            wine.close()

    for failure in failures:
        print(failure)
    runs = 2 * sum(1 for batch in batches if batch in wanted and not asks(batches[batch]))
    runs += sum(len(moto_runs(data)) + len(cuts) + 1 for batch, data in batches.items()
                if batch in wanted and asks(data))
    print("zip under Wine (%s): %d runs, %s" % (", ".join(wanted), runs,
          "%d failures" % len(failures) if failures else "all as the native program"))
    return 1 if failures else 0


def check_moto(wine, kavom, example, unpacked, name, failures):
    """The batch file that asks (moto.bat) three times in one folder, then beside saki.bats cut
    short; the cuts made."""
    folder = unpacked("moto")
    shipped_moto = read(folder, name)
    saki_name = copy_back(name, shipped_moto)
    moto = shipped_moto
    runs = moto_runs(shipped_moto)
    for entry, args in runs:
        failures += run_batch(wine, folder, example, name, entry)
        expected = native(kavom, example, args, (name, moto))
        label = "%s %s" % (name, (entry or b"(no entry)").decode())
        if read(folder, "jwc_temp.txt") != expected["jwc_temp.txt"]:
            failures.append("%s: jwc_temp.txt differs from kavom %s"
                            % (label, b" ".join(args).decode()))
        if os.path.exists(os.path.join(folder, saki_name)):
            failures.append("%s: %s was left behind" % (label, saki_name))
        # After an entry the batch file is the native rewrite of what it was.
        moto = expected.get(saki_name, moto)
        if read(folder, name) != moto:
            failures.append("%s: %s is not what it should be now" % (label, name))
    if moto == shipped_moto:
        failures.append("%s never changed: the entry was not remembered" % name)

    # A rewrite that failed part-way leaves saki.bat cut short: moto.bat must not take
    # it, wherever the cut is (after the command line, before or inside the last line).
    saki = native(kavom, example, runs[1][1], (name, shipped_moto))[saki_name]
    command_end = saki.index(b" %1\r\n") + len(b" %1\r\n")
    last_line = saki.rindex(b"\r\n", 0, len(saki) - 2) + 2
    cuts = [command_end, last_line, len(saki) - 4]
    for cut in cuts:
        folder = unpacked("moto-cut-%d" % cut)
        with open(os.path.join(folder, saki_name), "wb") as f:
            f.write(saki[:cut])
        failures += run_batch(wine, folder, example, name, None)
        if read(folder, name) != shipped_moto:
            failures.append("%s took a %s cut after %d of %d bytes"
                            % (name, saki_name, cut, len(saki)))
    return cuts


if __name__ == "__main__":
    sys.exit(main())
