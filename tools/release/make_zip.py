#!/usr/bin/env python3
"""Writes the release zip: one folder, Kavo, holding the given files, the same bytes from the
same sources whenever and wherever it is built. The entries come in name order, each with
the source's date and MS-DOS attributes, no owner and no build-time metadata; prints the
zip's SHA-256.

  make_zip.py --source-dir DIR --output ZIP FILE[=NAME]...

A file is stored as Kavo/NAME (its own name when =NAME is not given). A name that is not ASCII
is stored as a Japanese Windows writes it, in Shift-JIS with the UTF-8 flag clear, the form
every archiver reads; beside it an Info-ZIP Unicode Path field carries the UTF-8 name for the
archivers that read that. A name that Shift-JIS cannot carry stops the build.
"""
import argparse
import hashlib
import os
import struct
import sys
import time
import zlib

from source_date import source_date

FOLDER = "Kavo"
DOS_DIRECTORY = 0x10
DOS_ARCHIVE = 0x20
# Zip version 2.0 (deflate, folders), made on MS-DOS: Windows reads the attributes as its own.
VERSION = 20
STORED, DEFLATED = 0, 8
UNICODE_PATH = 0x7075  # Info-ZIP's Unicode Path extra field, version 1


class BadName(Exception):
    pass


def trail_backslash(raw):
    """The offset of a double-byte character whose second byte is 0x5C, or None."""
    i = 0
    while i < len(raw):
        if 0x81 <= raw[i] <= 0x9F or 0xE0 <= raw[i] <= 0xFC:
            if raw[i + 1:i + 2] == b"\\":
                return i
            i += 2
        else:
            i += 1
    return None


def stored_name(name):
    """The name's bytes and the extra field that go into both of its headers."""
    if name.isascii():
        return name.encode("ascii"), b""
    try:
        raw = name.encode("cp932")
    except UnicodeEncodeError as error:
        raise BadName("%s: Shift-JIS has no %s" % (name, error.object[error.start:error.end]))
    if raw.decode("cp932") != name:
        raise BadName("%s: its Shift-JIS reads back as %s" % (name, raw.decode("cp932")))
    # A tool that splits names on bytes takes that 0x5C for a folder separator ("\").
    at = trail_backslash(raw)
    if at is not None:
        raise BadName("%s: the Shift-JIS of %s has 0x5C for its second byte, read as a folder "
                      "separator" % (name, raw[at:at + 2].decode("cp932")))
    utf8 = name.encode("utf-8")
    field = struct.pack("<BI", 1, zlib.crc32(raw)) + utf8
    return raw, struct.pack("<HH", UNICODE_PATH, len(field)) + field


def dos_date_time(date):
    year, month, day, hour, minute, second = date
    return (year - 1980) << 9 | month << 5 | day, hour << 11 | minute << 5 | second // 2


def zip_bytes(entries, date):
    """The zip of (name, data, attributes) entries, in their order; data None for a folder."""
    day, clock = dos_date_time(date)
    files, central = bytearray(), bytearray()
    for name, data, attributes in entries:
        raw, extra = stored_name(name)
        if data is None:
            method, body, data = STORED, b"", b""
        else:
            compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
            method, body = DEFLATED, compressor.compress(data) + compressor.flush()
        # The fields that the local and the central header share, from "version needed" on.
        common = struct.pack("<HHHHHIIIHH", VERSION, 0, method, clock, day, zlib.crc32(data),
                             len(body), len(data), len(raw), len(extra))
        central += (b"PK\1\2" + struct.pack("<H", VERSION) + common
                    + struct.pack("<HHHII", 0, 0, 0, attributes, len(files)) + raw + extra)
        files += b"PK\3\4" + common + raw + extra + body
    end = struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(central), len(files), 0)
    return bytes(files + central + b"PK\5\6" + end)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()

    files = {}
    for item in options.files:
        path, _, name = item.partition("=")
        files[name or os.path.basename(path)] = path
    # Zip times are local times without a zone: the source date in UTC, the same everywhere.
    date = time.gmtime(source_date(options.source_dir))[:6]

    entries = [(FOLDER + "/", None, DOS_DIRECTORY)]
    for name in sorted(files):
        with open(files[name], "rb") as f:
            entries.append((FOLDER + "/" + name, f.read(), DOS_ARCHIVE))
    try:
        data = zip_bytes(entries, date)
    except BadName as error:
        sys.exit("make_zip.py: no zip: the name %s" % error)
    partial = options.output + ".part"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, options.output)
    print("%s  SHA-256 %s" % (os.path.basename(options.output), hashlib.sha256(data).hexdigest()))


if __name__ == "__main__":
    main()
