#!/usr/bin/env python3
"""Checks a Windows program as it ships: the manifest that tells Windows what the program is
(read as XML), no activeCodePage in it, no debug sections, and no path of the build inside.

  check_exe.py [--objdump OBJDUMP] [--forbid PATH]... PROGRAM.exe
Needs wrestool (icoutils). Prints "ok   ..." or "FAIL ..." a check; exits 1 on a failure.
"""
import argparse
import subprocess
import sys
import xml.etree.ElementTree as ET

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"

# The supportedOS ids of the Windows versions the program knows.
WINDOWS_VERSIONS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}


def manifest_failures(program):
    """What is wrong with the RT_MANIFEST resource 1 of the program."""
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1", program],
                          capture_output=True, check=True).stdout
    if not data:
        return ["no manifest (RT_MANIFEST, id 1)"]
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        return ["the manifest is not well-formed XML: %s" % error]
    failures = []
    if root.tag != ASM_V1 + "assembly":
        failures.append("the manifest's root is %s, not an asm.v1 assembly" % root.tag)

    levels = root.findall("%strustInfo/%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel"
                          % ((ASM_V3,) * 4))
    if [(e.get("level"), e.get("uiAccess")) for e in levels] != [("asInvoker", "false")]:
        failures.append("no one requestedExecutionLevel asInvoker with uiAccess false")

    ids = {e.get("Id") for e in root.findall("%scompatibility/%sapplication/%ssupportedOS"
                                             % ((COMPATIBILITY,) * 3))}
    for guid, version in WINDOWS_VERSIONS.items():
        if guid not in ids:
            failures.append("no supportedOS for Windows %s" % version)

    controls = [e for e in root.findall("%sdependency/%sdependentAssembly/%sassemblyIdentity"
                                        % ((ASM_V1,) * 3))
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    if not any(e.get("version") == "6.0.0.0" and e.get("publicKeyToken") == "6595b64144ccf1df"
               for e in controls):
        failures.append("no dependency on Common Controls 6.0")

    aware = root.findall("%sapplication/%swindowsSettings/%sdpiAware"
                         % (ASM_V3, ASM_V3, SETTINGS_2005))
    if [(e.text or "").strip().lower() for e in aware] != ["true"]:
        failures.append("dpiAware is not true")

    # The bytes the program handles are the system's code page; a manifest code page (UTF-8)
    # would change what every ...A function takes.
    if any(e.tag.endswith("}activeCodePage") or e.tag == "activeCodePage" for e in root.iter()):
        failures.append("the manifest sets an activeCodePage")
    return failures


def section_names(program, objdump):
    out = subprocess.run([objdump, "-h", program], capture_output=True, text=True,
                         check=True).stdout
    names = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) > 2 and fields[0].isdigit():
            names.append(fields[1])
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--forbid", action="append", default=[],
                        help="a path that must not be inside the program")
    parser.add_argument("program")
    options = parser.parse_args()

    results = [("the manifest says what Windows needs to know, and no code page",
                manifest_failures(options.program))]
    debug = [name for name in section_names(options.program, options.objdump)
             if name.startswith(".debug")]
    results.append(("no debug sections", ["sections %s" % " ".join(debug)] if debug else []))
    with open(options.program, "rb") as f:
        image = f.read()
    inside = [path for path in options.forbid if path.encode() in image]
    results.append(("no build path inside", ["holds %s" % p for p in inside]))

    for name, failures in results:
        print(("FAIL " if failures else "ok   ") + "%s: %s" % (options.program, name))
        for failure in failures:
            print("  " + failure)
    return 1 if any(failures for _, failures in results) else 0


if __name__ == "__main__":
    sys.exit(main())
