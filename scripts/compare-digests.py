#!/usr/bin/env python3
"""Compares the runner's picture and sound digests with those of a reference
revision: every project cartridge (as the candidate build assembled it) and
every cartridge image in ../shared/testdata/carts (or $TAVORO_TESTDATA/carts), over 600 frames, once
without input and once with a fixed input script that moves the joystick,
fires and presses the console switches. A change meant to keep every picture
and sound exact must leave them all the same.

The reference runner is built from REVISION in a temporary git worktree, once:
it is kept in build-reference/<commit>/ of this checkout.

Usage: compare-digests.py REVISION [--build DIR] [--frames N]
  --build DIR  the candidate build (default build); a handheld build's runner
               runs under qemu-mipsel -cpu 4KEcR1, so the handheld and the
               desktop builds can be compared the same way
Exit status 0 when every digest is the same.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RUNNER = "tools/runner/tavoro-run"
# The external test data beside the checkout, or where TAVORO_TESTDATA says.
TESTDATA = Path(os.environ.get("TAVORO_TESTDATA", ROOT.parent / "shared" / "testdata")) / "carts"
IMAGES = (".a78", ".bin", ".rom")
INPUT = """\
100 J1RIGHT=1 J1FIRE1=1
200 J1RIGHT=0 J1DOWN=1
300 J1DOWN=0 J1LEFT=1 J1FIRE1=0 SELECT=1
310 SELECT=0
400 J1LEFT=0 J1UP=1 J1FIRE2=1 PAUSE=1
420 PAUSE=0
500 J1UP=0 J1FIRE2=0 RESET=1
510 RESET=0
"""


def git(*args, cwd=ROOT):
    return subprocess.run(["git", *args], cwd=cwd, check=True, capture_output=True,
                          text=True).stdout.strip()


def reference_runner(revision):
    commit = git("rev-parse", "--verify", revision + "^{commit}")
    build = ROOT / "build-reference" / commit
    runner = build / RUNNER
    if runner.is_file():
        return commit, runner
    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch) / "tree"
        git("worktree", "add", "--detach", str(tree), commit)
        try:
            jobs = os.environ.get("TAVORO_JOBS", "8")
            for step in (["cmake", "-S", str(tree), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                          "-DTAVORO_FRONTEND=OFF", "-DTAVORO_TOOLS=ON"],
                         ["cmake", "--build", str(build), "--target", "tavoro-run", "-j", jobs]):
                result = subprocess.run(step, capture_output=True, text=True)
                if result.returncode != 0:
                    raise SystemExit("compare-digests: building %s failed:\n%s" % (
                        commit[:10], (result.stdout + result.stderr)[-2000:]))
        finally:
            git("worktree", "remove", "--force", str(tree))
    return commit, runner


def prefix(runner):
    """qemu for a MIPS program."""
    with open(runner, "rb") as f:
        header = f.read(20)
    machine = int.from_bytes(header[18:20], "little")
    return ["qemu-mipsel", "-cpu", "4KEcR1"] if machine == 8 else []


def digests(runner, cartridge, frames, script):
    command = prefix(runner) + [str(runner), str(cartridge), "--frames", str(frames)]
    if script:
        command += ["--input", script]
    result = subprocess.run(command, capture_output=True, text=True)
    fields = dict(line.split(": ", 1) for line in result.stdout.splitlines() if ": " in line)
    if result.returncode != 0:
        return "exit %d: %s" % (result.returncode, result.stderr.strip())
    return "picture %s, sound %s" % (fields.get("picture"), fields.get("sound"))


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("--"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    revision, build, frames = args[0], ROOT / "build", 600
    rest = args[1:]
    while rest:
        option = rest.pop(0)
        if option == "--build" and rest:
            build = Path(rest.pop(0)).resolve()
        elif option == "--frames" and rest:
            frames = int(rest.pop(0))
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    candidate = build / RUNNER
    if not candidate.is_file():
        print("compare-digests: %s is not built" % candidate, file=sys.stderr)
        return 2
    commit, reference = reference_runner(revision)
    cartridges = sorted((build / "roms").glob("*.a78"))
    if TESTDATA.is_dir():
        cartridges += sorted(p for p in TESTDATA.iterdir() if p.suffix.lower() in IMAGES)
    else:
        print("compare-digests: no %s, the project's cartridges only" % TESTDATA)
    different = 0
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as script:
        script.write(INPUT)
        script.flush()
        for cartridge in cartridges:
            for name, path in (("no input", None), ("input", script.name)):
                want = digests(reference, cartridge, frames, path)
                got = digests(candidate, cartridge, frames, path)
                same = want == got
                different += not same
                print("%-9s %s, %s%s" % ("same" if same else "DIFFERENT", cartridge.name, name,
                                         "" if same else "\n  %s: %s\n  here: %s" % (
                                             commit[:10], want, got)))
    print("%d of %d runs differ from %s over %d frames" % (
        different, 2 * len(cartridges), commit[:10], frames))
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
