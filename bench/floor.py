"""The work floor of a drawing of dimensions, made of that drawing's own numbers (measure.py,
compare_builds.py).

The floor is what a filter must spend on a drawing of dimensions however it walks the records:
the copy of the file, plus, for each dimension (each "msg" record), its 8 numbers read (the
dimension line's 4, the "cs" record's 4) and the 4 of its new "cs" record written, each at the
best speed measured for them. The speeds are measured on the drawing's own numbers, in file
order, a prefix of up to LIMIT of each, so that no branch predictor learns their cycle:

- read: the number texts of the drawing, by std::from_chars and by our reader
  (BM_FloorStdFromChars, BM_FloorFieldToDouble); the faster counts;
- written: the numbers of the "cs" records in kavom's output (one run, the output then
  removed), by std::to_chars with 15 significant digits and by FormatG15
  (BM_FloorStdToChars15, BM_FloorFormatG15); the faster counts. 15 digits are what the program
  writes whatever the value; the shortest form would write up to 17 for a value the placement
  computes, another job.

The micro-benchmarks run once a round of timing.py's loop, after the commands, so that they
see the machine in the same states as kavom and the copy: the speed of a shared machine's cores
moves over seconds, and a floor measured before or after the rounds moves with it. The floor
is the copy's median plus the median of the rounds' costs of the numbers; the speeds are CPU
time. Both drawings are read as streams and only the prefixes are kept.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile

LIMIT = 1 << 20  # numbers in each list: a cycle far beyond what a predictor learns
OUTPUT = "jwc_temp.txt"
READ_WAYS = {"BM_FloorFieldToDouble": "our reader", "BM_FloorStdFromChars": "std::from_chars"}
WRITE_WAYS = {"BM_FloorFormatG15": "FormatG15", "BM_FloorStdToChars15": "std::to_chars, 15 digits"}


def records(path):
    """The records of a drawing, line ends stripped, read as a stream."""
    with open(path, "rb") as drawing:
        for line in drawing:
            yield line.rstrip(b"\r\n")


def dimension_numbers(path, with_line, out, limit=LIMIT):
    """Writes the numbers of the dimensions of `path` to `out` in file order, one a line, up to
    `limit`, and returns how many: in each message block, the 4 fields of its dimension line (a
    record that starts with a space; only if `with_line`) and fields 1 to 4 of its "cs"
    record."""
    count = 0
    in_block = False
    for record in records(path):
        numbers = ()
        if record == b"msg":
            in_block = True
        elif record == b"#":
            in_block = False
        elif in_block and record.startswith(b"cs "):
            numbers = record.split()[1:5]
        elif in_block and with_line and record.startswith(b" "):
            numbers = record.split()[:4]
        taken = numbers[:limit - count]
        out.write(b"".join(number + b"\n" for number in taken))
        count += len(taken)
        if count == limit:
            break
    return count


def dimensions_in(path):
    """The dimensions of a drawing: its "msg" records."""
    count = 0
    tail = b""
    with open(path, "rb") as drawing:
        while block := drawing.read(1 << 24):
            count += (tail + block).count(b"\nmsg\r\n")
            tail = block[-5:]  # a record cut by the block's edge is counted with the next
    return count


def written_numbers(folder, kavom_argv, out):
    """Writes the numbers of the "cs" records that one run of kavom writes in `folder` to
    `out`, as dimension_numbers does; returns how many."""
    output = os.path.join(folder, OUTPUT)
    subprocess.run(kavom_argv, cwd=folder, check=True, stderr=subprocess.DEVNULL)
    try:
        return dimension_numbers(output, False, out)
    finally:
        os.unlink(output)


def dimension_ns(ns):
    """One dimension's numbers at a round's speeds {benchmark: ns}: 8 read and 4 written, each
    the faster way."""
    return 8 * min(ns[way] for way in READ_WAYS) + 4 * min(ns[way] for way in WRITE_WAYS)


class FloorBench:
    """The floor's micro-benchmarks on the lists of one drawing (in FOLDER/temp.txt), kept in a
    folder of their own beside it while in use. Called, it runs each benchmark once and returns
    {benchmark: ns a number}."""

    def __init__(self, micro_bench, folder, kavom_argv, min_time=None):
        drawing = os.path.join(folder, "temp.txt")
        self._folder = tempfile.TemporaryDirectory(dir=folder)
        names = "|".join([*READ_WAYS, *WRITE_WAYS])
        self._command = [micro_bench, f"--benchmark_filter=^({names})$", "--benchmark_format=json"]
        if min_time is not None:
            self._command.append(f"--benchmark_min_time={min_time}")
        self.counts = {}
        for name, extract in (("numbers", lambda out: dimension_numbers(drawing, True, out)),
                              ("values", lambda out: written_numbers(folder, kavom_argv, out))):
            path = os.path.join(self._folder.name, f"{name}.txt")
            with open(path, "wb") as out:
                self.counts[name] = extract(out)
            self._command.append(f"--{name}={path}")
        if not all(self.counts.values()):
            self._folder.cleanup()
            sys.exit(f"no dimensions to read or write in {folder}")
        self.dimensions = dimensions_in(drawing)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._folder.cleanup()

    def __call__(self):
        result = subprocess.run(self._command, check=True, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        ns = {row["name"]: 1e9 / row["items_per_second"]
              for row in json.loads(result.stdout)["benchmarks"]}
        missing = (set(READ_WAYS) | set(WRITE_WAYS)) - ns.keys()
        if missing:
            sys.exit(f"no run of {', '.join(sorted(missing))}")
        return ns

    def numbers_seconds(self, rounds):
        """The drawing's numbers at the speeds of `rounds` (timing.py's, with what this bench
        returned): the median of the rounds' costs of a dimension, times the dimensions."""
        per_dimension = statistics.median(dimension_ns(r.alongside) for r in rounds)
        return self.dimensions * per_dimension / 1e9

    def describe(self, rounds):
        """The floor's parts, each speed the median of the rounds'."""
        def part(verb, count, ways):
            medians = sorted((statistics.median(r.alongside[way] for r in rounds), name)
                             for way, name in ways.items())
            return (f"{count} numbers {verb} in {medians[0][0]:.1f} ns ({medians[0][1]}; "
                    f"{medians[1][1]} {medians[1][0]:.1f})")
        per_dimension = statistics.median(dimension_ns(r.alongside) for r in rounds)
        return (f"{part('read', self.counts['numbers'], READ_WAYS)}, "
                f"{part('written', self.counts['values'], WRITE_WAYS)}: "
                f"{per_dimension:.0f} ns a dimension, {self.dimensions} dimensions")
