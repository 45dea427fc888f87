#!/usr/bin/env python3
"""Checks that what README.md and docs/*.md name in backticks exists in this repository.

A span is read by its form:
- a path (it holds a "/", its first part a folder of the repository or of src/): a file or
  folder, <placeholder>, NAME in capitals and * matching anything;
- a file name with a source extension: some file of the repository;
- a command of cmake or ctest: its --preset, its -R pattern and its --target;
- a command of a script or tool of the repository: each option, and a first word that is a
  subcommand, appear in its sources (argparse, case labels, usage text);
- an option alone: as in the last command or script named before it in the paragraph;
- a test name or pattern (its first part before "." a test's): some test of the release build
  or declared in the CMake sources of any preset;
- kavo_...: a target, a test, a CMake function or variable; KAVO_...: a name the sources use;
- a word before "preset" or after it: a preset.
Indented lines after a blank line are commands, as in a code block.
"""
import argparse
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SOURCE_EXTENSIONS = (".py", ".sh", ".cpp", ".h", ".c", ".cmake", ".mk", ".md", ".json", ".rc",
                     ".dict")


def repository_files(root):
    """The repository's files, relative to ROOT: all but the builds and Git's own."""
    files = []
    for folder, folders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        folders[:] = [f for f in folders if f not in (".git", "__pycache__")
                      and not (relative == "." and f in ("build", "out"))]
        files += [os.path.normpath(os.path.join(relative, n)) for n in names]
    return sorted(files)


# --- the CMake sources: test names, targets and functions across every preset ---------------

def cmake_commands(text):
    """Yields (command, arguments) of a CMake file; quoted arguments lose their quotes."""
    i, n = 0, len(text)
    token = re.compile(r'"(?:[^"\\]|\\.)*"|[^\s()#"]+|[()]')
    while i < n:
        m = re.compile(r'#[^\n]*|(\w+)\s*\(').search(text, i)
        if not m:
            return
        i = m.end()
        if not m.group(1):
            continue
        depth, args = 1, []
        while depth and i < n:
            if text[i] == "#":
                i = text.find("\n", i) + 1 or n
                continue
            t = token.match(text, i)
            if not t:
                i += 1
                continue
            i = t.end()
            word = t.group(0)
            if word == "(":
                depth += 1
            elif word == ")":
                depth -= 1
            else:
                args.append(word[1:-1] if word.startswith('"') else word)
        yield m.group(1).lower(), args


def expand(template, values):
    """Every name that TEMPLATE gives with VALUES (name -> list); None if a name is unknown."""
    m = re.search(r"\$\{(\w+)\}", template)
    if not m:
        return [template]
    if m.group(1) not in values:
        return None
    names = []
    for value in values[m.group(1)]:
        more = expand(template[:m.start()] + value + template[m.end():], values)
        if more is None:
            return None
        names += more
    return names


