#!/usr/bin/env python3
"""Checks the zip's names as tools/release/make_zip.py writes them, and the header check
(zip_headers.py) that the windows preset runs on the release zip.

A zip of a few files, one of them 使い方.txt, must pass the header check, hold the notes' name
in Shift-JIS with its Unicode Path field in both headers, and unpack as a Japanese Windows reads
it. Each broken form of it must fail the check, the UTF-8 flag that Python's zipfile sets among
them. A name that Shift-JIS cannot carry must stop make_zip.py with a message that names it,
and leave no zip.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

import zip_headers

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_ZIP = os.path.join(HERE, "..", "..", "tools", "release", "make_zip.py")
NOTES = "使い方.txt"
# Kavo/使い方.txt in Shift-JIS, and its Unicode Path field: ID, size, version 1, the CRC-32 of
# the Shift-JIS bytes, the UTF-8 name.
NOTES_SJIS = b"Kavo/\x8e\x67\x82\xa2\x95\xfb.txt"
NOTES_FIELD = (b"\x75\x70\x17\x00" b"\x01" b"\xd3\xb6\x8d\x57"
               b"Kavo/\xe4\xbd\xbf\xe3\x81\x84\xe6\x96\xb9.txt")
TEXT = "使い方の本文\r\n".encode("cp932")


def make_zip(work, names):
    """make_zip.py on a file for each name; its result and the zip's path."""
    sources = []
    for n, name in enumerate(names):
        source = os.path.join(work, "source-%d" % n)
        with open(source, "wb") as f:
            f.write(TEXT)
        sources.append("%s=%s" % (source, name))
    output = os.path.join(work, "out.zip")
    result = subprocess.run([sys.executable, MAKE_ZIP, "--source-dir", work, "--output", output]
                            + sources, capture_output=True, text=True,
                            env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
    return result, output


def plain_zipfile(good, path):
    """The good zip's entries as Python's zipfile writes them (the UTF-8 flag on the notes)."""
    with open(good, "rb") as f:
        data = f.read()
    with zipfile.ZipFile(path, "w") as archive:
        for central, local in zip_headers.headers(data):
            archive.writestr(zip_headers.windows_name(central.name),
                             zip_headers.contents(data, central, local),
                             compress_type=zipfile.ZIP_DEFLATED)
    with open(path, "rb") as f:
        return f.read()


def nth(data, part, n, new):
    """data with the n-th (0: the local header's, 1: the central's) copy of part replaced."""
    at = -1
    for _ in range(n + 1):
        at = data.index(part, at + 1)
    return data[:at] + new + data[at + len(part):]


def local_utf8_flag(data):
    """data with the UTF-8 flag set in the notes' local header (its flags: bytes 6 and 7)."""
    at = data.index(NOTES_SJIS) - 30 + 7
    return data[:at] + bytes([data[at] | 0x08]) + data[at + 1:]


# Broken forms of a good zip, each with the words its failure must carry.
BROKEN = [
    ("as Python's zipfile writes it", "plain", "UTF-8 flag"),
    ("the UTF-8 flag set in the local header", local_utf8_flag, "UTF-8 flag"),
    ("no Unicode Path field in the local header",
     lambda z: nth(z, NOTES_FIELD[:2], 0, b"\x75\x71"), "0 Unicode Path fields"),
    ("Unicode Path version 2 in the central header",
     lambda z: nth(z, NOTES_FIELD[:5], 1, NOTES_FIELD[:4] + b"\x02"), "version"),
    ("a Unicode Path CRC one off",
     lambda z: z.replace(NOTES_FIELD[5:9], b"\xd3\xb6\x8d\x58"), "CRC"),
    ("Unicode Path naming another file",
     lambda z: z.replace(b"\xe6\x96\xb9.txt", b"\xe6\x96\xb9.TXT"), "UTF-8 name"),
    ("the central header's name in UTF-8",
     lambda z: nth(z, NOTES_SJIS, 1, "Kavo/使い.txt".encode("utf-8")), "Shift-JIS"),
]

# Names that Shift-JIS cannot carry, and the words the refusal must carry.
REFUSED = [
    ("表.txt", "表 has 0x5C"),  # 95 5C
    ("メモ_ソフト.txt", "ソ has 0x5C"),  # 83 5C
    ("€.txt", "Shift-JIS has no €"),
    # The wave dash goes to the Shift-JIS of the full-width tilde, which reads back as that.
    ("使い方\u301c.txt", "reads back as Kavo/使い方\uff5e.txt"),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="kavo-zip-names-") as work:
        result, output = make_zip(work, ["kavo_m1.bat", NOTES, "LICENSE.txt"])
        if result.returncode != 0:
            print("make_zip.py failed: %s" % result.stderr)
            return 1
        with open(output, "rb") as f:
            good = f.read()
        found = zip_headers.problems(good)
        with zipfile.ZipFile(output) as archive:
            if archive.testzip() is not None:
                found.append("%s does not unpack as it should" % archive.testzip())
        if found:
            print("\n".join(["the zip of make_zip.py:"] + found))
            return 1
        notes = [(c, l) for c, l in zip_headers.headers(good) if not c.name.isascii()]
        for header in notes[0] if len(notes) == 1 else []:
            if (header.name, header.fields) != (NOTES_SJIS, [(0x7075, NOTES_FIELD[4:])]):
                failures.append("the notes' %s header: %s" % (header.kind, header.dump()))
        if len(notes) != 1:
            failures.append("%d names not ASCII, want 1" % len(notes))
        folder = os.path.join(work, "unpacked")
        zip_headers.extract_as_windows(output, folder)
        unpacked = sorted(os.listdir(os.path.join(folder, "Kavo")))
        if unpacked != sorted(["kavo_m1.bat", NOTES, "LICENSE.txt"]):
            failures.append("unpacked as Windows reads it: %s" % unpacked)
        elif open(os.path.join(folder, "Kavo", NOTES), "rb").read() != TEXT:
            failures.append("the unpacked notes are not the notes")

        plain_path = os.path.join(work, "plain.zip")
        plain = plain_zipfile(output, plain_path)
        for label, breaking, words in BROKEN:
            try:
                broken = plain if breaking == "plain" else breaking(good)
            except ValueError:  # the bytes it changes are not there
                broken = good
            found = zip_headers.problems(broken)
            if broken == good or not any(words in p for p in found):
                failures.append("%s: want a problem with %r, got %s" % (label, words, found))
        # Today's form read as Windows reads it: the notes are not found by their name.
        if "Kavo/" + NOTES in zip_headers.names_as_windows(plain_path):
            failures.append("the UTF-8 name read as Shift-JIS still names the notes")

        for name, words in REFUSED:
            if os.path.exists(output):
                os.remove(output)
            result, _ = make_zip(work, ["moto.bat", name])
            if result.returncode == 0 or name not in result.stderr or words not in result.stderr:
                failures.append("make_zip.py on %s: exit %d, %r, want %r" % (
                    name, result.returncode, result.stderr, words))
            if os.path.exists(output) or os.path.exists(output + ".part"):
                failures.append("make_zip.py on %s left a zip" % name)
    for failure in failures:
        print(failure)
    print("zip names: %d broken forms, %d refused names, %s" % (
        len(BROKEN), len(REFUSED),
        "%d failures" % len(failures) if failures else "all as they should be"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
