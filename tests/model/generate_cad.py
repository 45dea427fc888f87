"""Seeded drawings in the form the CAD program writes, for the generator of kavom runs.

Coordinates in real mm from the paper centre (so lines on the axes are common), a header of
several records closed by "#", line records that begin with a space, dimension values that
begin with a double quote, a scale for each layer group (decimal on enlarged drawings) and,
at times, the layer-state tail after the data.
"""

import math


def pick(rng, seq):
    return seq[rng.randrange(len(seq))]


def sjis(*texts):
    return [t.encode("cp932") for t in texts]


CAD_SCALES = [100.0, 100.0, 50.0, 200.0, 30.0, 20.0, 1.0, 0.5, 0.5, 0.2, 0.25, 2.5, 1 / 3]
CAD_FONTS = sjis("\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", "\uff2d\uff33 \u660e\u671d", "Arial")
CAD_NAMES = sjis("\u5e73\u9762\u56f3", "\u901a\u308a\u82af", "\u5bf8\u6cd5", "\u30bd\u30d5\u30a1",
                 "\u8868\u793a", "A-1", "", "\u58c1 \u539a", "lgb", "\uff11\uff26")
CAD_VALUES = sjis("910", "3,640", "1,820", "455", "R455", "\u03c612", "45\u00b0", "2.5", "1,000",
                  "\u5bf8\u6cd5", "12.75", "\uff19\uff11\uff10")


def cad_number(rng, value):
    """A number as the CAD program writes it; a 0 now and then in another form."""
    if value == 0:
        return pick(rng, [b"0"] * 4 + [b"-0", b"0.0"])
    return ("%.15g" % value).encode()


def cad_record(rng, keyword, numbers, text=None):
    fields = [cad_number(rng, v) for v in numbers]
    line = keyword + b" " + b" ".join(fields) if keyword else b" " + b" ".join(fields)
    return line if text is None else line + b" " + text


def cad_dimension(rng, scale, heights, text_class):
    """One dimension as a message block: its line, then its value along it, near it."""
    grid = pick(rng, [910.0, 455.0, 1820.0, 100.0, 3640.0]) * scale / 100
    x1, y1 = (grid * pick(rng, [0, 0, 0, 1, -1, 2, -3, 4]) for _ in range(2))
    length = grid * rng.randint(1, 4)
    angle = pick(rng, [0.0, 0.0, math.pi, math.pi / 2, -math.pi / 2, math.pi / 4, math.radians(30),
                       rng.uniform(-math.pi, math.pi)])
    c, s = (round(f(angle), 15) for f in (math.cos, math.sin))
    x2, y2 = x1 + length * c, y1 + length * s
    ux, uy = c, s
    h = scale * heights[text_class]
    width = h * rng.randint(2, 6) * pick(rng, [1.0, 0.8])
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    gap = pick(rng, [50 * scale / 100, h / 5, 0.0])
    kind = rng.random()
    if kind < 0.6:      # reading along the line, above it or below it
        vx, vy = width * ux, width * uy
        off = pick(rng, [gap, gap, -gap - h])
        ax, ay = mx - width / 2 * ux - off * uy, my - width / 2 * uy + off * ux
    elif kind < 0.8:    # reading against it
        vx, vy = -width * ux, -width * uy
        off = pick(rng, [gap, -gap - h])
        ax, ay = mx + width / 2 * ux + off * uy, my + width / 2 * uy - off * ux
    else:               # across it
        vx, vy = -width * uy, width * ux
        ax, ay = mx + gap * ux, my + gap * uy
    value = b"\"" + pick(rng, CAD_VALUES) if rng.random() < 0.9 else pick(rng, CAD_VALUES)
    line = cad_record(rng, b"", (x1, y1, x2, y2))
    text = cad_record(rng, b"cs", (ax, ay, vx, vy), value)
    lines = [b"msg"] + ([b"lc%d" % rng.randint(1, 9)] if rng.random() < 0.3 else [])
    r = rng.random()
    if r < 0.75:
        lines += [line, text]
    elif r < 0.85:
        lines += [text]                   # no line of its own
    elif r < 0.92:
        lines += [text, line]             # the line comes after the text
    else:
        lines += [line, text, cad_record(rng, b"cs", (ax, ay - h, vx, vy), pick(rng, CAD_VALUES))]
    return lines + [b"#"]


def cad_header(rng, scales, heights):
    paper = pick(rng, [(420.0, 297.0), (594.5, 420.5), (210.0, 148.5)])
    lines = [b"hq", b"hk %d" % pick(rng, [0, 0, 1]),
             b"hcc" + b"".join(b"%7d" % rng.randint(1, 9) for _ in range(16)),
             cad_record(rng, b"hn", (-paper[0], -paper[1], paper[0], paper[1])),
             b"file=C:\\jww\\" + pick(rng, CAD_NAMES) + b"\\x.jww",
             b"hs " + b" ".join(("%.15g" % v).encode() for v in scales)]
    widths = [rng.choice([2.0, 2.5, 3.0, 3.5, 4.0, 5.0]) for _ in range(11)]
    spacing = [rng.choice([0.0, 0.0, 0.5, 1.0]) for _ in range(11)]
    for keyword, values in ((b"hcw", widths), (b"hch", heights), (b"hcd", spacing)):
        lines.append(keyword + b" " + b" ".join(("%.15g" % v).encode() for v in values[1:]))
    lines.append(b"cn\"$<" + pick(rng, CAD_FONTS) + b">")
    return lines + [b"#"]


def cad_tail(rng, groups):
    lines = [b"#"]
    for g in groups if rng.random() < 0.5 else range(16):
        lines += [b"lg%x %d" % (g, pick(rng, [11, 10, 2, 1])), b"lgn" + pick(rng, CAD_NAMES)]
        for layer in range(pick(rng, [1, 2, 16])):
            lines += [b"ly%x %d" % (layer, pick(rng, [11, 2, 1])), b"lyn" + pick(rng, CAD_NAMES)]
    return lines


def cad_drawing(rng):
    scales = [pick(rng, CAD_SCALES) if rng.random() < 0.5 else 100.0 for _ in range(16)]
    heights = [0.0] + [rng.choice([2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 7.0, 10.0]) for _ in range(10)]
    lines = cad_header(rng, scales, heights)
    groups = sorted(rng.sample(range(16), pick(rng, [1, 1, 2, 3, 4])))
    text_class = 0
    for g in groups:
        lines += [b"lg%x" % g, b"ly%x" % rng.randint(0, 15), b"lc%d" % rng.randint(1, 9), b"lt1"]
        for _ in range(rng.randint(1, 6)):
            r = rng.random()
            if r < 0.6:
                if rng.random() < 0.4:
                    text_class = rng.randint(1, 10)
                    lines.append(b"cn%d" % text_class)
                lines += cad_dimension(rng, scales[g], heights, text_class)
            elif r < 0.8:
                x, y = (rng.randint(-4, 4) * 910.0 for _ in range(2))
                lines.append(cad_record(rng, b"", (x, y, pick(rng, [0.0, x + 910]), y)))
            elif r < 0.9:
                lines.append(cad_record(rng, b"ch", (rng.randint(-9, 9) * 100.0, 0.0, 500.0, 0.0),
                                        b"\"" + pick(rng, CAD_VALUES)))  # a value drawn as a plain text
            else:
                lines.append(cad_record(rng, b"ci", (0.0, 0.0, 455.0)))
    if rng.random() < 0.5:
        lines += cad_tail(rng, groups)
    return b"".join(line + b"\r\n" for line in lines)
