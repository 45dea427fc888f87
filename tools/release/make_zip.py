#!/usr/bin/env python3
"""Writes the release zip: one folder, Kavo, holding the given files, the same bytes from the
same sources whenever and wherever it is built. The entries come in name order, each with
the source's date and MS-DOS attributes, no owner and no build-time metadata; prints the
zip's SHA-256.

  make_zip.py --source-dir DIR --output ZIP FILE[=NAME]...

A file is stored as Kavo/NAME (its own name when =NAME is not given).
"""
import argparse
import hashlib
import os
import time
import zipfile

from source_date import source_date

FOLDER = "Kavo"
DOS_DIRECTORY = 0x10
DOS_ARCHIVE = 0x20


def entry(name, date, attributes):
    info = zipfile.ZipInfo(name, date_time=date)
    info.create_system = 0  # MS-DOS attributes, as Windows reads them
    info.external_attr = attributes
    return info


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

    partial = options.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(FOLDER + "/", date, DOS_DIRECTORY), b"")
        for name in sorted(files):
            with open(files[name], "rb") as f:
                data = f.read()
            info = entry(FOLDER + "/" + name, date, DOS_ARCHIVE)
            archive.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(partial, options.output)

    with open(options.output, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    print("%s  SHA-256 %s" % (os.path.basename(options.output), digest))


if __name__ == "__main__":
    main()
