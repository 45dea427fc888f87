"""Worked cases that the model itself must reproduce before it judges the program."""

import os

import kavo_model as m

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
E2E_CASES = os.path.join(ROOT, "tests", "e2e", "cases")

H5 = 5.0
# dimension line, text record, mode, limit, text height, the record that must come back
PLACEMENTS = [
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M1", 150, H5, b"cs 70 30 -20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M2", 150, H5, b"cs 70 15 -20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M3", 150, H5, b"cs 50 10 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M4", 80, H5, b"cs 50 25 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"", 150, H5, b"cs 50 25 20 0 250"),
    (b"5 0 5 60", b"cs -6 40 0 -12 R5", b"/M3", 80, H5, b"cs 11 40 0 -12 R5"),
    (b"5 0 5 60", b"cs -6 40 0 -12 R5", b"/M2", 80, H5, b"cs 16 28 0 12 R5"),
    (b"5 0 5 60", b"cs -6 40 0 -12 R5", b"/M1", 80, H5, b"cs -1 28 0 12 R5"),
    (b"10 10 110 110", b"cs 60 50 10 -10 A", b"/M3", 150, H5, b"cs 53.5355339059327 56.4644660940672 10 -10 A"),
    (b"10 20 110 20", b"cs 50 25 20 0.2 250", b"/M3", 150, H5, b"cs 50 10 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0.35 250", b"/M3", 150, H5, b"cs 50 25 20 0.35 250"),
    (b"10 20 110 20.05", b"cs 50 25 20 0 250", b"/M3", 150, H5, b"cs 50 25 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M4", 99.995, H5, b"cs 50 10 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M4", 99.98, H5, b"cs 50 25 20 0 250"),
    (b"110 20 10 20", b"cs 50 25 20 0 250", b"/M3", 150, H5, b"cs 50 10 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 -20 0 250", b"/M3", 150, H5, b"cs 50 20 -20 0 250"),
    (b"10 20 110 20", b"cs 50 25 0.1 0.2 250", b"/M3", 150, H5, b"cs 50 10 0 0 250"),
    (b"", b"cs 50 25 20 0 250", b"/M1", 150, H5, b"cs 70 30 -20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/m3", 150, H5, b"cs 50 25 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M3", 150, 0.0, b"cs 50 15 20 0 250"),
    (b"10 20 110 20", b"cs 50 25 20 0 250", b"/M1", 150, 0.0, b"cs 70 25 -20 0 250"),
    (b"10 20 110 20", b"cs  50   25  20 0", b"/M3", 150, H5, b"cs 50 10 20 0 "),
    (b"10 20 110 20", b"cs 50 25 20 0 R  25 ", b"/M3", 150, H5, b"cs 50 10 20 0 R  25"),
    (b"10 20 10 20", b"cs 50 25 20 0 250", b"/M3", 150, H5, b"cs 50 25 20 0 250"),  # no value, no move
    (b"10 20 110 20", b"cs 50 25 0 0 250", b"/M1", 150, H5, b"cs 50 25 0 0 250"),
    # no line in the block: only the half turn moves the text
    (None, b"cs 50 25 20 0 250", b"/M1", 150, H5, b"cs 70 30 -20 0 250"),
    (None, b"cs 50 25 20 0 250", b"/M2", 150, H5, b"cs 50 25 20 0 250"),
    (None, b"cs 50 25 20 0 250", b"/M3", 150, H5, b"cs 50 25 20 0 250"),
    (None, b"cs 50 25 20 0 250", b"/M4", 150, H5, b"cs 50 25 20 0 250"),
    # a line on an axis, and a half-size text height from a decimal scale
    (b"0 -3000 910 -3000", b"cs 205 -2950 500 0 \"910", b"/M3", 100, 250.0, b"cs 205 -3300 500 0 \"910"),
    (b"-0 0 0.0 60", b"cs -6 40 0 -12 R5", b"/M3", 80, 2.5, b"cs 3.5 40 0 -12 R5"),
]


