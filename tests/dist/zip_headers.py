#!/usr/bin/env python3
"""Reads a zip's names from its headers, byte by byte, as a Japanese Windows reads them: the
name's bytes in Shift-JIS, whatever the UTF-8 flag (general purpose bit 11) says.

Checks that every entry, in its local and its central header alike, has the UTF-8 flag clear
and a name in Shift-JIS; that a name that is not ASCII carries an Info-ZIP Unicode Path field
(ID 0x7075) of version 1 with the CRC-32 of the Shift-JIS bytes and the same name in UTF-8.

  zip_headers.py ZIP   prints each entry's headers and any problem; exits 1 on a problem
"""
import os
import struct
import sys
import zlib

UTF8_FLAG = 0x800
UNICODE_PATH = 0x7075
LOCAL = b"PK\3\4"
CENTRAL = b"PK\1\2"
END = b"PK\5\6"


class Header:
    """One header of an entry: where it is, its flags, its name's bytes, its extra fields."""

    def __init__(self, kind, offset, flags, name, extra):
        self.kind, self.offset, self.flags, self.name = kind, offset, flags, name
        self.end = None  # where the entry's data starts, after a local header
        self.fields = []  # (ID, data) in their order
        at = 0
        while at + 4 <= len(extra):
            field_id, size = struct.unpack_from("<HH", extra, at)
            if at + 4 + size > len(extra):
                break
            self.fields.append((field_id, extra[at + 4:at + 4 + size]))
            at += 4 + size
        self.extra_left = extra[at:]  # bytes that are no whole field

    def unicode_paths(self):
        return [data for field_id, data in self.fields if field_id == UNICODE_PATH]

    def dump(self):
        lines = ["  %s header at %d: flags 0x%04x, name %s" % (self.kind, self.offset, self.flags,
                                                              self.name.hex(" "))]
        for field_id, data in self.fields:
            lines.append("    extra 0x%04x (%d bytes): %s" % (field_id, len(data), data.hex(" ")))
        return lines


def headers(data):
    """Each entry's (central, local) headers, in the central directory's order."""
    end = data.rfind(END)
    if end < 0:
        raise ValueError("no end of central directory")
    count, size, offset = struct.unpack_from("<HIIH", data, end + 10)[:3]
    entries = []
    at = offset
    for _ in range(count):
        if data[at:at + 4] != CENTRAL:
            raise ValueError("no central header at %d" % at)
        flags = struct.unpack_from("<H", data, at + 8)[0]
        name_size, extra_size, comment_size = struct.unpack_from("<HHH", data, at + 28)
        local_at = struct.unpack_from("<I", data, at + 42)[0]
        name = data[at + 46:at + 46 + name_size]
        central = Header("central", at, flags, name,
                         data[at + 46 + name_size:at + 46 + name_size + extra_size])
        # How the data is stored, its CRC and size, from the central header (the local one may
        # leave them to a descriptor after the data).
        central.method, central.crc, central.size = struct.unpack_from("<H4xII", data, at + 10)
        at += 46 + name_size + extra_size + comment_size
        if data[local_at:local_at + 4] != LOCAL:
            raise ValueError("no local header at %d for %r" % (local_at, name))
        flags = struct.unpack_from("<H", data, local_at + 6)[0]
        name_size, extra_size = struct.unpack_from("<HH", data, local_at + 26)
        local = Header("local", local_at, flags, data[local_at + 30:local_at + 30 + name_size],
                       data[local_at + 30 + name_size:local_at + 30 + name_size + extra_size])
        local.end = local_at + 30 + name_size + extra_size
        entries.append((central, local))
    return entries


def read(path):
    with open(path, "rb") as f:
        return f.read()


def windows_name(raw):
    """The name as a Japanese Windows reads it (U+FFFD where it is no Shift-JIS)."""
    return raw.decode("cp932", "replace")


def header_problems(header):
    where = "%s header %r" % (header.kind, header.name)
    problems = []
    if header.flags & UTF8_FLAG:
        problems.append("%s: the UTF-8 flag (bit 11) is set" % where)
    try:
        name = header.name.decode("cp932")
    except UnicodeDecodeError:
        return problems + ["%s: the name is no Shift-JIS" % where]
    paths = header.unicode_paths()
    if header.extra_left:
        problems.append("%s: the extra field ends in a piece of a field" % where)
    if header.name.isascii() and not paths:
        return problems
    if len(paths) != 1:
        return problems + ["%s: %d Unicode Path fields, want 1" % (where, len(paths))]
    field = paths[0]
    if field[:1] != b"\1":
        problems.append("%s: Unicode Path version %r, want 1" % (where, field[:1]))
    if len(field) < 5 or struct.unpack_from("<I", field, 1)[0] != zlib.crc32(header.name):
        problems.append("%s: the Unicode Path's CRC is not that of the name's bytes" % where)
    if field[5:] != name.encode("utf-8"):
        problems.append("%s: the Unicode Path's UTF-8 name %r is not the Shift-JIS name %s"
                        % (where, field[5:], name))
    return problems


def problems(data):
    """What is wrong with the headers of the zip's bytes."""
    try:
        entries = headers(data)
    except (ValueError, struct.error) as error:
        return ["not a zip as it should be: %s" % error]
    found = []
    for central, local in entries:
        found += header_problems(central) + header_problems(local)
        if (central.name, central.fields) != (local.name, local.fields):
            found.append("%r: the local header's name or extra fields differ from the central's"
                         % central.name)
    return found


def names_as_windows(path):
    """The zip's names as a Japanese Windows reads them, in the zip's order."""
    return [windows_name(central.name) for central, _ in headers(read(path))]


def contents(data, central, local):
    """An entry's data, unpacked."""
    body = data[local.end:local.end + central.size]
    if central.method == 8:
        body = zlib.decompress(body, -15)
    elif central.method != 0:
        raise ValueError("%r: compression method %d" % (central.name, central.method))
    if zlib.crc32(body) != central.crc:
        raise ValueError("%r: the data does not match its CRC" % central.name)
    return body


def extract_as_windows(path, folder):
    """Unpacks the zip into folder under the names a Japanese Windows reads."""
    data = read(path)
    for central, local in headers(data):
        name = windows_name(central.name)
        if name.startswith("/") or ".." in name.split("/"):
            raise ValueError("the zip holds a name that Windows cannot unpack: %r" % central.name)
        target = os.path.join(folder, *name.split("/"))
        if name.endswith("/"):
            os.makedirs(target, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(contents(data, central, local))


def main():
    data = read(sys.argv[1])
    for central, local in headers(data):
        print(windows_name(central.name))
        print("\n".join(central.dump() + local.dump()))
    found = problems(data)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
