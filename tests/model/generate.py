"""Seeded generator of kavom runs: arguments, a drawing "temp.txt", a batch
file "moto.bat" and what else lies in the working folder before the run.

Everything comes from one random.Random, so a case is reproduced from its seed.
"""

import math
import os
import sys

import generate_cad
import kavo_model

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import batch_files  # noqa: E402

SJIS_WORDS = [s.encode("cp932") for s in (
    "\u5bf8\u6cd5",            # dimension
    "\u9577\u3055",            # length
    "\uff12\uff15\uff10",      # full-width 250
    "\uff7b\uff72\uff7d\uff9e",  # half-width katakana, single bytes
    "\u8868\u793a",            # its first character ends in 0x5C
    "\u30bd\u30d5\u30c8",      # so does its first character here
    "\u58c1\u539a",
    "\u03c6",                  # a Greek letter, double byte
    "\u2252",                  # nearly equal
)]
ASCII_WORDS = [b"250", b"1,500", b"R5", b"R", b"25", b"A", b"C0.5", b"100.5", b"3-M12", b"@", b"#"]
ODD_TEXTS = [
    b"\x81", b"\xfc", b"x\x9f", b"\xe0",     # a lone lead byte at the end of the line
    b"\x81 x", b"\xe0 x", b"\x9f  x",       # a lead byte that takes the space after it as its second byte
    b"\x80 x", b"\xa0 x", b"\xdf x", b"\xfd x", b"\xff",  # bytes next to the lead ranges are characters
    b"a\tb",          # a tab is part of a field
    b"\x82\xa0 \x82\xa0",
]

LINE_ENDS = [b"\r\n"] * 12 + [b"\n"] * 5 + [b"\r"]


def pick(rng, seq):
    return seq[rng.randrange(len(seq))]


# ---- numbers ----

def plain(value, digits):
    s = "%.*g" % (digits, value)
    return s


def render(rng, value, exact=0.35):
    """A text that the number readers take for (about) value, in one of the
    forms they accept, sometimes with junk after it."""
    if not math.isfinite(value):
        return b"1e400" if value > 0 else b"-1e400"
    if rng.random() < 0.015:
        return pick(rng, [b"1e400", b"-1E400", b"1e-400", b"4.9e-324", b"1.7976931348623157e308", b"-0",
                          b"0x10", b"inf", b"nan", b"-", b"+.", b".e1", b"9" * 40, b"0." + b"0" * 30 + b"15",
                          # decimal texts at or next to a halfway point between two doubles
                          b"9007199254740993", b"9007199254740993.000000000000000000001", b"-9007199254740995",
                          b"2.2250738585072011e-308", b"1e23", b"8.98846567431158e307", b"0.1" + b"0" * 30 + b"1",
                          b"1.00000000000000011102230246251565404236316680908203125",
                          b"5.e2", b".5e1", b"+.5", b"-5.", b"1e+", b"1e-x", b"1.5E+3x", b"0001.5000", b"1d-2",
                          b"1D+2", b"1e99999999999999999999", b"-1e-99999999999999999999", b"0e99999999999999999999",
                          b"0.0000000000000000000001e25", b"1" + b"0" * 400 + b"e-398"])
    r = rng.random()
    if r < exact:
        s = repr(value)
        if s.endswith(".0") and rng.random() < 0.7:
            s = s[:-2]
    elif r < 0.55:
        s = plain(value, rng.randint(3, 17))
    elif r < 0.65:
        s = "%.*f" % (rng.randint(0, 6), value)
    else:
        s = "%.*e" % (rng.randint(1, 16), value)
        mantissa, exponent = s.split("e")
        letter = pick(rng, "eEdD")
        exp = int(exponent)
        sign = "+" if exp >= 0 and rng.random() < 0.5 else ""
        if rng.random() < 0.3:
            s = mantissa + letter + sign + "%03d" % exp if exp >= 0 else mantissa + letter + "-%03d" % -exp
        else:
            s = mantissa + letter + sign + str(exp)
        if rng.random() < 0.2 and "." in mantissa:  # move the point: 12.5 as 125e-1
            whole, frac = mantissa.split(".")
            s = whole + frac + letter + str(exp - len(frac))
    r = rng.random()
    if r < 0.06 and not s.startswith("-"):
        s = "+" + s
    elif r < 0.14:
        if s.startswith("0."):
            s = s[1:]           # ".5"
        elif s.startswith("-0."):
            s = "-" + s[2:]     # "-.5"
    elif r < 0.18 and s.lstrip("+-").isdigit():
        s += "."                # "5."
    elif r < 0.20 and s.lstrip("+-").isdigit():
        s = s[:1] + "00" + s[1:] if s[0] in "+-" else "00" + s
    if rng.random() < 0.06:
        s += pick(rng, ["mm", "x", ",5", "e", "E+", "d-", "..", ".5.5", "#", "\x81\x40"])
    return s.encode("latin-1")


