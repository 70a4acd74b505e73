#!/usr/bin/env python3
"""Our processor against cc65's sim65 (Debian package cc65), on the same image
and the same number of cycles: prints each round's times and the median ratio
of sim65's time to ours.

  tools/cpubench/versus-sim65.py [--build DIR] [--rounds N] [--workload NAME]...

Workloads:
  gamework    tools/cpubench/gamework.asm, built as <build>/tools/cpubench/
              gamework.bin: ours runs it as the cartridge, over the console's
              bus; 300 million cycles.
  functional  the 6502 functional test image from the shared test data: ours
              runs it on the plain RAM it needs, to its success loop. sim65
              2.19 stops early in it (it takes ROL abs,X at 0x293E for a
              two-byte instruction); the script then says so and gives ours
              alone.

The two programs run in turn, the order swapped every round; each run's time is
the processor time it used (user and system), which a busy machine disturbs
less than the time on the clock. The median of the rounds' ratios is kept.

sim65 runs its 6502 mode with -x CYCLES on the image wrapped in its header.
It cannot load bytes from 0xFFF4 on (its own calls live there), so the wrapped
image stops short of them; an image whose vectors the program needs (the
functional test's BRK) starts at a stub that stores them and jumps to the
entry.
"""
import argparse
import os
import resource
import statistics
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIM65_TOP = 0xFFF4  # sim65's own call addresses start here
VECTORS = 0xFFFA


class Workload:
    def __init__(self, name, image, cycles, load=None, start=None, ram=False, stub=None, end_pc=None):
        self.name, self.image, self.cycles = name, image, cycles
        self.load, self.start, self.ram, self.stub, self.end_pc = load, start, ram, stub, end_pc


def workloads(build, testdata):
    return {
        "gamework": Workload("gamework", os.path.join(build, "tools/cpubench/gamework.bin"), 300_000_000),
        # The functional test's cycles to its success loop at 0x3469; the
        # stub goes to 0xF000, filler the test never reaches.
        "functional": Workload("functional", os.path.join(testdata, "6502/6502_functional_test.bin"),
                               96_241_367, load=0x0000, start=0x0400, ram=True, stub=0xF000,
                               end_pc=0x3469),
    }


def sim65_image(w, data):
    """The image in sim65's header (version 2, 6502, C stack pointer in zero
    page at 0xFE, unused by both workloads), cut at SIM65_TOP."""
    load = w.load if w.load is not None else 0x10000 - len(data)
    memory = bytearray(data)
    start = w.start
    if start is None:
        start = data[VECTORS + 2 - load] | data[VECTORS + 3 - load] << 8
    if w.stub is not None:
        # LDX #5 / LDA vectors,X / STA $FFFA,X / DEX / BPL / JMP start
        table = w.stub + 14
        stub = bytes([0xA2, 0x05, 0xBD, table & 0xFF, table >> 8, 0x9D, 0xFA, 0xFF, 0xCA, 0x10, 0xF7,
                      0x4C, start & 0xFF, start >> 8]) + bytes(data[VECTORS - load:VECTORS - load + 6])
        memory[w.stub - load:w.stub - load + len(stub)] = stub
        start = w.stub
    memory = memory[:max(0, SIM65_TOP - load)]
    return b"sim65" + bytes([2, 0, 0xFE]) + struct.pack("<HH", load, start) + bytes(memory)


def children_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_ours(bench, w):
    command = [bench, w.image, "--cycles", str(w.cycles)]
    if w.ram:
        command.append("--ram")
        if w.load is not None:
            command += ["--load", str(w.load)]
    if w.start is not None:
        command += ["--start", str(w.start)]
    before = children_seconds()
    result = subprocess.run(command, capture_output=True, text=True)
    seconds = children_seconds() - before
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {result.stderr.strip()}")
    fields = result.stdout.split()
    pc = int(fields[fields.index("pc") + 1], 16)
    if w.end_pc is not None and pc != w.end_pc:
        sys.exit(f"{w.name}: ours ended at 0x{pc:04X}, not 0x{w.end_pc:04X}")
    return seconds


def run_sim65(sim65, path, w):
    before = children_seconds()
    result = subprocess.run([sim65, "-x", str(w.cycles), path], capture_output=True, text=True)
    seconds = children_seconds() - before
    if "Maximum number of cycles" not in result.stderr:
        return None, result.stderr.strip()
    return seconds, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder")
    parser.add_argument("--testdata", default=os.environ.get("TAVORO_TESTDATA",
                                                             os.path.join(ROOT, "../shared/testdata")))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sim65", default="sim65")
    parser.add_argument("--workload", action="append", choices=["gamework", "functional"])
    args = parser.parse_args()

    bench = os.path.join(args.build, "tools/cpubench/tavoro-cpubench")
    if not os.access(bench, os.X_OK):
        sys.exit(f"{bench} not found: build the project first")
    if subprocess.run(["sh", "-c", f"command -v {args.sim65}"], capture_output=True).returncode != 0:
        sys.exit("sim65 not found (Debian: apt-get install cc65)")

    table = workloads(args.build, args.testdata)
    for name in args.workload or ["gamework", "functional"]:
        w = table[name]
        if not os.path.exists(w.image):
            print(f"{name}: skipped, {w.image} not found")
            continue
        with open(w.image, "rb") as f:
            data = f.read()
        with tempfile.NamedTemporaryFile(suffix=".sim65", delete=False) as f:
            f.write(sim65_image(w, data))
            wrapped = f.name
        try:
            ratios = []
            for round_ in range(args.rounds):
                if round_ % 2 == 0:
                    ours = run_ours(bench, w)
                    theirs, fault = run_sim65(args.sim65, wrapped, w)
                else:
                    theirs, fault = run_sim65(args.sim65, wrapped, w)
                    ours = run_ours(bench, w)
                if fault:
                    # Nothing to compare with: ours alone.
                    print(f"{name}: sim65 stopped before {w.cycles} cycles ({fault}); "
                          f"ours {w.cycles / ours / 1e6:.0f} M cycles/s")
                    break
                ratios.append(theirs / ours)
                print(f"{name} round {round_ + 1}: ours {ours:.3f} s ({w.cycles / ours / 1e6:.0f} M cycles/s), "
                      f"sim65 {theirs:.3f} s ({w.cycles / theirs / 1e6:.0f} M cycles/s), ratio {ratios[-1]:.2f}")
            if ratios:
                print(f"{name}: {w.cycles} cycles, median ratio ours/sim65 {statistics.median(ratios):.2f}x")
        finally:
            os.unlink(wrapped)


if __name__ == "__main__":
    main()
