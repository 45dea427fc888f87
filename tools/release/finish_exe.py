#!/usr/bin/env python3
"""Makes a freshly linked Windows program what a user gets: its debug sections kept apart in
PROGRAM.dbg beside it, then stripped from it, and the time stamp in its header set to the
source's date, so that one commit always gives the same bytes.

  finish_exe.py --objcopy OBJCOPY --strip STRIP --source-dir DIR PROGRAM.exe
"""
import argparse
import struct
import subprocess

from source_date import source_date


def set_time_stamp(path, stamp):
    with open(path, "r+b") as f:
        image = f.read(0x1000)
        (pe_offset,) = struct.unpack_from("<I", image, 0x3C)
        if image[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise SystemExit("%s: not a PE image" % path)
        # The COFF header follows the signature: Machine, NumberOfSections, TimeDateStamp.
        f.seek(pe_offset + 8)
        f.write(struct.pack("<I", stamp & 0xFFFFFFFF))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("program")
    options = parser.parse_args()
    subprocess.run([options.objcopy, "--only-keep-debug", options.program,
                    options.program[:-len(".exe")] + ".dbg"], check=True)
    subprocess.run([options.strip, "--strip-all", options.program], check=True)
    set_time_stamp(options.program, source_date(options.source_dir))


if __name__ == "__main__":
    main()