def coordinate(rng):
    r = rng.random()
    if r < 0.06:
        return pick(rng, [0.0, 0.0, -0.0])  # on an axis
    if r < 0.4:
        return float(rng.randint(-500, 500))
    if r < 0.8:
        return round(rng.uniform(-1000, 1000), rng.randint(1, 4))
    if r < 0.94:
        return rng.uniform(-1e4, 1e4)
    if r < 0.97:
        return rng.uniform(-1e7, 1e7)
    return rng.uniform(-1, 1) * 10.0 ** rng.randint(-8, 17)  # written in the exponent form


# ---- records ----

def dimension_line(rng):
    """The numbers of a dimension line: P1 and P2."""
    x1, y1 = coordinate(rng), coordinate(rng)
    r = rng.random()
    length = pick(rng, [rng.uniform(0, 300), float(rng.randint(1, 300)), rng.uniform(0, 5), 100.0, 50.0])
    if rng.random() < 0.05:
        dx, dy = pick(rng, [(60.0, 80.0), (-80.0, 60.0), (30.0, -40.0), (100.0, 0.0), (0.0, -50.0)])
        return x1, y1, x1 + dx, y1 + dy  # lengths of 100 and 50, exactly
    if r < 0.25:
        angle = pick(rng, [0.0, math.pi])
    elif r < 0.45:
        angle = pick(rng, [math.pi / 2, -math.pi / 2])
    elif r < 0.65:
        angle = math.radians(15 * rng.randint(0, 23))
    elif r < 0.72:
        angle = pick(rng, [1e-4, -1e-4, 5e-4, math.pi / 2 + 1e-4])  # nearly level or upright
    elif r < 0.94:
        angle = rng.uniform(-math.pi, math.pi)
    else:
        return x1, y1, x1, y1  # zero length
    x2 = x1 + length * math.cos(angle)
    y2 = y1 + length * math.sin(angle)
    if rng.random() < 0.5:
        x2, y2 = round(x2, rng.randint(0, 12)), round(y2, rng.randint(0, 12))
    return x1, y1, x2, y2


def text_record(rng, line):
    x1, y1, x2, y2 = (v if math.isfinite(v) else 0.0 for v in line)
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    ux, uy = (dx / length, dy / length) if 0 < length < math.inf else (1.0, 0.0)
    t = rng.uniform(-0.2, 1.2)
    off = pick(rng, [rng.uniform(-20, 20), float(rng.randint(-10, 10)), 0.0])
    ax, ay = x1 + t * dx - off * uy, y1 + t * dy + off * ux
    k = pick(rng, [rng.uniform(1, 60), float(rng.randint(1, 40)), rng.uniform(0.3, 1.0)])
    kind = rng.random()
    if kind < 0.35:
        vx, vy = k * ux, k * uy          # along
    elif kind < 0.6:
        vx, vy = -k * ux, -k * uy        # against
    elif kind < 0.7:
        vx, vy = -k * uy, k * ux         # across
    elif kind < 0.78:
        vx, vy = k * ux, -k * uy         # the mirror image in an axis
    elif kind < 0.86:
        vx, vy = rng.uniform(-0.3, 0.3), rng.uniform(-0.3, 0.3)  # under the small-value rule
    elif kind < 0.92:
        vx, vy = 0.0, 0.0
    else:
        vx, vy = rng.uniform(-50, 50), rng.uniform(-50, 50)
    if rng.random() < 0.1:
        ax = rng.uniform(-0.4, 0.4)
    if rng.random() < 0.25:
        digits = rng.randint(0, 10)
        ax, ay, vx, vy = (round(v, digits) for v in (ax, ay, vx, vy))
    fields = [b"cs"] + [render(rng, v, 0.7) for v in (ax, ay, vx, vy)]
    n = rng.random()
    if n < 0.05:
        fields = fields[:rng.randint(1, 4)]   # fields missing
    elif n < 0.1:
        pass                                    # no text
    else:
        fields.append(text(rng))
    if rng.random() < 0.05:
        fields += [b"extra"] * rng.randint(1, 18)   # past the 20 slots too
    return join_fields(rng, fields)


