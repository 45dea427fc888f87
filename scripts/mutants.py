#!/usr/bin/env python3
"""Mutation check: how many small faults do the tests catch?

Samples N single-token mutants of the core's sources (an operator swapped, a literal moved by
one, a statement deleted), and for each one: writes it into the file, rebuilds the release
preset, runs the tests until the first failure (the unit tests first, then the rest through
ctest --stop-on-failure) and puts the file back. With --windows it samples the Windows
program's own layers instead (src/framework, src/ui, src/platform/win32), rebuilds the
windows64 preset and runs its tests under Wine, in the order ctest lists them. Prints each
mutant the tests let live with its line before and after, and last "killed K of M" (mutants
that do not compile are counted apart and not in M).

The mutants judged equivalent, which no input tells from the program, are listed in
scripts/equivalent_mutants.txt, each named by its file, function and lines, with its reason. One
of them that lives is counted apart, not as a survivor; one that the tests kill is reported, as
is an entry that no longer names a mutant of the code (--check-equivalents checks only that,
without a build).

    scripts/mutants.py -n 200 --seed 7            # in this tree, reusing build/release
    scripts/mutants.py -n 200 --seed 7 --copy     # in a copy of HEAD: keep editing meanwhile
    scripts/mutants.py --only src/text/number.cpp:41:16   # the mutants at one place again
    scripts/mutants.py --list                     # how many mutants each file has
    scripts/mutants.py -n 40 --in src/records/record_stream.cpp   # a sample of one file
    scripts/mutants.py -n 60 --seed 3 --windows   # the Windows layers, under Wine
    scripts/mutants.py --check-equivalents        # the list of equivalents against the code

The core is every source under src/ that the release build compiles, and the headers beside
them (found by path, so files may move); the Windows layers are what the windows64 build
compiles under their three folders, and the headers beside them. In this tree the tool
refuses to start while a file to mutate has uncommitted changes, and puts every file back
whatever happens. With --asan, a mutant that the release tests let live gets a second chance
against the asan preset's build and tests (a read past the end that changes no result is seen
only there). For developers before they resolve an issue that touches the code it samples; it
takes minutes to hours, so it is no part of scripts/test.sh.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINDOWS_LAYERS = ("src/framework/", "src/ui/", "src/platform/win32/")
# Every core, as the other scripts build, unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
JOBS = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
# The mutants judged equivalent: no input tells them from the program (read_equivalents).
EQUIVALENTS = os.path.join(ROOT, "scripts", "equivalent_mutants.txt")
EQUIVALENT_KEYS = ("file", "in", "under", "before", "after", "why")
# The test that checks the list against the sources: a mutant changes a source and so fails it,
# whatever the program then does, so it is not among the tests a mutant must pass.
EQUIVALENTS_TEST = "mutants.equivalents"

TOKEN = re.compile(r"""
  (?P<comment>//[^\n]*|/\*.*?\*/)
| (?P<pre>^[ \t]*\#(?:[^\n\\]|\\.)*)
| (?P<string>(?:u8|[uUL])?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
| (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])+')
| (?P<number>(?:0[xX][0-9a-fA-F']+|\d[\d']*(?:\.[\d']*)?(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?)[uUlLfF]*)
| (?P<ident>[A-Za-z_]\w*)
| (?P<op>\.\.\.|<<=|>>=|<=>|::|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|[-+*/%&|^!~<>=?:;,.(){}\[\]])
| (?P<space>\s+)
| (?P<other>.)
""", re.S | re.M | re.X)

OPERATORS = {
    "==": ["!="], "!=": ["=="],
    "<": ["<=", ">="], "<=": ["<", ">"], ">": [">=", "<="], ">=": [">", "<"],
    "&&": ["||"], "||": ["&&"],
    "+": ["-"], "-": ["+"], "*": ["/"], "/": ["*"], "%": ["/"],
    "++": ["--"], "--": ["++"], "+=": ["-="], "-=": ["+="], "*=": ["/="], "/=": ["*="],
    "<<": [">>"], ">>": ["<<"], "&": ["|"], "|": ["&"], "^": ["|"], "&=": ["|="], "|=": ["&="],
    "!": [""], "~": [""],
}
# Names before "*" or "&" that make it part of a type ("const char* p"), not an operator.
TYPE_WORDS = {"char", "int", "void", "auto", "double", "bool", "long", "short", "unsigned",
              "signed", "float", "const", "size_t", "string", "string_view"}
STATEMENT_KEYWORDS = {"return", "const", "constexpr", "static", "auto", "if", "else", "for",
                      "while", "do", "switch", "case", "default", "using", "namespace", "struct",
                      "class", "enum", "template", "typename", "inline", "bool", "int", "char",
                      "double", "void", "unsigned", "long", "std", "goto", "throw", "try",
                      "catch", "public", "private", "protected", "extern", "static_assert"}
# After such a name, the next statement to the end of its ";" may be deleted on its own.
CONTROL = {"if", "while", "for", "else"}
# Names before "(" that open a statement's block, not a function's body.
CONTROL_WORDS = {"if", "while", "for", "switch", "catch"}


class Token:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end


def tokenize(source):
    tokens = []
    for match in TOKEN.finditer(source):
        kind = match.lastgroup
        if kind == "delim":
            kind = "string"
        if kind in ("space", "comment", "pre"):
            continue
        tokens.append(Token(kind, match.group(), match.start(), match.end()))
    return tokens


def template_brackets(tokens):
    """Indexes of the "<" and ">" tokens that bracket template arguments."""
    allowed = {"::", ",", "*", "&", "const"}
    brackets = set()
    for i, token in enumerate(tokens):
        if token.text != "<" or i == 0 or tokens[i - 1].kind != "ident":
            continue
        depth, j, inner = 1, i + 1, {i}
        while j < len(tokens) and depth > 0:
            t = tokens[j]
            if t.text == "<":
                depth += 1
            elif t.text == ">":
                depth -= 1
            elif t.text == ">>":
                depth -= 2
            elif not (t.kind in ("ident", "number") or t.text in allowed):
                break
            if t.text in ("<", ">", ">>"):
                inner.add(j)
            j += 1
        if depth <= 0:
            brackets |= inner
    return brackets


def is_operator_use(tokens, i):
    """Whether the "*" or "&" at i is an operator, not part of a type or an address-of."""
    previous = tokens[i - 1] if i > 0 else None
    following = tokens[i + 1] if i + 1 < len(tokens) else None
    if previous is None or following is None:
        return False
    if previous.text in TYPE_WORDS or previous.text.endswith("_t") or previous.text == ">":
        return False
    if following.text in (")", ",", ">", "=", "&", "*"):
        return False
    if previous.kind == "ident" and previous.text[:1].isupper() and following.kind == "ident":
        return False  # "LeadByteTable& lead"
    if previous.text == ")" and closes_control(tokens, i - 1):
        return False  # "while (p != end) *out++ = ..."
    return previous.kind in ("ident", "number") or previous.text in (")", "]")


def closes_control(tokens, i):
    """Whether the ")" at i closes the condition of if, while or for."""
    depth = 0
    for k in range(i, -1, -1):
        depth += tokens[k].text == ")"
        depth -= tokens[k].text == "("
        if depth == 0:
            return k > 0 and tokens[k - 1].text in CONTROL
    return False


def literal_mutants(token):
    text = token.text
    if token.kind == "number":
        match = re.fullmatch(r"(0[xX])?([0-9a-fA-F']+)([uUlL]*)", text)
        if not match or "." in text or (not match.group(1) and re.search(r"[a-fA-F]", match.group(2))):
            return []
        base = 16 if match.group(1) else 10
        value = int(match.group(2).replace("'", ""), base)
        results = []
        for changed in (value + 1, value - 1):
            if changed < 0:
                continue
            digits = format(changed, "X" if base == 16 else "d")
            results.append((match.group(1) or "") + digits + match.group(3))
        return results
    if token.kind == "char":
        match = re.fullmatch(r"'([ -~])'", text)
        if not match or match.group(1) in "'\\":
            return []
        code = ord(match.group(1))
        return ["'%s'" % chr(c) for c in (code - 1, code + 1) if 32 <= c < 127 and chr(c) not in "'\\"]
    if text in ("true", "false"):
        return ["false" if text == "true" else "true"]
    return []


def statement_end(tokens, i):
    """The index of the ";" that ends the expression statement starting at i, or None."""
    depth = 0
    for j in range(i, len(tokens)):
        text = tokens[j].text
        if text in ("(", "["):
            depth += 1
        elif text in (")", "]"):
            depth -= 1
        elif text in ("{", "}"):
            return None
        elif text == ";" and depth == 0:
            return j
    return None


def is_statement_start(tokens, i, source):
    token = tokens[i]
    if token.text in ("break", "continue"):
        return True
    if token.text in ("++", "--"):
        return True
    if token.kind != "ident" or token.text in STATEMENT_KEYWORDS:
        return False
    j = i + 1
    while j + 1 < len(tokens) and tokens[j].text == "::" and tokens[j + 1].kind == "ident":
        j += 2
    return j < len(tokens) and tokens[j].text in (
        "(", "=", "+=", "-=", "*=", "/=", "|=", "&=", "<<=", ">>=", "++", "--", ".", "->", "[")


def statement_mutants(tokens, source):
    """(start, end) of the statements that may be deleted: expression statements that begin a
    line, or follow a control word's condition on the same line."""
    spans = []
    for i, token in enumerate(tokens):
        line_start = source.rfind("\n", 0, token.start) + 1
        begins_line = source[line_start:token.start].strip() == ""
        after_control = i > 0 and (tokens[i - 1].text == "else" or (
            tokens[i - 1].text == ")" and closes_control(tokens, i - 1)))
        if not (begins_line or after_control) or not is_statement_start(tokens, i, source):
            continue
        end = statement_end(tokens, i)
        if end is not None:
            spans.append((token.start, tokens[end].start))
    return spans


def named_blocks(tokens):
    """(start, end, name) of every function body and class: from its name to its closing brace,
    so that a constructor's member initializers are the constructor's."""
    opening, parens = {}, []
    for i, token in enumerate(tokens):
        if token.text == "(":
            parens.append(i)
        elif token.text == ")" and parens:
            opening[i] = parens.pop()
    blocks, braces = [], []
    for i, token in enumerate(tokens):
        if token.text == "{":
            braces.append(block_name(tokens, i, opening))
        elif token.text == "}" and braces:
            named = braces.pop()
            if named is not None:
                blocks.append((tokens[named].start, token.end, tokens[named].text))
    return blocks


def block_name(tokens, i, opening):
    """The index of the name of the function or class whose body opens at tokens[i], or None
    for any other brace (a statement's block, a lambda, an initializer, a namespace)."""
    k = i - 1
    while k >= 0 and tokens[k].text in ("const", "noexcept", "override", "final", "mutable"):
        k -= 1
    if k >= 0 and tokens[k].text == ")":
        while k in opening:
            name = opening[k] - 1
            if name < 0 or tokens[name].kind != "ident" or tokens[name].text in CONTROL_WORDS:
                return None
            if name >= 2 and tokens[name - 1].text in (",", ":") and tokens[name - 2].text == ")":
                k = name - 2  # a member initializer: the constructor's name is further back
                continue
            return name
        return None
    while k >= 0 and tokens[k].text not in (";", "{", "}", ")"):
        if tokens[k].text in ("class", "struct", "union") and tokens[k + 1].kind == "ident":
            return k + 1
        k -= 1
    return None


class Mutant:
    def __init__(self, path, source, start, end, replacement):
        self.path, self.start, self.end, self.replacement = path, start, end, replacement
        self.scope = ""  # the function or class it is in (mutants_of), "" outside any
        self.line = source.count("\n", 0, start) + 1
        self.column = start - (source.rfind("\n", 0, start) + 1) + 1
        self.original = source[start:end]

    def apply(self, source):
        return source[:self.start] + self.replacement + source[self.end:]

    def place(self):
        return "%s:%d:%d" % (self.path, self.line, self.column)

    def describe(self):
        if self.replacement == "" and self.original not in OPERATORS:
            return "statement deleted"
        return "`%s` -> `%s`" % (self.original, self.replacement)

    def lines(self, source):
        """The lines the mutant changes, before and after (several when a deleted statement
        spans them)."""
        mutated = self.apply(source)
        line_start = source.rfind("\n", 0, self.start) + 1
        old_end = source.find("\n", self.end)
        new_end = mutated.find("\n", self.start + len(self.replacement))
        old = source[line_start:old_end if old_end >= 0 else None]
        new = mutated[line_start:new_end if new_end >= 0 else None]
        return old.strip(), new.strip()

    def diff(self, source):
        return "  - %s\n  + %s" % self.lines(source)

    def identity(self, source):
        """What names the mutant however the code around it moves: its file, the function or
        class it is in, its lines before and after, and the line above them (the nearest that is
        not blank), each with every run of white space made one blank."""
        line_start = source.rfind("\n", 0, self.start) + 1
        above = source[:line_start].rstrip().rpartition("\n")[2]
        return tuple([self.path, self.scope] + [" ".join(line.split())
                                                for line in self.lines(source) + (above,)])


def mutants_of(path, source):
    tokens = tokenize(source)
    templates = template_brackets(tokens)
    found = []
    for i, token in enumerate(tokens):
        if token.kind == "op" and token.text in OPERATORS and i not in templates:
            if token.text in ("*", "&") and not is_operator_use(tokens, i):
                continue
            if token.text in ("<", ">", ">>") and tokens[i - 1].text == "operator":
                continue
            for replacement in OPERATORS[token.text]:
                found.append(Mutant(path, source, token.start, token.end, replacement))
        else:
            for replacement in literal_mutants(token):
                found.append(Mutant(path, source, token.start, token.end, replacement))
    for start, end in statement_mutants(tokens, source):
        found.append(Mutant(path, source, start, end, ""))
    blocks = named_blocks(tokens)
    for mutant in found:  # the innermost function or class around it
        mutant.scope = max((b for b in blocks if b[0] <= mutant.start < b[1]),
                           default=(0, 0, ""))[2]
    return found


def run(command, cwd, timeout=None, env=None):
    """Runs quietly; True when it succeeded, None when it timed out."""
    try:
        result = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None
    return result.returncode == 0


def mutated_files(tree, build, windows):
    """The sources to mutate, found by path: what the build compiles under src/ (the core, or
    with windows only the Windows layers), and the headers in the same folders."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        compiled = {os.path.relpath(entry["file"], tree) for entry in json.load(f)}
    sources = {p for p in compiled if p.startswith("src/") and
               p.startswith(WINDOWS_LAYERS) == windows}
    folders = {os.path.dirname(p) for p in sources}
    headers = set()
    for folder in folders:
        for name in os.listdir(os.path.join(tree, folder)):
            if name.endswith(".h"):
                headers.add(os.path.join(folder, name))
    return sorted(sources | headers)


class Tests:
    """The tests of one build: each GoogleTest program run once, stopping at its first failure,
    then every other test through ctest, stopping at the first failure."""

    def __init__(self, tree, build, preset, jobs=JOBS):
        self.tree, self.build, self.preset, self.jobs = tree, build, preset, jobs
        listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                 cwd=tree, capture_output=True, check=True)
        programs, others = {}, []
        for test in json.loads(listing.stdout)["tests"]:
            command = test.get("command") or []
            # A case a test, or (under the sanitizers) the program one test named after it.
            if any(arg.startswith("--gtest_filter=") for arg in command) or \
                    (command and os.path.basename(command[0]) == test["name"]):
                directory = next((p["value"] for p in test.get("properties", [])
                                  if p["name"] == "WORKING_DIRECTORY"), build)
                programs[command[0]] = directory
            elif test["name"] != EQUIVALENTS_TEST:
                others.append(test["name"])
        self.programs = sorted(programs.items())
        self.others = "^(%s)$" % "|".join(re.escape(name) for name in others)
        self.env = dict(os.environ)
        if preset == "asan":
            self.env.update(ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1")
        # Until calibrated: generous. A mutant that loops for ever counts as caught.
        self.unit_timeouts = {program: 600 for program, _ in self.programs}
        self.others_timeout = 1200

    def passes(self, timings=None):
        """True when every test passes; False (or None: timed out) at the first failure."""
        for program, directory in self.programs:
            started = time.monotonic()
            ok = run([program, "--gtest_fail_fast", "--gtest_brief=1"], directory,
                     timeout=self.unit_timeouts[program], env=self.env)
            if timings is not None:
                timings[program] = time.monotonic() - started
            if not ok:
                return ok
        started = time.monotonic()
        # No test found is an error: a list that matched nothing would let every mutant live.
        ok = run(["ctest", "--test-dir", self.build, "--stop-on-failure", "--no-tests=error",
                  "-j", self.jobs, "--timeout", "120", "-R", self.others], self.tree,
                 timeout=self.others_timeout, env=self.env)
        if timings is not None:
            timings["others"] = time.monotonic() - started
        return ok

    def calibrate(self):
        """Runs the tests on the unchanged build: they must pass. A mutant's tests may then take
        ten times as long (at least 30 s a program) before they count as caught (an endless
        loop); the load of a shared machine moves the times a few times over, no more."""
        started = time.monotonic()
        timings = {}
        if not self.passes(timings):
            sys.exit("the tests of the %s build fail without any mutant" % self.preset)
        for program in self.unit_timeouts:
            self.unit_timeouts[program] = max(30, int(10 * timings[program]))
        self.others_timeout = max(120, int(5 * timings["others"]))
        return time.monotonic() - started


def build(tree, preset):
    return run(["cmake", "--build", "--preset", preset, "-j", JOBS], tree)


def configure_and_build(tree, preset):
    if not run(["cmake", "--preset", preset], tree) or not build(tree, preset):
        sys.exit("the %s preset does not build in %s" % (preset, tree))


def dirty(tree, files):
    status = subprocess.run(["git", "status", "--porcelain", "--"] + files, cwd=tree,
                            capture_output=True, text=True, check=True)
    return status.stdout.strip()


class Equivalent:
    """An entry of the list of mutants judged equivalent: what names the mutant, one line of
    why, and where in the list it stands."""

    def __init__(self, fields, where):
        self.path, self.scope = fields["file"], fields.get("in", "")
        self.before, self.after, self.under = (" ".join(fields.get(key, "").split())
                                               for key in ("before", "after", "under"))
        self.why, self.where = fields["why"], where

    def key(self):
        return (self.path, self.scope, self.before, self.after, self.under)

    def matches(self, identity):
        """Whether a mutant of this identity (Mutant.identity) is this entry's."""
        return (identity[:4] == self.key()[:4]) and self.under in ("", identity[4])


def read_equivalents(list_path=EQUIVALENTS):
    """The entries of the list: blocks of "key: value" lines, one block a mutant, blank lines
    between them; lines that start with "#" are comments. The keys: file; in, the function or
    class around the line (left out outside any); under, the line above it (only where two
    mutants would otherwise read the same); before; after; why."""
    name = os.path.relpath(list_path, ROOT)
    with open(list_path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    blocks, block = [], []
    for number, line in enumerate(lines + [""], 1):
        if line.strip() and not line.startswith("#"):
            block.append((number, line))
        elif not line.strip() and block:
            blocks.append(block)
            block = []
    entries, errors, seen = [], [], {}
    for block in blocks:
        where = "%s:%d" % (name, block[0][0])
        fields = {}
        for number, line in block:
            key, colon, value = line.partition(":")
            if not colon or key not in EQUIVALENT_KEYS or key in fields:
                errors.append("%s:%d: not a key of its own (%s): %r"
                              % (name, number, ", ".join(EQUIVALENT_KEYS), line))
            fields[key] = value.strip()
        if not all(fields.get(key) for key in ("file", "before", "why")) or "after" not in fields:
            errors.append("%s: an entry wants a file, a before, an after and a why" % where)
            continue
        entry = Equivalent(fields, where)
        if entry.key() in seen:
            errors.append("%s: the same mutant as %s" % (where, seen[entry.key()]))
        seen.setdefault(entry.key(), where)
        entries.append(entry)
    if errors:
        sys.exit("\n".join(errors))
    return entries


class EquivalentList:
    """The entries, looked up by the mutant."""

    def __init__(self, entries):
        self.by_identity = {}
        for entry in entries:
            self.by_identity.setdefault(entry.key()[:4], []).append(entry)

    def entry_of(self, identity):
        return next((entry for entry in self.by_identity.get(identity[:4], [])
                     if entry.matches(identity)), None)


def stale_equivalents(tree, entries, files=None):
    """The entries that do not name exactly one mutant of today's code, each with what is wrong:
    of the files given (and of files that are gone), or of every file when none are given."""
    stale = []
    by_file = {}
    for entry in entries:
        by_file.setdefault(entry.path, []).append(entry)
    for path, listed in sorted(by_file.items()):
        full = os.path.join(tree, path)
        if not os.path.isfile(full):
            stale += [(entry, "no file %s" % path) for entry in listed]
            continue
        if files is not None and path not in files:
            continue
        with open(full) as f:
            source = f.read()
        made = [m.identity(source) for m in mutants_of(path, source)]
        scopes = {}  # line before -> the functions and classes where it stands
        for identity in made:
            scopes.setdefault(identity[2], set()).add(identity[1])
        for entry in listed:
            found = sum(entry.matches(identity) for identity in made)
            if found == 1:
                continue
            where = scopes.get(entry.before, set())
            if found > 1:
                problem = "%d mutants read so; tell them apart with under:" % found
            elif any(identity[:4] == entry.key()[:4] for identity in made):
                problem = "the line above it reads otherwise"
            elif entry.scope in where:
                problem = "no mutant makes that line the line after"
            elif where:
                problem = "the line is %s, not %s" % (
                    " and ".join(sorted(scope_words(scope) for scope in where)),
                    scope_words(entry.scope))
            else:
                problem = "no line of the file reads so (or none of its mutants)"
            stale.append((entry, problem))
    return stale


def scope_words(scope):
    return "in " + scope if scope else "outside any function or class"


def report_stale(stale):
    for entry, problem in stale:
        print("stale equivalent at %s: %s\n  - %s\n  + %s"
              % (entry.where, problem, entry.before, entry.after), flush=True)


def check_equivalents(tree):
    """--check-equivalents: every entry of the list against today's sources; no build."""
    entries = read_equivalents()
    stale = stale_equivalents(tree, entries)
    report_stale(stale)
    if stale:
        print("%d of %d equivalent mutants no longer match the code: mend or remove them in %s"
              % (len(stale), len(entries), os.path.relpath(EQUIVALENTS, ROOT)))
        return 1
    print("%d equivalent mutants, each still made from today's code" % len(entries))
    return 0


def only(everything, wanted):
    """The mutants at the places PATH:LINE[:COLUMN] name."""
    chosen = []
    for place_text in wanted:
        path, _, place = place_text.partition(":")
        numbers = [int(n) for n in place.split(":") if n]
        if not 1 <= len(numbers) <= 2:
            sys.exit("--only wants PATH:LINE or PATH:LINE:COLUMN, not %r" % place_text)
        chosen += [m for m in everything if m.path == path and
                   [m.line, m.column][:len(numbers)] == numbers and m not in chosen]
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-n", type=int, default=50, help="how many mutants (default 50)")
    parser.add_argument("--seed", type=int, default=1, help="which sample (default 1)")
    parser.add_argument("--copy", action="store_true",
                        help="work in a copy of HEAD (its own build, made first) instead of here")
    parser.add_argument("--asan", action="store_true",
                        help="try the survivors again against the asan preset")
    parser.add_argument("--only", action="append", default=[], metavar="PATH:LINE[:COLUMN]",
                        help="run the mutants of this line or place instead of a sample "
                             "(repeatable)")
    parser.add_argument("--in", dest="within", action="append", default=[], metavar="PATH",
                        help="sample only the mutants of this file (repeatable)")
    parser.add_argument("--windows", action="store_true",
                        help="mutate the Windows layers; build and test the windows64 preset")
    parser.add_argument("--list", action="store_true", help="count the mutants of each file")
    parser.add_argument("--check-equivalents", action="store_true",
                        help="check that every mutant listed as equivalent is still made from "
                             "today's code (no build), and stop")
    options = parser.parse_args()
    if options.check_equivalents:
        return check_equivalents(ROOT)
    if options.windows and options.asan:
        parser.error("--asan is for the core: the Windows build has no sanitizer preset")
    options.preset = "windows64" if options.windows else "release"

    tree = ROOT
    if options.copy:
        tree = tempfile.mkdtemp(prefix="kavo-mutants-")
        archive = subprocess.run(["git", "archive", "HEAD"], cwd=ROOT, capture_output=True, check=True)
        subprocess.run(["tar", "-x", "-C", tree], input=archive.stdout, check=True)
        print("working in a copy of HEAD: %s" % tree, flush=True)
    build_dir = os.path.join(tree, "build", options.preset)
    try:
        if not os.path.exists(os.path.join(build_dir, "compile_commands.json")):
            configure_and_build(tree, options.preset)
        files = mutated_files(tree, build_dir, options.windows)
        sources = {path: open(os.path.join(tree, path)).read() for path in files}
        equivalents = read_equivalents()
        report_stale(stale_equivalents(tree, equivalents, files))
        if options.within:
            unknown = sorted(set(options.within) - set(files))
            if unknown:
                sys.exit("not among the files to mutate: " + ", ".join(unknown))
            files = [path for path in files if path in options.within]
        everything = [m for path in files for m in mutants_of(path, sources[path])]
        if options.list:
            for path in files:
                print("%5d %s" % (sum(m.path == path for m in everything), path))
            print("%5d in all" % len(everything))
            return 0
        if not options.copy and dirty(tree, files):
            sys.exit("files to mutate have uncommitted changes (commit or stash them, or use --copy):\n"
                     + dirty(tree, files))
        if options.only:
            chosen = only(everything, options.only)
        else:
            rng = random.Random(options.seed)
            chosen = rng.sample(everything, min(options.n, len(everything)))
        # One file after another: each build then compiles only what the mutant changed.
        chosen.sort(key=lambda m: (m.path, m.start, m.replacement))
        return check(tree, options, sources, chosen, len(everything),
                     EquivalentList(equivalents))
    finally:
        if options.copy:
            shutil.rmtree(tree, ignore_errors=True)


def check(tree, options, sources, chosen, total, equivalents):
    """Runs the chosen mutants. One that lives and is listed in `equivalents` is no survivor;
    one that is listed and dies is reported, as its entry is wrong."""
    preset = options.preset
    if options.windows:
        configure_and_build(tree, "release")  # the tests compare with the native program
    configure_and_build(tree, preset)
    # The Windows tests one at a time in the order ctest lists them (the quick cases first):
    # with -j 2 ctest would start the slowest first.
    tests = Tests(tree, os.path.join(tree, "build", preset), preset,
                  jobs="1" if options.windows else JOBS)
    try:
        baseline = tests.calibrate()
    finally:
        end_wine_session(tree, options)
    sample = "the places asked for" if options.only else "seed %d" % options.seed
    print("%d mutants of %d (%s); the tests take %.0f s unchanged"
          % (len(chosen), total, sample, baseline), flush=True)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGHUP, interrupted)

    killed, survivors, broken, listed_killed = 0, [], 0, []

    def listed(mutant):
        return equivalents.entry_of(mutant.identity(sources[mutant.path]))
    started = time.monotonic()
    try:
        for n, mutant in enumerate(chosen, 1):
            path = os.path.join(tree, mutant.path)
            before = time.monotonic()
            try:
                with open(path, "w") as f:
                    f.write(mutant.apply(sources[mutant.path]))
                if not build(tree, preset):
                    outcome = "does not compile"
                    broken += 1
                elif tests.passes():
                    outcome = "equivalent" if listed(mutant) else "SURVIVED"
                    survivors.append(mutant)
                else:
                    outcome = "killed"
                    killed += 1
                    if listed(mutant):
                        listed_killed.append(mutant)
            finally:
                with open(path, "w") as f:
                    f.write(sources[mutant.path])
            print("[%d/%d] %-16s %s %s (%.0f s)" % (n, len(chosen), outcome, mutant.place(),
                                                    mutant.describe(), time.monotonic() - before),
                  flush=True)
    except KeyboardInterrupt:
        print("interrupted: the file is back as it was", flush=True)
    end_wine_session(tree, options)
    tried = killed + len(survivors) + broken
    elapsed = time.monotonic() - started

    if options.asan and survivors:
        survivors, by_asan = asan_check(tree, sources, survivors)
        killed += by_asan

    build(tree, preset)  # the build matches the sources again
    print()
    equivalent = [mutant for mutant in survivors if listed(mutant)]
    survivors = [mutant for mutant in survivors if not listed(mutant)]
    for mutant in survivors:
        print("survived: %s %s\n%s" % (mutant.place(), mutant.describe(), mutant.diff(sources[mutant.path])))
    for mutant in listed_killed:
        print("killed, yet listed as equivalent at %s: %s %s\n%s"
              % (listed(mutant).where, mutant.place(), mutant.describe(),
                 mutant.diff(sources[mutant.path])))
    if tried:
        print("%d did not compile; %.1f s a mutant (%d tried in %.0f s)"
              % (broken, elapsed / tried, tried, elapsed))
    print("killed %d of %d" % (killed, killed + len(survivors))
          + ("; %d more lived, listed as equivalent" % len(equivalent) if equivalent else ""))
    return 0


def end_wine_session(tree, options):
    """A run stopped at its first failure skips the fixture's end: Xvfb and the wine server of
    that run stay until the next run's start, or until here."""
    if options.windows:
        run([os.path.join(tree, "tests", "windows", "wine_session.sh"), "stop",
             os.path.join(tree, "build", options.preset, "wine-session"), "/usr/lib/wine/wine64"],
            tree)


def asan_check(tree, sources, survivors):
    configure_and_build(tree, "asan")
    tests = Tests(tree, os.path.join(tree, "build", "asan"), "asan")
    tests.calibrate()
    left, caught = list(survivors), 0
    try:
        for mutant in survivors:
            path = os.path.join(tree, mutant.path)
            try:
                with open(path, "w") as f:
                    f.write(mutant.apply(sources[mutant.path]))
                alive = build(tree, "asan") and tests.passes()
            finally:
                with open(path, "w") as f:
                    f.write(sources[mutant.path])
            print("asan: %-8s %s %s" % ("SURVIVED" if alive else "killed", mutant.place(),
                                        mutant.describe()), flush=True)
            if not alive:
                left.remove(mutant)
                caught += 1
    except KeyboardInterrupt:
        print("interrupted: the file is back as it was", flush=True)
    build(tree, "asan")
    return left, caught


if __name__ == "__main__":
    sys.exit(main())