def cmake_names(root, files):
    """The tests, targets, functions and variables that the CMake sources declare, in any
    preset."""
    sources = [f for f in files if f.endswith("CMakeLists.txt") or f.endswith(".cmake")]
    parsed = [(f, list(cmake_commands(open(os.path.join(root, f), encoding="utf-8").read())))
              for f in sources]
    lists = {}
    for _, commands in parsed:
        for command, args in commands:
            if command == "set" and args and "$" not in " ".join(args):
                lists[args[0]] = args[1:]
            elif command == "list" and args[:1] == ["APPEND"] and "$" not in " ".join(args):
                lists.setdefault(args[1], []).extend(args[2:])
    tests, targets, functions = set(), set(), set()
    variables = {args[0] for _, commands in parsed for command, args in commands
                 if command == "set" and args}
    templates = {}  # function -> [(kind, template)], in terms of its parameters
    calls = []      # (caller function or None, callee, arguments, loop values)
    for _, commands in parsed:
        loops, function = [], None
        for command, args in commands:
            values = dict(kv for loop in loops for kv in loop.items())
            if command == "foreach" and args:
                if args[1:2] == ["IN"] and args[2:3] == ["LISTS"]:
                    items = [v for name in args[3:] for v in lists.get(name, [])]
                elif args[1:2] == ["IN"] and args[2:3] == ["ITEMS"]:
                    items = args[3:]
                elif args[1:2] == ["RANGE"]:
                    items = None
                else:
                    items = args[1:]
                loops.append({args[0]: items} if items is not None else {})
            elif command == "endforeach":
                loops.pop()
            elif command in ("function", "macro"):
                function = args[0]
                functions.add(function)
                templates.setdefault(function, [])
                params = args[1:]
            elif command in ("endfunction", "endmacro"):
                function = None
            elif command in ("add_test", "add_executable", "add_library", "add_custom_target"):
                kind = "test" if command == "add_test" else "target"
                name = args[1] if command == "add_test" and args[0] == "NAME" else args[0]
                names = expand(name, values)
                if names is not None:
                    (tests if kind == "test" else targets).update(names)
                elif function:
                    own = {p: ["@%d@" % k] for k, p in enumerate(params)}
                    for t in expand(name, {**values, **own}) or []:
                        templates[function].append((kind, t))
            elif command in functions or re.match(r"kavo_\w+$", command):
                calls.append((function, command, args, values, params if function else []))
    # A function's names, given the arguments of each call; a call inside another function
    # gives that function names of its own parameters.
    changed = True
    while changed:
        changed = False
        for caller, callee, args, values, params in calls:
            own = {p: ["@%d@" % k] for k, p in enumerate(params)}
            for kind, t in list(templates.get(callee, [])):
                bound = re.sub(r"@(\d+)@",
                               lambda m: args[int(m.group(1))] if int(m.group(1)) < len(args)
                               else "${?}", t)
                for name in expand(bound, {**values, **own}) or []:
                    if caller and "@" in name:
                        if (kind, name) not in templates[caller]:
                            templates[caller].append((kind, name))
                            changed = True
                    elif "${" not in name and "@" not in name:
                        (tests if kind == "test" else targets).add(name)
    return tests, targets, functions, variables


def ctest_names(build):
    """The tests of BUILD, listed by ctest from a copy of its test files: ctest writes its log
    even when it only lists, and in BUILD that would overwrite the log of the run under way."""
    with tempfile.TemporaryDirectory() as copy:
        for folder, _, names in os.walk(build):
            if "CTestTestfile.cmake" in names:
                target = os.path.join(copy, os.path.relpath(folder, build))
                os.makedirs(target, exist_ok=True)
                shutil.copy(os.path.join(folder, "CTestTestfile.cmake"), target)
        out = subprocess.run(["ctest", "--show-only=json-v1", "--test-dir", copy], check=True,
                             capture_output=True, text=True)
    return {t["name"] for t in json.loads(out.stdout)["tests"]}


def presets(root):
    data = json.load(open(os.path.join(root, "CMakePresets.json"), encoding="utf-8"))
    return {kind: {p["name"] for p in data.get(kind, []) if not p.get("hidden")}
            for kind in ("configurePresets", "buildPresets", "testPresets", "workflowPresets")}


# --- the documents ---------------------------------------------------------------------------

def paragraphs(text):
    """Yields (line number, lines, whether code) of each paragraph; a code block's lines are
    indented four spaces after a blank line."""
    start, lines = 1, []
    for number, line in enumerate(text.split("\n") + [""], 1):
        if line.strip():
            lines.append(line)
        elif lines:
            code = lines[0].startswith("    ") and not lines[0].lstrip().startswith(("-", "|"))
            yield start, [l.strip() for l in lines], code
            lines = []
        if not lines:
            start = number + 1


def pattern(name):
    """A name with placeholders as a regular expression."""
    placeholder = r"<[^>]*>|\*|…|\b[A-Z][A-Z_]+\b"
    return "".join(".+" if re.fullmatch(placeholder, part) else re.escape(part)
                   for part in re.split("(" + placeholder + ")", name))