def text(rng):
    r = rng.random()
    if r < 0.4:
        return pick(rng, ASCII_WORDS)
    if r < 0.75:
        return b"".join(pick(rng, SJIS_WORDS + ASCII_WORDS) for _ in range(rng.randint(1, 3)))
    if r < 0.92:
        sep = pick(rng, [b" ", b"  ", b" \x81\x40 "])
        return sep.join(pick(rng, SJIS_WORDS + ASCII_WORDS) for _ in range(rng.randint(2, 3)))
    return pick(rng, ODD_TEXTS)


def join_fields(rng, fields):
    if rng.random() < 0.85:
        line = b" ".join(fields)
    else:
        line = b"".join(f + b" " * rng.randint(1, 3) for f in fields).rstrip(b" ")
    if rng.random() < 0.05:
        line = b" " * rng.randint(1, 3) + line
    if rng.random() < 0.07:
        line += b" " * rng.randint(1, 2)
    return line


def header(rng, keyword, count, scales):
    n = pick(rng, [count] * 6 + [rng.randint(0, count), count + rng.randint(1, 6)])
    if scales:
        values = [render(rng, float(pick(rng, [1, 2, 5, 10, 20, 50, 100, 200, 1000, rng.randint(-5, 3000),
                                               0.5, 0.2, 0.25, 2.5, 1 / 3, rng.uniform(0, 3), 1e-3,
                                               4294967298, -2147483649, 99999999999, 2147483647])))
                  for _ in range(n)]
    else:
        values = [render(rng, pick(rng, [1.0, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 7.0, 10.0, 0.0,
                                         rng.uniform(0, 20), float(rng.randint(-2, 30))])) for _ in range(n)]
    return join_fields(rng, [keyword] + values)


def layer_group(rng):
    word = pick(rng, [b"lg%x" % rng.randint(0, 15)] * 8 + [
        b"lg", b"lgF", b"lgA", b"lg12", b"lgz", b"lg-", b"lg\x82\xa0", b"lg0x", b"lg+9", b"lgab",
        b"lg\x82a", b"lg\x815"])  # a double-byte character whose second byte is a group character
    return join_fields(rng, [word] + ([b"1"] if rng.random() < 0.2 else []))


def text_class(rng):
    r = rng.random()
    if r < 0.5:
        return b"cn%d" % rng.randint(1, 10)
    if r < 0.75:
        n = rng.choice([3, 3, 3, 0, 1, 2, 4])
        sizes = [render(rng, pick(rng, [2.5, 3.0, 5.0, 10.0, rng.uniform(0, 10)])) for _ in range(n)]
        return join_fields(rng, [pick(rng, [b"cn0", b"cn0", b"cn", b"cn00"])] + sizes)
    return join_fields(rng, [pick(rng, [b"cn11", b"cn-1", b"cn99", b"cn+5", b"cn123", b"cn1x", b"cn 3",
                                       b"cn\x82\xa0", b"cn-0", b"cnA", b"CN3",
                                       b"cn1\x82\xa0", b"cn\x821", b"cn\t4"]),  # lengths count bytes
                                 b"5", b"5", b"5"])


def noise(rng):
    return pick(rng, [
        b"", b"", b"   ", b"ly1", b"lc3", b"lt1", b"lw2", b"pt 10 20", b"ci 0 0 5 1 0 360",
        b"ch 0 0 10 0 " + pick(rng, SJIS_WORDS), b"HS 1 2 3", b"Hq", b"hd", b"#x", b"# 1", b"msg1",
        b"0 0 10 10", b"-0 5 6 7", b"0.0 0 0 -8", b".5 1 2 3", b"+.5 0 -9 0", b"5abc 1 1 1",
        b". 1 2 3", b"- 1 2 3", b"+. 1 2 3", b"e5 1 2 3", b".e5 1 2 3", b"msg", b"abc", b"\t1 2 3 4", b"cs", b"\x81\x40\x81\x40",
        b"hq", b"hq 1 2 3", b"lg5 3", b"#", b"\x81 cs 1 2 3 4", b"#\xe0 ", b"\xfd #", b"msg\x81",
    ])


