#!/usr/bin/env python3
"""Makes a freshly linked Windows program what a user gets: its debug sections kept apart in
PROGRAM.dbg beside it, then stripped from it, and the time stamp in its header set to the
source's date (with the checksum, which strip computed over its own time stamp), so that one
commit always gives the same bytes.

  finish_exe.py --objcopy OBJCOPY --strip STRIP --source-dir DIR PROGRAM.exe
"""
import argparse
import array
import struct
import subprocess
import sys

from source_date import source_date


def pe_checksum(image, checksum_offset):
    """The PE image checksum: the 16-bit words summed with end-around carry, its own field
    left out, plus the file's length."""
    if len(image) % 2:
        image += b"\0"
    words = array.array("H", image)
    if sys.byteorder != "little":
        words.byteswap()
    words[checksum_offset // 2] = 0
    words[checksum_offset // 2 + 1] = 0
    total = sum(words)
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image) - len(image) % 2) & 0xFFFFFFFF


def set_time_stamp(path, stamp):
    """Sets the COFF header's time stamp, and the checksum that covers it."""
    with open(path, "rb") as f:
        image = bytearray(f.read())
    (pe_offset,) = struct.unpack_from("<I", image, 0x3C)
    if image[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise SystemExit("%s: not a PE image" % path)
    # The COFF header follows the signature: Machine, NumberOfSections, TimeDateStamp. The
    # optional header after it (20 bytes) holds the checksum at 64, in PE32 and PE32+ alike.
    struct.pack_into("<I", image, pe_offset + 8, stamp & 0xFFFFFFFF)
    checksum_offset = pe_offset + 4 + 20 + 64
    struct.pack_into("<I", image, checksum_offset, pe_checksum(bytes(image), checksum_offset))
    with open(path, "wb") as f:
        f.write(image)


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
