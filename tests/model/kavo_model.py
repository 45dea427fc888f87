"""An independent reference model of one kavom run, in plain Python.

Given the arguments and the files of the working folder before the run, it
gives the files after the run and the error reports that the run must show.
It is written to be read next to the description of the program, not next to
its C++ code: short, direct, no shortcuts. Python floats are IEEE doubles with
correctly rounded operations, float() parses correctly rounded and '%.15g' is
exact, so the arithmetic below is the program's, operation by operation.
"""

import math
import re

PROMPT_HEAD = "REM #c \u5bf8\u6cd5\u9577\u3055\u6307\u5b9a (\u7121\u6307\u5b9a-->\u524d\u56de\u5024 ".encode("cp932")
PROMPT_TAIL = b") --> :/_/L"
COMMAND_HEAD = b"kavom.exe /M4 "
COMMAND_TAIL = b" %1"
NEW_OUTPUT = "jwc_temp.txt.new"
SAFE_ENTRY = re.compile(rb"[A-Za-z0-9/+.\-]*\Z")
assert len(PROMPT_HEAD) == 37


# ---- lines, fields, numbers ----

def read_lines(data):
    """Text-mode reading: Ctrl-Z ends the input, CR LF and LF end a line."""
    z = data.find(b"\x1a")
    if z >= 0:
        data = data[:z]
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return lines


def write_lines(lines):
    return b"".join(line + b"\r\n" for line in lines)


def is_lead(byte):
    return 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC


def characters(text):
    """The CP932 characters of text: a lead byte with the byte after it, any other byte alone."""
    chars, i = [], 0
    while i < len(text):
        step = 2 if is_lead(text[i]) else 1
        chars.append(text[i:i + step])
        i += step
    return chars


def field_spans(line):
    """(start, end) of every non-empty space-separated piece, scanning CP932
    characters, so a lead byte takes the byte after it (even a space) along.
    A lone lead byte at the end swallows the appended delimiter: the rest of
    the line is then the last field."""
    text = line + b" "
    spans, start, i = [], 0, 0
    while i < len(text):
        if text[i] == 0x20:
            if i > start:
                spans.append((start, i))
            start = i + 1
            i += 1
        elif is_lead(text[i]):
            i += 2
        else:
            i += 1
    if start < len(line):
        spans.append((start, len(line)))
    return spans


def split(line):
    """The 20 field slots after a split; slots a line does not fill are empty."""
    fields = [line[a:b] for a, b in field_spans(line)][:20]
    return fields + [b""] * (20 - len(fields))


WHITE = rb"[ \t\n\v\f\r]*"
INT_RE = re.compile(WHITE + rb"([+-]?)([0-9]*)")
REAL_RE = re.compile(WHITE + rb"([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?)")


def to_int(text):
    """atoi, wrapping modulo 2**32."""
    m = INT_RE.match(text)
    n = int(m.group(2)) if m.group(2) else 0
    if m.group(1) == b"-":
        n = -n
    n %= 2**32
    return n - 2**32 if n >= 2**31 else n


def to_double(text):
    """atof: the longest number at the start; d and D are exponent letters too."""
    m = REAL_RE.match(text)
    if not m:
        return 0.0
    return float(m.group(1).decode().replace("d", "e").replace("D", "e"))


def holds_number(text):
    """Whether atof reads at least one digit from text: "0", "-0", ".5" do, ".", "-", "e5" do not."""
    return REAL_RE.match(text) is not None


def fmt(x):
    """'%.15g' as the Windows run-time writes it: three exponent digits, no -0."""
    if x == 0:
        return b"0"
    s = "%.15g" % x
    if "e" in s:
        mantissa, exponent = s.split("e")
        s = mantissa + "e" + exponent[0] + exponent[1:].rjust(3, "0")
    return s.encode()


# ---- the job state ----

class Doc:
    def __init__(self, mode, setting):
        self.mode = mode
        self.limit = to_double(setting[2:])
        self.scale = [0.0] * 16
        self.size = [[0.0] * 11 for _ in range(3)]  # height, width, spacing
        self.group = 0
        self.text_class = 0

    def height(self):
        return self.scale[self.group] * self.size[0][self.text_class]


# ---- placement ----

def sign(x, y):
    return 1.0 if x > 0 or (x == 0 and y >= 0) else -1.0


def record(numbers, text):
    if not all(math.isfinite(v) for v in numbers):
        return None  # no value, no move
    return b"cs " + b" ".join(fmt(v) for v in numbers) + b" " + text


def divide(a, b):
    """IEEE division, also by zero."""
    if b != 0:
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def turn(doc, x, y, vx, vy, text):
    n = math.sqrt(vx * vx + vy * vy)
    d = divide(doc.height(), n)
    return record(((x + vx) - d * vy, (d * vx + y) + vy, -vx, -vy), text)


