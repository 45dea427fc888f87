#!/usr/bin/env python3
"""Checks what the zip ships beside kavom.exe: the batch files and the usage notes.

Every batch file: Shift-JIS with CR LF, the description line first, the directive lines up to
"REM #e" (REM #g1 right after REM #h1, so that every layer group of the range comes), then the
copy of jwc_temp.txt to temp.txt before the one kavom.exe line with its mode (which mode each
runs, tests/batch_files_test.cpp checks against the program). The batch file that asks for a
length (moto.bat): its prompt and command lines are the rewriter's own, so that the native
kavom, given its own setting as a new entry, writes saki.bat byte for byte as moto.bat; given
another entry, it writes a saki.bat that passes every check of a moto.bat again and whose
command line starts the next run with the new setting. The usage notes: Shift-JIS with CR LF;
they list the zip's files, and speak of every batch file, every mode and every file that an
error box can name; they list each batch file with its first line (the description that the
CAD program's list shows) and quote moto.bat's prompt as the user sees it. (That they quote
every fixed text the program reports is checked by tests/usage_notes_test.cpp, which includes
those texts.) The English manual lists the zip's files, and each batch file with its mode and
first line.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from batch_files import ENTRY, arguments, asks, copy_back, fields, in_folder, modes  # noqa: E402

COPY = b"copy /y jwc_temp.txt temp.txt >nul"


def check_batch(name, data):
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
    if len(command) < 2:
        problems.append("%s: kavom.exe runs no mode" % name)
    if COPY not in lines[end:commands[0]]:
        problems.append("%s: %s must come after REM #e and before kavom.exe" % (name, COPY.decode()))

    prompts = [line for line in lines if fields(line)[1:2] == [b"#c"]]
    if prompts:
        if len(prompts) != 1 or lines.index(prompts[0]) >= end:
            problems.append("%s: want one #c prompt line among the directives" % name)
        if len(command) != 4 or command[3] != ENTRY:
            problems.append("%s: the command line must be kavom.exe MODE SETTING %%1" % name)
    elif ENTRY in command:
        problems.append("%s: passes on an entry it never asks for" % name)
    return problems, lines


def check_copy_back(name, data, moto, saki):
    """moto.bat copies saki.bat over itself only when the finds of its last command line all
    match in saki.bat. A saki.bat cut short anywhere before its last line ends (a rewrite
    that failed part-way) must fail one of them, or it would replace the batch file."""
    lines = data.split(b"\r\n")[:-1]
    copy_back = [line for line in lines if ("copy /y %s %s" % (saki, moto)).encode() in line]
    if len(copy_back) != 1:
        return ["%s: want one line that copies %s over %s" % (name, saki, moto)]
    # What find looks for: in a batch file "%%" stands for "%", and find reads "" as '"'.
    wanted = [w.replace(b'""', b'"').replace(b"%%", b"%")
              for w in re.findall(rb'find\.exe "((?:[^"]|"")*)"', copy_back[0])]
    if not wanted:
        return ["%s: the copy of %s is made without looking into it" % (name, saki)]
    whole = len(data) - len(b"\r\n")  # the last line, but for its line end
    if max(data.find(w) + len(w) if w in data else len(data) for w in wanted) < whole:
        return ["%s: %s cut short before its last line would still be copied over %s"
                % (name, saki, moto)]
    return []


def run_kavom(kavom, work, args):
    result = subprocess.run([kavom] + args, cwd=work, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError("kavom %r: %r" % (args, result.stderr))
    return result


def check_rewrite(kavom, name, moto, example):
    """Runs kavom on the batch file that asks for a length as the CAD program would start it."""
    saki_name = copy_back(name, moto)
    if saki_name is None:
        return ["%s: copies nothing over itself" % name]
    problems = []
    mode, setting = arguments(moto)
    with tempfile.TemporaryDirectory(prefix="kavo-dist-") as work:
        def fresh(batch):
            for old in os.listdir(work):
                os.remove(os.path.join(work, old))
            with open(os.path.join(work, name), "wb") as f:
                f.write(batch)
            shutil.copy(example, os.path.join(work, "temp.txt"))

        def read(name):
            with open(os.path.join(work, name), "rb") as f:
                return f.read()

        # Its own setting as the new entry: the rewriter must find nothing to change.
        fresh(moto)
        run_kavom(kavom, work, [mode, setting, setting])
        if not os.path.exists(os.path.join(work, saki_name)):
            return problems + ["kavom wrote no %s beside %s" % (saki_name, name)]
        if read(saki_name) != moto:
            problems.append("%s is not as kavom rewrites it for its own setting %s"
                            % (name, setting.decode()))

        fresh(moto)
        run_kavom(kavom, work, [mode, setting, b"/L80"])
        saki = read(saki_name)
        found, saki_lines = check_batch(saki_name, saki)
        problems += found + check_copy_back(saki_name, saki, name, saki_name)
        moto_lines = moto.split(b"\r\n")[:-1]
        changed = [n for n, (a, b) in enumerate(zip(moto_lines, saki_lines)) if a != b]
        kinds = sorted(b"prompt" if fields(moto_lines[n])[1:2] == [b"#c"] else fields(moto_lines[n])[0]
                       for n in changed)
        if len(saki_lines) != len(moto_lines) or kinds != [b"kavom.exe", b"prompt"]:
            problems.append("%s must differ from %s in its prompt and command lines only"
                            % (saki_name, name))

        # The next run, started from saki.bat's command line with no new entry, works with 80:
        # the same output as a direct run with that limit.
        command = arguments(saki)
        if command[1:2] != [b"/L80"]:
            problems.append("%s's command line carries %r, want /L80" % (saki_name, command[1:2]))
        fresh(saki)
        run_kavom(kavom, work, command)
        from_batch = read("jwc_temp.txt")
        fresh(saki)
        run_kavom(kavom, work, [mode, "/L80"])
        if read("jwc_temp.txt") != from_batch:
            problems.append("the run from saki.bat's command line did not use /L80")
    return problems


NOTES = "使い方.txt"


def memo(batch):
    """The description that the CAD program lists for a batch file: its first line."""
    return batch.split(b"\r\n", 1)[0][len(b"@REM "):].decode("cp932")


def listed(text, heading, item):
    """The names that the list under `heading` gives, a match of the pattern `item` each."""
    section = text.split(heading, 1)[1] if heading in text else ""
    section = re.split(r"^(?:■|## )", section, maxsplit=1, flags=re.M)[0]
    return [name for found in re.findall(item, section, re.M)
            for name in re.findall(r"[^`, ]+", found)]


def check_notes(path, batches, files, saki):
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if b"\n" in data.replace(b"\r\n", b"") or b"\r" in data.replace(b"\r\n", b""):
        problems.append("%s: every line must end in CR LF" % NOTES)
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as error:
        return problems + ["%s is not Shift-JIS: %s" % (NOTES, error)]
    shown = listed(text, "■ zip の中身", r"^    (\S+) ")
    if sorted(shown) != sorted(files):
        problems.append("%s lists the zip's files as %s, want %s" % (NOTES, shown, files))
    # The fixed texts that the program reports are checked by the unit test that includes
    # them (tests/usage_notes_test.cpp).
    for word in [m.decode() for m in modes(batches).values()] + [
            "temp.txt", "jwc_temp.txt", "Kavo フォルダ"] + ([saki] if saki else []):
        if word not in text:
            problems.append("%s does not mention %s" % (NOTES, word))
    # Each batch file with the description the CAD program lists for it: its first line.
    for name, batch in batches.items():
        if not re.search(r"^ +%s +%s\r?$" % (re.escape(name), re.escape(memo(batch))), text, re.M):
            problems.append("%s does not list %s with its first line %r" % (NOTES, name, memo(batch)))
    # The prompt as the user sees it: the #c line's text up to and with its " :".
    for batch in batches.values():
        prompt = [line for line in batch.split(b"\r\n") if fields(line)[1:2] == [b"#c"]]
        if prompt:
            shown = prompt[0].split(b"#c ", 1)[1]
            shown = shown[:shown.index(b" :") + 2].decode("cp932")
            if shown not in text:
                problems.append("%s does not quote the prompt as it is shown: %s" % (NOTES, shown))
    return problems


def check_manual(path, batches, files):
    """The English manual: the zip's files, and each batch file with its mode and first line."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    name = os.path.basename(path)
    problems = []
    shown = listed(text, "## What the zip holds", r"^\| (`[^|]*`) \|")
    if sorted(shown) != sorted(files):
        problems.append("%s lists the zip's files as %s, want %s" % (name, shown, files))
    rows = {(b, m, d.strip()) for b, m, d in
            re.findall(r"^\| `([^`|]+\.bat)` \| `([^`|]+)` \| ([^|]+) \|", text, re.M)}
    want = {(batch, mode.decode(), memo(batches[batch])) for batch, mode in modes(batches).items()}
    for row in sorted(want - rows):
        problems.append("%s does not list %s with its mode %s and first line %r" % ((name,) + row))
    for row in sorted(rows - want):
        problems.append("%s lists %s with mode %s and first line %r, which no batch file has"
                        % ((name,) + row))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kavom", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--manual", required=True, help="docs/usage.md")
    parser.add_argument("--files", required=True, nargs="+",
                        help="the zip's files, as CMake has them")
    options = parser.parse_args()

    problems = []
    batches = {}
    saki = None
    for name, data in in_folder(options.dist).items():
        found = check_batch(name, data)[0]
        if asks(data) and not found:
            found = check_rewrite(os.path.abspath(options.kavom), name, data, options.example)
            saki = copy_back(name, data) or saki
        problems += found
        if not found:
            batches[name] = data
    problems += check_notes(os.path.join(options.dist, NOTES), batches, options.files, saki)
    problems += check_manual(options.manual, batches, options.files)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