def check():
    """Raises AssertionError when the model misses one of the worked cases."""
    check_e2e()
    for line, rec, mode, limit, height, expected in PLACEMENTS:
        doc = m.Doc(mode, b"/L%r" % limit)
        doc.scale[0], doc.size[0][0] = 1, height
        got = m.place(doc, line, rec)
        assert got == expected, (line, rec, mode, got, expected)
    assert m.fmt(1.77635683940025e-15) == b"1.77635683940025e-015"
    assert m.fmt(1e15) == b"1e+015" and m.fmt(-0.0) == b"0"
    assert [m.to_int(t) for t in (b"12", b" -7x", b"+3.9", b"1e3", b"abc", b"", b"4294967297")] == [12, -7, 3, 1, 0, 0, 1]
    assert [m.to_double(t) for t in (b"2.5", b"-.5", b"1.5e2", b"1d3", b"7.25mm", b"3e", b"1,5", b"x", b"")] == \
        [2.5, -0.5, 150, 1000, 7.25, 3, 1, 0, 0]
    assert [t for t in (b"0", b"-0", b"0.0", b".5", b"+.5", b"5abc", b"\t1", b"\x0b-.0e", b".", b"-", b"+.", b"e5",
                        b".e5", b"#", b"cs", b"cn3", b"lg1", b"", b"+-1", b"\x81\x40")
            if m.holds_number(t)] == [b"0", b"-0", b"0.0", b".5", b"+.5", b"5abc", b"\t1", b"\x0b-.0e"]
    assert m.split(b"  a   b ")[:3] == [b"a", b"b", b""] and m.split(b"a\tb c")[:2] == [b"a\tb", b"c"]
    assert m.split(b"ab \x81")[:2] == [b"ab", b"\x81"] and m.split(b"\x81 ab")[:2] == [b"\x81 ab", b""]
    assert m.read_lines(b"a\r\nb\nc\rd\r\r\ne\x1af\n") == [b"a", b"b", b"c\rd\r", b"e"]
    assert m.read_lines(b"") == [] and m.read_lines(b"\n") == [b""] and m.read_lines(b"x") == [b"x"]
    saki = m.rewrite_batch(b"/L80", b"rem #c x\r\n  kavom.exe /M2 /L1 %1 >nul\nKAVOM.EXE\nREM\t#c")
    assert saki == m.PROMPT_HEAD + b"/L80) --> :/_/L\r\nkavom.exe /M4 /L80 %1\r\nKAVOM.EXE\r\nREM\t#c\r\n"


def read_folder(folder):
    files = {}
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        files[name] = None if os.path.isdir(path) else open(path, "rb").read()
    return files


def case_inputs(case):
    """The files a case starts with: its in/ folder and the shared drawings that it names (see
    tests/e2e/run_cases.py)."""
    files = read_folder(os.path.join(case, "in"))
    drawings = os.path.join(case, "drawings")
    for line in open(drawings).read().splitlines() if os.path.exists(drawings) else []:
        name, path = line.split(" ", 1)
        files[name] = open(os.path.join(ROOT, path), "rb").read()
    return files


def check_e2e(root=E2E_CASES):
    """The hand-written end-to-end cases: the model must give their expected files and status."""
    for name in sorted(os.listdir(root)):
        case = os.path.join(root, name)
        args = open(os.path.join(case, "args"), "rb").read().split(b"\n")
        if args[-1] == b"":
            args.pop()
        files, _, status = m.run(args, case_inputs(case))
        for file, data in read_folder(os.path.join(case, "expected")).items():
            assert files.get(file) == data, (name, file)
        absent = os.path.join(case, "absent")
        for file in open(absent).read().split() if os.path.exists(absent) else []:
            assert file not in files, (name, file)
        status_file = os.path.join(case, "status")
        expected = int(open(status_file).read()) if os.path.exists(status_file) else 0
        assert status in (None, expected), (name, status, expected)