class Checker:
    def __init__(self, root, build):
        self.root = root
        self.files = repository_files(root)
        self.file_set = set(self.files)
        self.paths = set(self.files)
        for f in self.files:
            parts = f.split("/")
            for k in range(1, len(parts)):
                self.paths.add("/".join(parts[:k]) + "/")
        self.basenames = {os.path.basename(f) for f in self.files}
        self.top = {f.split("/")[0] for f in self.files}
        self.src_top = {f.split("/")[1] for f in self.files if f.startswith("src/")}
        tests, self.targets, self.functions, self.variables = cmake_names(root, self.files)
        self.tests = tests | ctest_names(build)
        self.prefixes = {t.split(".")[0] for t in self.tests if "." in t}
        self.presets = presets(root)
        self.all_presets = set().union(*self.presets.values())
        self.faults = []
        self.texts = None

    def fault(self, where, what):
        self.faults.append(f"{where}: {what}")

    def path_exists(self, span):
        span = span.rstrip(".,")
        for base in ("", "src/"):
            regex = re.compile(pattern(base + span) + ("" if span.endswith("/") else "/?") + "$")
            if any(regex.match(p) for p in self.paths):
                return True
        return False

    def is_path(self, span):
        if " " in span or "/" not in span or span.startswith(("/", "~", "$", "build/")):
            return False
        first = span.split("/")[0]
        return first in self.top or first in self.src_top

    def tool_sources(self, word):
        """The files of the repository that make the script or tool WORD, or None."""
        if word in self.file_set:
            return [word]
        if word.endswith((".py", ".sh")):
            found = [f for f in self.files if os.path.basename(f) == word]
            return found or None
        if word in self.targets:
            for f in self.files:
                if f.endswith("CMakeLists.txt"):
                    text = open(os.path.join(self.root, f), encoding="utf-8").read()
                    m = re.search(r"add_executable\(\s*" + re.escape(word) + r"\s([^)]*)\)", text)
                    if m:
                        folder = os.path.dirname(f)
                        return [os.path.join(folder, s) for s in m.group(1).split()
                                if os.path.isfile(os.path.join(self.root, folder, s))]
        return None

    def check_option(self, where, tool, sources, option):
        option = option.split("=")[0]
        regex = re.compile(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])")
        if not any(regex.search(open(os.path.join(self.root, f), encoding="utf-8").read())
                   for f in sources):
            self.fault(where, f"{tool} has no option {option}")

    def check_cmake_option(self, where, words, k):
        """The value after words[k], an option of cmake or ctest that names a thing of ours."""
        option, value = words[k], words[k + 1] if k + 1 < len(words) else ""
        if re.fullmatch(r"[A-Z_]+|<.*>", value):
            return  # a placeholder
        if option == "--preset":
            kind = ("testPresets" if words[0] == "ctest" else
                    "workflowPresets" if "--workflow" in words else
                    "buildPresets" if "--build" in words else "configurePresets")
            if value not in self.presets[kind]:
                self.fault(where, f"no {kind[:-7]} preset {value}")
        elif option == "-R" and words[0] == "ctest":
            if not any(re.search(value, t) for t in self.tests):
                self.fault(where, f"no test matches {value}")
        elif option == "--target":
            if value not in self.targets:
                self.fault(where, f"no target {value}")

    def check_command(self, where, words, context):
        """A command line; returns the tool it names for the options that follow it."""
        tool = words[0]
        if tool in ("cmake", "ctest"):
            for k in range(1, len(words)):
                self.check_cmake_option(where, words, k)
            return words
        sources = self.tool_sources(tool)
        if sources is None:
            return context
        for k, word in enumerate(words[1:], 1):
            if word in ("cmake", "ctest") or (k > 1 and self.tool_sources(word)):
                return self.check_command(where, words[k:], context)  # a command it runs
            if re.match(r"--?[A-Za-z]", word):
                self.check_option(where, tool, sources, word)
            elif k == 1 and re.fullmatch(r"[a-z][a-z-]+", word):
                self.check_option(where, tool, sources, word)
        return words

    def command_words(self, span):
        try:
            words = shlex.split(span.split(" #")[0])
        except ValueError:
            return None
        while words and re.match(r"[A-Z_]+=", words[0]):
            words = words[1:]
        if words and (words[0] in ("cmake", "ctest") or self.tool_sources(words[0])):
            return words
        return None

    def check_span(self, where, span, context):
        words = self.command_words(span)
        if words and len(words) > 1:
            return self.check_command(where, words, context)
        if re.match(r"--?[A-Za-z]", span):
            if context and context[0] in ("cmake", "ctest"):
                self.check_cmake_option(where, [context[0]] + span.split(), 1)
            elif context:
                self.check_command(where, [context[0]] + span.split(), context)
            return context
        if self.is_path(span):
            if not self.path_exists(span):
                self.fault(where, f"no file or folder {span}")
            return self.command_words(span) or context
        if span.endswith(SOURCE_EXTENSIONS) and " " not in span:
            if span not in self.basenames:
                self.fault(where, f"no file named {span}")
            return self.command_words(span) or context
        m = re.fullmatch(r"([A-Za-z0-9_]+)\.(\S*)", span)
        if m and m.group(1) in self.prefixes:
            regex = re.compile(pattern(span) + ("" if span.endswith((".", "*")) else "$"))
            if not any(regex.match(t) for t in self.tests):
                self.fault(where, f"no test {span}")
            return context
        m = re.fullmatch(r"(kavo[\w<>-]*[_-][\w<>-]*)(\(\.\.\.\))?", span)
        if m:
            names = self.functions if m.group(2) else (self.targets | self.tests | self.functions
                                                        | self.variables)
            regex = re.compile(pattern(m.group(1)) + "$")
            if not any(regex.match(n) for n in names):
                self.fault(where, f"no target, test, CMake function or variable {span}")
            return context
        if re.fullmatch(r"KAVO_\w+", span) and not self.used(span):
            self.fault(where, f"no source uses {span}")
        return context

    def used(self, name):
        if self.texts is None:
            self.texts = [open(os.path.join(self.root, f), encoding="utf-8", errors="replace")
                          .read() for f in self.files if not f.endswith(".md")
                          and (f.endswith(SOURCE_EXTENSIONS) or f.endswith("CMakeLists.txt"))]
        regex = re.compile(r"\b" + name + r"\b")
        return any(regex.search(text) for text in self.texts)

    def check_presets(self, where, prose):
        spans = r"`[^`]+`(?:(?:, | and | or )`[^`]+`)*"
        found = re.findall(r"(" + spans + r") (?:test |build |workflow )?presets?\b", prose)
        found += re.findall(r"\bpresets? (" + spans + r")", prose)
        for group in found:
            for name in re.findall(r"`([^`]+)`", group):
                if re.fullmatch(r"[a-z0-9]+", name) and name not in self.all_presets:
                    self.fault(where, f"no preset {name}")

    def check_document(self, path):
        text = open(os.path.join(self.root, path), encoding="utf-8").read()
        for number, lines, code in paragraphs(text):
            where = f"{path}:{number}"
            context = None
            if code:
                for line in lines:
                    words = self.command_words(line)
                    if words:
                        context = self.check_command(where, words, context)
                continue
            # A table's first column under the heading "preset" names presets.
            if lines[0].startswith("|") and lines[0].strip("| ").startswith("preset "):
                for row in lines[2:]:
                    name = row.strip("| ").split("|")[0].strip().strip("`")
                    if name not in self.all_presets:
                        self.fault(where, f"no preset {name}")
            prose = " ".join(lines)
            self.check_presets(where, prose)
            starts = [sum(len(l) + 1 for l in lines[:k]) for k in range(len(lines))]
            for m in re.finditer(r"`([^`]+)`", prose):
                line = number + sum(1 for start in starts[1:] if start <= m.start())
                context = self.check_span(f"{path}:{line}", m.group(1).strip(), context)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--build", required=True, help="the release build, for its tests")
    parser.add_argument("documents", nargs="*", help="the documents (default: README.md docs/*.md)")
    args = parser.parse_args()
    checker = Checker(args.source, args.build)
    documents = args.documents or ["README.md"] + sorted(
        os.path.relpath(p, args.source)
        for p in glob.glob(os.path.join(args.source, "docs", "*.md")))
    for document in documents:
        checker.check_document(document)
    for fault in checker.faults:
        print(fault)
    if checker.faults:
        print(f"{len(checker.faults)} names in the documents do not exist")
        sys.exit(1)
    print(f"every name of {len(documents)} documents exists")


if __name__ == "__main__":
    main()