def block(rng):
    lines = [pick(rng, [b"msg", b"msg", b"msg", b"msg 1", b" msg"])]
    line = dimension_line(rng)
    for i in range(rng.randint(0, 8)):
        r = rng.random()
        if r < 0.3 or i == 0 and r < 0.85:
            numbers = [render(rng, v) for v in dimension_line(rng)]
            line = [kavo_model.to_double(n) for n in numbers]  # aim the texts at the line as read
            extra = [render(rng, float(rng.randint(0, 9))) for _ in range(pick(rng, [0, 0, 0, 1, 3]))]
            lines.append(join_fields(rng, numbers + extra))
        elif r < 0.8:
            lines.append(text_record(rng, line))
        elif r < 0.87:
            lines.append(pick(rng, [layer_group, text_class])(rng))
        else:
            lines.append(noise(rng))
    if rng.random() < 0.85:
        lines.append(b"#")
    return lines


def drawing(rng):
    lines = []
    if rng.random() < 0.8:
        lines.append(pick(rng, [b"hq", b"hq", b"hq 1 0", b" hq"]))
    if rng.random() < 0.9:
        lines.append(header(rng, b"hs", 16, True))
    for keyword in (b"hcw", b"hch", b"hcd"):
        if rng.random() < 0.85:
            lines.append(header(rng, keyword, 10, False))
    for _ in range(rng.randint(0, 8)):
        r = rng.random()
        if r < 0.4:
            lines += block(rng)
        elif r < 0.55:
            lines.append(layer_group(rng))
        elif r < 0.7:
            lines.append(text_class(rng))
        elif r < 0.75:
            lines.append(text_record(rng, dimension_line(rng)))  # outside a block
        elif r < 0.78:
            lines.append(header(rng, pick(rng, [b"hs", b"hch"]), pick(rng, [16, 10]), rng.random() < 0.5))
        else:
            lines.append(noise(rng))
    return end_lines(rng, lines)


def end_lines(rng, lines):
    out = b""
    for i, line in enumerate(lines):
        last = i == len(lines) - 1
        out += line + (b"" if last and rng.random() < 0.1 else pick(rng, LINE_ENDS))
    r = rng.random()
    if r < 0.05:
        out += b"\x1a"
    elif r < 0.08:
        out += b"\x1a" + b"cs 1 2 3 4 after the end\r\n"
    elif r < 0.1 and out:
        cut = rng.randrange(len(out))
        out = out[:cut] + b"\x1a" + out[cut:]
    return out


# ---- batch files ----

def batch(rng):
    lines = []
    pool = [
        b"@echo off", b"REM #c \x90\xa1\x96\x40\x92\xb7\x82\xb3\x8e\x77\x92\xe8 (\x96\xb3\x8e\x77\x92\xe8-->\x91\x4f\x89\xf1\x92\x6c /L100) --> :/_/L",
        b"rem #c old prompt", b"echo #c", b"REM #C upper", b"REM\t#c tab", b"   REM   #c   spaced", b"#c alone",
        b"x #c", b"kavom.exe /M4 /L100 %1", b"  kavom.exe /M2 /L50 %1 > nul", b"KAVOM.EXE /M4 /L1 %1",
        b"c:\\jww\\kavom.exe /M4 /L1 %1", b"\"kavom.exe\" /M4 /L1 %1", b"kavom.exe #c", b"kavom.exe",
        b"kavom.exe\t/M4 /L1 %1", b"\tkavom.exe /M4", b"jw_win.exe /JWC", b"if \"%1\"==\"\" goto END",
        b":END", b"", b"", b"   ", b"echo \x90\xa1\x96\x40", b"set L=%1", b"kavom.exe /M4 /L100 %1 & echo \x83\x5c",
        b"kavom.exe  /M1", b"kavom.exe.bak /M4", b"REM #c \x81", b"kavom.exe \x81", b"REM\x81 #c",
        b"REM\xe0 #c", b"x\xfd #c", b"x\xa0 #c", b"kavom.exe\x9f /M4", b"kavom.exe\xfd /M4", b"\x81 kavom.exe",
    ]
    for _ in range(pick(rng, [0, 1, 2, 3, 5, 8, 12])):
        lines.append(pick(rng, pool))
    return end_lines(rng, lines)


# ---- arguments ----

