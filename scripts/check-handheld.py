#!/usr/bin/env python3
"""Checks the handheld build's programs for the handheld's processor, a MIPS32
release 1 core without a floating-point unit:

  - each program is static, for the MIPS32 (release 1) ISA, with the soft-float ABI;
  - it holds no release 2 instruction (objdump decodes by the file's ISA flag,
    so the disassembly is asked for as release 2 to show them), rdhwr aside:
    musl reads its thread pointer with it and the kernel emulates it on release 1;
  - nothing reached by direct calls from the per-frame functions (the frame,
    the picture's way to the screen, the sound's way to the device, the input
    step) calls a soft-float helper: on this processor every floating-point
    operation is a library call of a hundred instructions and more.

Usage: check-handheld.py BUILD_DIR [PROGRAM...] (paths inside BUILD_DIR; by
default the player and the runner). Exit status 0 when every check passes.
"""
import re
import subprocess
import sys
from pathlib import Path

OBJDUMP = "mipsel-linux-gnu-objdump"
READELF = "mipsel-linux-gnu-readelf"

PROGRAMS = ["app/tavoro", "tools/runner/tavoro-run"]

# Instructions that release 2 added to the integer instruction set.
RELEASE2 = {"ext", "ins", "seb", "seh", "wsbh", "rotr", "rotrv", "di", "ei", "ehb",
            "synci", "jr.hb", "jalr.hb", "rdpgpr", "wrpgpr", "rdhwr"}
ALLOWED_RELEASE2 = {"rdhwr"}

# The per-frame functions, by their demangled names up to the argument list.
# The frame and the sound are in every program; the screen, the device and the
# buttons only in the player (whose menus, reached through the input step's
# hook, are not per frame). With link-time optimisation some are folded into their callers:
# those that are still functions are the roots.
FRAME_ROOTS = [
    "Frame::Run",
    "Tavoro::ExecuteFrame",
    "FrameOutput::PresentFrame",
    "FrameOutput::CopyPicture",
    "AudioOut::QueueFrame",
    "AudioOut::QueueSamples",
    "AudioOut::Callback",
    "ButtonInput::Step",
    "HostMain::Pass",
]
# At least one of these must be there, or the check would pass on nothing.
REQUIRED_ROOTS = {"Frame::Run", "Tavoro::ExecuteFrame"}
# Reached from them, but not each frame: the walk does not go into these.
NOT_PER_FRAME = {"FrameOutput::SaveScreenshot"}

# compiler-rt's soft-float helpers: arithmetic, comparisons and conversions on
# float (sf), double (df) and long double (tf).
SOFT_FLOAT = re.compile(r"^__(?:[a-z]+(?:sf|df|tf)\d?|float\w+|fix\w+|extend\w+|trunc\w+|powi\w+)$")

FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
TARGET = re.compile(r"\b([0-9a-f]+) <([^>]+)>$")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def elf_checks(path):
    problems = []
    attributes = run(READELF, "-A", str(path))
    isa = re.search(r"^ISA: (.+)$", attributes, re.M)
    fp = re.search(r"^FP ABI: (.+)$", attributes, re.M)
    if not isa or isa.group(1).strip() != "MIPS32":
        problems.append("ISA is %s, not MIPS32" % (isa.group(1).strip() if isa else "unknown"))
    if not fp or fp.group(1).strip() != "Soft float":
        problems.append("FP ABI is %s, not soft float" % (fp.group(1).strip() if fp else "unknown"))
    headers = run(READELF, "-l", "-d", str(path))
    if "INTERP" in headers or "(NEEDED)" in headers:
        problems.append("it is linked dynamically")
    return problems


def disassemble(path):
    """Functions by address: name, and the (mnemonic, operands) of each instruction."""
    functions = {}
    current = None
    text = run(OBJDUMP, "-d", "-C", "--no-show-raw-insn", "-m", "mips:isa32r2", str(path))
    for line in text.splitlines():
        m = FUNCTION.match(line)
        if m:
            current = {"name": m.group(2), "code": []}
            functions[int(m.group(1), 16)] = current
            continue
        m = INSTRUCTION.match(line)
        if m and current is not None:
            current["code"].append((m.group(2), m.group(3)))
    return functions


def frame_path(functions, roots):
    """Breadth-first over direct calls and jumps into other functions; the path to each."""
    parent = {address: None for address in roots}
    queue = list(roots)
    while queue:
        address = queue.pop(0)
        for _, operands in functions[address]["code"]:
            m = TARGET.search(operands)
            if not m:
                continue
            target = int(m.group(1), 16)
            if (target != address and target in functions and target not in parent
                    and short(functions[target]["name"]) not in NOT_PER_FRAME):
                parent[target] = address
                queue.append(target)
    return parent


def short(name):
    return name.split("(")[0]


def check(build_dir, program):
    path = build_dir / program
    if not path.is_file():
        return ["%s: not built" % program]
    problems = ["%s: %s" % (program, p) for p in elf_checks(path)]
    functions = disassemble(path)

    counts = {}
    for function in functions.values():
        for mnemonic, _ in function["code"]:
            if mnemonic in RELEASE2:
                counts[mnemonic] = counts.get(mnemonic, 0) + 1
    bad = {m: n for m, n in counts.items() if m not in ALLOWED_RELEASE2}
    if bad:
        problems.append("%s: release 2 instructions: %s" % (
            program, ", ".join("%s %d" % item for item in sorted(bad.items()))))

    by_name = {}
    for address, function in functions.items():
        by_name.setdefault(short(function["name"]), []).append(address)
    found = [name for name in FRAME_ROOTS if name in by_name]
    if not REQUIRED_ROOTS & set(found):
        problems.append("%s: no function %s to start the frame check from" % (
            program, " or ".join(sorted(REQUIRED_ROOTS))))
    roots = [address for name in found for address in by_name[name]]
    parent = frame_path(functions, roots)
    for address in parent:
        name = short(functions[address]["name"])
        if SOFT_FLOAT.match(name):
            chain = []
            while address is not None:
                chain.append(short(functions[address]["name"]))
                address = parent[address]
            problems.append("%s: the frame path calls the soft-float helper %s: %s" % (
                program, name, " <- ".join(chain)))

    total = sum(counts.values())
    print("%s: %s, %d release 2 instructions (%s); frame path: %d functions from %s" % (
        program, "%d problems (below)" % len(problems) if problems else "static MIPS32 soft-float",
        total - counts.get("rdhwr", 0), "rdhwr %d" % counts.get("rdhwr", 0),
        len(parent), ", ".join(found) or "nothing"))
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build_dir = Path(sys.argv[1])
    problems = []
    for program in sys.argv[2:] or PROGRAMS:
        problems += check(build_dir, program)
    for problem in problems:
        print("FAILED: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
