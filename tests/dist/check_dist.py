#!/usr/bin/env python3
"""Checks what the zip ships beside kavom.exe: the batch files and the usage notes.

Every batch file: Shift-JIS with CR LF, the description line first, the directive lines up to
"REM #e" (REM #g1 right after REM #h1, so that every layer group of the range comes), then the
copy of jwc_temp.txt to temp.txt before the one kavom.exe line with its mode. moto.bat: its prompt and command lines are the rewriter's own, so that the native kavom,
given moto.bat's own setting as a new entry, writes saki.bat byte for byte as moto.bat; given
another entry, it writes a saki.bat that passes every check of a moto.bat again and whose
command line starts the next run with the new setting. The usage notes: Shift-JIS with CR LF;
they speak of every batch file, every mode and every file that an error box can name; they list
each batch file with its first line (the description that the CAD program's list shows) and
quote moto.bat's prompt as the user sees it. (That they quote every fixed text the program
reports is checked by tests/usage_notes_test.cpp, which includes those texts.)
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

MODES = {"kavo_m1.bat": b"/M1", "kavo_m2.bat": b"/M2", "kavo_m3.bat": b"/M3", "moto.bat": b"/M4"}
COPY = b"copy /y jwc_temp.txt temp.txt >nul"


def fields(line):
    # The rewriter cuts at spaces only; the first two fields of these lines are ASCII.
    return [f for f in line.split(b" ") if f]


def check_batch(name, data, mode):
    """The problems of one batch file, and its lines."""
    problems = []
    try:
        data.decode("cp932")
    except UnicodeDecodeError as error:
        problems.append("%s is not Shift-JIS: %s" % (name, error))
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n") \
            or data.count(b"\r") != data.count(b"\r\n"):
        problems.append("%s: every line must end in CR LF" % name)
    lines = data.split(b"\r\n")[:-1]
    if not lines or not lines[0].startswith(b"@REM ") or len(lines[0]) <= len(b"@REM "):
        problems.append("%s: the first line must be the description (@REM ...)" % name)
        return problems, lines
    try:
        end = lines.index(b"REM #e")
    except ValueError:
        return problems + ["%s: no REM #e" % name], lines
    directives = lines[1:end]
    for wanted in (b"REM #jww", b"REM #cd"):
        if wanted not in directives:
            problems.append("%s: no %s before REM #e" % (name, wanted.decode()))
    if not any(d.startswith(b"REM #h") for d in directives):
        problems.append("%s: no REM #h (how the elements are chosen)" % name)
    # Without it the CAD program hands over only the write layer group's part of the range.
    h = next((n for n, d in enumerate(directives) if d.startswith(b"REM #h")), None)
    if h is None or directives[h + 1:h + 2] != [b"REM #g1"]:
        problems.append("%s: REM #g1 (every layer group) must follow REM #h1" % name)
    for d in directives:
        if not d.startswith(b"REM ") or b"#" not in d[:10]:
            problems.append("%s: %r among the directives is none" % (name, d))

    commands = [n for n, line in enumerate(lines) if fields(line)[:1] == [b"kavom.exe"]]
    if len(commands) != 1:
        return problems + ["%s: %d kavom.exe lines, want 1" % (name, len(commands))], lines
    command = fields(lines[commands[0]])
    if command[1:2] != [mode]:
        problems.append("%s: kavom.exe runs %r, want %s" % (name, command[1:2], mode.decode()))
    if COPY not in lines[end:commands[0]]:
        problems.append("%s: %s must come after REM #e and before kavom.exe" % (name, COPY.decode()))

    prompts = [line for line in lines if fields(line)[1:2] == [b"#c"]]
    if mode == b"/M4":
        if len(prompts) != 1 or lines.index(prompts[0]) >= end:
            problems.append("%s: want one #c prompt line among the directives" % name)
        if len(command) != 4 or command[3] != b"%1":
            problems.append("%s: the command line must be kavom.exe /M4 SETTING %%1" % name)
    elif prompts:
        problems.append("%s: a #c prompt in a plain filter" % name)
    return problems, lines


def check_copy_back(name, data):
    """moto.bat copies saki.bat over itself only when the finds of its last command line all
    match in saki.bat. A saki.bat cut short anywhere before its last line ends (a rewrite
    that failed part-way) must fail one of them, or it would replace the batch file."""
    lines = data.split(b"\r\n")[:-1]
    copy_back = [line for line in lines if b"copy /y saki.bat moto.bat" in line]
    if len(copy_back) != 1:
        return ["%s: want one line that copies saki.bat over moto.bat" % name]
    # What find looks for: in a batch file "%%" stands for "%", and find reads "" as '"'.
    wanted = [w.replace(b'""', b'"').replace(b"%%", b"%")
              for w in re.findall(rb'find\.exe "((?:[^"]|"")*)"', copy_back[0])]
    if not wanted:
        return ["%s: the copy of saki.bat is made without looking into it" % name]
    whole = len(data) - len(b"\r\n")  # the last line, but for its line end
    if max(data.find(w) + len(w) if w in data else len(data) for w in wanted) < whole:
        return ["%s: saki.bat cut short before its last line would still be copied over moto.bat"
                % name]
    return []


def run_kavom(kavom, work, args):
    result = subprocess.run([kavom] + args, cwd=work, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError("kavom %r: %r" % (args, result.stderr))
    return result


def check_rewrite(kavom, moto, example):
    """Runs kavom on moto.bat as the CAD program would start it."""
    problems = []
    setting = fields([l for l in moto.split(b"\r\n") if fields(l)[:1] == [b"kavom.exe"]][0])[2]
    with tempfile.TemporaryDirectory(prefix="kavo-dist-") as work:
        def fresh(batch):
            for name in os.listdir(work):
                os.remove(os.path.join(work, name))
            with open(os.path.join(work, "moto.bat"), "wb") as f:
                f.write(batch)
            shutil.copy(example, os.path.join(work, "temp.txt"))

        def read(name):
            with open(os.path.join(work, name), "rb") as f:
                return f.read()

        # Its own setting as the new entry: the rewriter must find nothing to change.
        fresh(moto)
        run_kavom(kavom, work, ["/M4", setting, setting])
        if read("saki.bat") != moto:
            problems.append("moto.bat is not as kavom rewrites it for its own setting %s"
                            % setting.decode())

        fresh(moto)
        run_kavom(kavom, work, ["/M4", setting, b"/L80"])
        saki = read("saki.bat")
        found, saki_lines = check_batch("saki.bat", saki, b"/M4")
        problems += found + check_copy_back("saki.bat", saki)
        moto_lines = moto.split(b"\r\n")[:-1]
        changed = [n for n, (a, b) in enumerate(zip(moto_lines, saki_lines)) if a != b]
        kinds = sorted(b"prompt" if fields(moto_lines[n])[1:2] == [b"#c"] else fields(moto_lines[n])[0]
                       for n in changed)
        if len(saki_lines) != len(moto_lines) or kinds != [b"kavom.exe", b"prompt"]:
            problems.append("saki.bat must differ from moto.bat in its prompt and command lines only")

        # The next run, started from saki.bat's command line with no new entry, works with 80:
        # the same output as a direct run with that limit.
        command = fields([l for l in saki_lines if fields(l)[:1] == [b"kavom.exe"]][0])
        if command[2] != b"/L80":
            problems.append("saki.bat's command line carries %r, want /L80" % command[2])
        fresh(saki)
        run_kavom(kavom, work, [a for a in command[1:] if a != b"%1"])
        from_batch = read("jwc_temp.txt")
        fresh(saki)
        run_kavom(kavom, work, ["/M4", "/L80"])
        if read("jwc_temp.txt") != from_batch:
            problems.append("the run from saki.bat's command line did not use /L80")
    return problems


NOTES = "使い方.txt"


def memo(batch):
    """The description that the CAD program lists for a batch file: its first line."""
    return batch.split(b"\r\n", 1)[0][len(b"@REM "):].decode("cp932")


def check_notes(path, batches):
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if b"\n" in data.replace(b"\r\n", b"") or b"\r" in data.replace(b"\r\n", b""):
        problems.append("%s: every line must end in CR LF" % NOTES)
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as error:
        return problems + ["%s is not Shift-JIS: %s" % (NOTES, error)]
    # The fixed texts that the program reports are checked by the unit test that includes
    # them (tests/usage_notes_test.cpp).
    for word in list(MODES) + [m.decode() for m in MODES.values()] + [
            "temp.txt", "jwc_temp.txt", "saki.bat", "LICENSE.txt", "Kavo フォルダ"]:
        if word not in text:
            problems.append("%s does not mention %s" % (NOTES, word))
    # Each batch file with the description the CAD program lists for it: its first line.
    for name, batch in batches.items():
        if not re.search(r"^ +%s +%s\r?$" % (re.escape(name), re.escape(memo(batch))), text, re.M):
            problems.append("%s does not list %s with its first line %r" % (NOTES, name, memo(batch)))
    # The prompt as the user sees it: the #c line's text up to and with its " :".
    moto = batches.get("moto.bat", b"")
    prompt = [line for line in moto.split(b"\r\n") if fields(line)[1:2] == [b"#c"]]
    if prompt:
        shown = prompt[0].split(b"#c ", 1)[1]
        shown = shown[:shown.index(b" :") + 2].decode("cp932")
        if shown not in text:
            problems.append("%s does not quote the prompt as it is shown: %s" % (NOTES, shown))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--example", required=True)
    options = parser.parse_args()

    problems = []
    shipped = sorted(n for n in os.listdir(options.dist) if n.endswith(".bat"))
    if shipped != sorted(MODES):
        problems.append("batch files %s, want %s" % (shipped, sorted(MODES)))
    batches = {}
    for name in shipped:
        with open(os.path.join(options.dist, name), "rb") as f:
            data = f.read()
        found = check_batch(name, data, MODES.get(name, b"?"))[0]
        if name == "moto.bat" and not found:
            found = check_rewrite(os.path.abspath(options.kavom), data, options.example)
        problems += found
        if not found:
            batches[name] = data
    problems += check_notes(os.path.join(options.dist, NOTES), batches)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