# The modes to try are those of the zip's batch files (what each does is the model's own);
# "other" holds arguments that name none, among them the first number past the modes.
NAMED = sorted(set(batch_files.modes(batch_files.in_folder(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist"))).values()))
MODES = {mode.decode().strip("/"): [mode] for mode in NAMED}
PAST = next(b"/M%d" % n for n in range(1, 10) if b"/M%d" % n not in NAMED)
MODES["other"] = [b"", b"/m3", b"-M3", PAST, b"/M", b"/M33", b"/M3 ", b"-", b"/Embedding", b"/M\x82\xa0"]

SAFE_ENTRIES = [b"/L80", b"/L12.5", b"-L1e3", b"/L", b"/", b"-L+50", b"/L.5E2", b"/L0", b"/L80mm", b"/L99.995",
                b"/L1d2", b"-", b"/L100.", b"/L+80", b"/L-0", b"/L7/of-Letters+1.2"]
REFUSED_ENTRIES = [b"/L80&del *.*", b"/L8 0", b"/L80\"", b"/L%1", b"/L\x82\x50", b"/L80|x", b"/L80>nul",
                   b"/L^8", b"/L80;", b"/L80,5", b"/L\t8", b"/L_8", b"/L80\r", b"/L(80)", b"/L80!", b"-L8\x7f",
                   # allowed bytes, but no length of 0 or more after the prefix
                   b"/L/L80", b"/Lx", b"/L.", b"/L-", b"/Le5", b"/L-5", b"/L-.5", b"/LOTS/of-Letters+1.2"]


def setting_text(rng, limit):
    prefix = pick(rng, [b"/L", b"/L", b"-L", b"/X", b"/\x82"])
    return prefix + render(rng, limit)


def arguments(rng, mode_kind, entry_kind):
    mode = pick(rng, MODES[mode_kind])
    limit = pick(rng, [float(rng.randint(0, 300)), rng.uniform(0, 300), 0.0, 1e9,
                       # next to the lengths 100 and 50: the tolerance of 0.01 decides
                       99.99, 99.995, 99.98, 100.0, 49.99, 49.995, 49.9899,
                       # the lengths of the CAD-form drawings: 910 at 1/100, 4.55 at 2/1
                       910.0, 909.99, 1820.0, 3640.0, 4.55, 9.1])
    setting = pick(rng, [setting_text(rng, limit)] * 8 + [b"", b"/L", b"/", b"/L 80", b"/L\t80", b"-L80 x"])
    args = [mode, setting]
    if entry_kind == "none":
        if rng.random() < 0.3:
            args.append(b"")
        elif rng.random() < 0.3:
            args = args[:rng.randint(0, 2)]
    elif entry_kind == "safe":
        args.append(pick(rng, [setting_text(rng, limit)] * 3 + SAFE_ENTRIES))
    else:
        args.append(pick(rng, REFUSED_ENTRIES))
    r = rng.random()
    if r < 0.05:
        args.append(pick(rng, [b"/x", b"-y", b"/Automation", b"-embedding", b"/PT", b"/P", b""]))
    elif r < 0.06:
        args.append(pick(rng, [b"/p", b"-pt", b"/dde", b"-Unregister", b"/UNREGSERVER"]))  # no job
    elif r < 0.075:
        args.append(pick(rng, [b"temp.txt", b"missing.jwc"]))  # a document to open: no job
    return args


def case(rng, mode_kind, entry_kind):
    """One run: (arguments, files of the folder before it; None marks a directory)."""
    args = arguments(rng, mode_kind, entry_kind)
    files = {}
    if rng.random() < 0.96:
        files["temp.txt"] = pick(rng, [drawing, generate_cad.cad_drawing])(rng)
    if entry_kind != "none" and rng.random() < 0.88 or rng.random() < 0.1:
        files["moto.bat"] = batch(rng)
    r = rng.random()
    if r < 0.15:
        files["saki.bat"] = b"old saki\r\n"
    elif r < 0.18:
        files["saki.bat"] = None
    r = rng.random()
    if r < 0.1:
        files["jwc_temp.txt"] = b"old output\r\n"
    elif r < 0.11:
        files["jwc_temp.txt"] = None
    r = rng.random()
    if r < 0.03:
        files["jwc_temp.txt.new"] = b"left by a run that was killed\r\n"
    elif r < 0.04:
        files["jwc_temp.txt.new"] = None
    return args, files