def place(doc, dim_line, rec):
    """The text record rec placed against dim_line (None: its block has had no line of its own)."""
    if dim_line is None and doc.mode != b"/M1":
        return rec  # only the half turn needs no line
    x1, y1, x2, y2 = (to_double(f) for f in split(dim_line or b"")[:4])
    fields = split(rec)
    ax, ay, vx, vy = (0.0 if v * v < 0.1 else v for v in (to_double(f) for f in fields[1:5]))
    spans = field_spans(rec)
    text = rec[spans[5][0]:spans[-1][1]] if len(spans) > 5 else b""  # all of it, blanks inside kept
    dx, dy = x2 - x1, y2 - y1
    s = sign(dx, dy) * sign(vx, vy)
    if doc.mode == b"/M1":
        return turn(doc, ax, ay, vx, vy, text) or rec
    q = abs(dy * vx) - abs(dx * vy)
    if q * q > 0.01:
        return rec
    length = math.sqrt(dx * dx + dy * dy)
    h = doc.height()
    if doc.mode == b"/M4" and length - doc.limit > 0.01:
        return rec
    ux, uy = divide(dx, length), divide(dy, length)
    rx, ry = ax - x1, ay - y1
    along = ux * rx + uy * ry
    across = ux * ry - uy * rx
    b = -across - s * h
    x = (along * ux - b * uy) + x1
    y = (b * ux + along * uy) + y1
    if doc.mode in (b"/M3", b"/M4"):
        return record((x, y, vx, vy), text) or rec
    if doc.mode == b"/M2":
        return turn(doc, x, y, vx, vy, text) or rec
    return rec


# ---- the filter pass ----

def filter_drawing(doc, data):
    out, dim_line, in_block = [], None, False
    for line in read_lines(data):
        fields = split(line)
        f = fields[0]
        if f == b"hq":
            line = b"hd"
        if f == b"hs":
            doc.scale = [to_double(fields[g + 1]) for g in range(16)]
            continue
        if f in (b"hch", b"hcw", b"hcd"):
            kind = (b"hch", b"hcw", b"hcd").index(f)
            for c in range(1, 11):
                doc.size[kind][c] = to_double(fields[c])
            continue
        if f[:2] == b"lg":
            last = characters(f)[-1]
            if len(last) == 1 and last in b"abcdef":
                last = str(10 + b"abcdef".index(last)).encode()
            doc.group = to_int(last)
        if f[:2] == b"cn" and len(characters(f)) <= 4:
            c = to_int(f[2:])
            if 0 <= c <= 10:  # a class outside the table is ignored
                doc.text_class = c
                if c == 0:
                    doc.size[1][0] = to_double(fields[1])
                    doc.size[0][0] = to_double(fields[2])
                    doc.size[2][0] = to_double(fields[3])
        if f == b"msg":
            in_block, dim_line = True, None  # each block has its own line or none
        if f == b"#":
            in_block = False
        if in_block and holds_number(f):
            dim_line = line
        if f == b"cs" and in_block:
            line = place(doc, dim_line, line)
        out.append(line)
    return write_lines(out)


# ---- the batch rewrite ----

def rewrite_batch(setting, data):
    out = []
    for line in read_lines(data):
        fields = split(line)
        if fields[1] == b"#c":
            out.append(PROMPT_HEAD + setting + PROMPT_TAIL)
        elif fields[0] == b"kavom.exe":
            out.append(COMMAND_HEAD + setting + COMMAND_TAIL)
        else:
            out.append(line)
    return write_lines(out)


# ---- one run ----

SWITCH_WORDS_NO_JOB = (b"p", b"pt", b"dde")
SWITCH_WORDS_NO_JOB_ANY_CASE = (b"unregister", b"unregserver")


def run(args, files):
    """args: the arguments after the program name, as bytes. files: name ->
    bytes, or None for a directory. Returns (files after the run, the names
    that the error reports start with, exit status or None where the status is
    not fixed)."""
    files = dict(files)
    reports = []
    document, switch_word = None, False
    for a in args:
        if a[:1] in (b"/", b"-"):
            if a[1:] in SWITCH_WORDS_NO_JOB or a[1:].lower() in SWITCH_WORDS_NO_JOB_ANY_CASE:
                switch_word = True
        elif a and document is None:
            document = a
    if switch_word:
        # No job. What becomes of a document named with it is the framework's.
        return files, reports, None if document is not None else 0
    if document is not None:
        # No job; the document must exist and be readable.
        if not isinstance(files.get(document.decode("latin-1")), bytes):
            reports.append(document)
        return files, reports, 1 if reports else 0

    mode, setting, entry = (list(args) + [b""] * 3)[:3]
    if len(entry) > 2:  # the prefix alone ("/L", nothing typed) is no entry: the stored setting holds
        # An entry with a byte cmd could read as syntax, or without a length of 0 or more after
        # its prefix, is refused, and the run changes nothing: no saki.bat, no filtered drawing.
        if not SAFE_ENTRY.match(entry) or not holds_number(entry[2:]) or to_double(entry[2:]) < 0:
            return files, [entry], 1
        setting = entry
        if not isinstance(files.get("moto.bat"), bytes):
            reports.append(b"moto.bat")
        elif "saki.bat" in files and files["saki.bat"] is None:
            reports.append(b"saki.bat")
        else:
            files["saki.bat"] = rewrite_batch(setting, files["moto.bat"])
    doc = Doc(mode, setting)
    # The result is written as a new file beside "jwc_temp.txt" and put in its place only when
    # whole: a run that fails leaves "jwc_temp.txt" as it was, and no new file behind.
    if files.get(NEW_OUTPUT, b"") is None:
        reports.append(b"jwc_temp.txt")  # the new file cannot be made: temp.txt is not read
    elif not isinstance(files.get("temp.txt"), bytes):
        files.pop(NEW_OUTPUT, None)
        reports.append(b"temp.txt")
    elif "jwc_temp.txt" in files and files["jwc_temp.txt"] is None:
        files.pop(NEW_OUTPUT, None)
        reports.append(b"jwc_temp.txt")  # the new file cannot take a folder's place
    else:
        files.pop(NEW_OUTPUT, None)
        files["jwc_temp.txt"] = filter_drawing(doc, files["temp.txt"])
    return files, reports, 1 if reports else 0
