#!/usr/bin/env python3
"""Counts the MIPS instructions per frame of the handheld build under
qemu-mipsel -cpu 4KEcR1, as the handheld's processor would execute them:

  runner  tavoro-run on a cartridge: the frame (Frame::Run) and the runner's
          own work around it (input script, sound digest);
  player  the player's loop (tavoro-hostbench, SDL's dummy drivers, no speed
          limit) on a cartridge: the frame, the picture's way to the screen
          (FrameOutput::PresentFrame), the sound's way to the device
          (AudioOut::QueueFrame), the input step (ButtonInput::Step) and
          the loop itself. SDL's audio thread, which runs by the clock and
          not by the frame, is shown beside the total.

Each program runs 60 and 70 frames; the difference over 10 is a frame without
the start-up. It also counts per frame the calls of compiler-rt's soft-float
helpers (__addsf3, __muldf3, ...) and 64-bit division helpers (__udivdi3, ...),
by the region that makes them: check-handheld.py follows direct calls only,
and most of what runs per frame is reached through tables.

Usage: count-frame.py BUILD_DIR [CARTRIDGE...] [--runner | --player] [--check]
                      [--split FUNCTION[,FUNCTION...]]
  BUILD_DIR  a handheld build (build-mipsel); cartridges default to its
             default, busyframe and spinwait
  --check    exit status 1 when a frame calls a soft-float helper
  --split    counts these functions (by name, e.g. Maria::RenderScanline)
             apart from the part that calls them
The plugin (scripts/framecount.c) is built with gcc into a temporary folder.
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
QEMU = ["qemu-mipsel", "-cpu", "4KEcR1"]
NM = "mipsel-linux-gnu-nm"
OBJDUMP = "mipsel-linux-gnu-objdump"
FIRST, LAST = 60, 70  # frames of the two runs

RUNNER = "tools/runner/tavoro-run"
PLAYER = "tools/hostbench/tavoro-hostbench"
CARTRIDGES = ["roms/default.a78", "roms/busyframe.a78", "roms/spinwait.a78"]

# Regions: the name shown and the functions whose calls count to it. Region 0
# is what runs outside them: start-up and the program's own loop.
# The frame is Frame::Run, which the linker may fold into its caller: then
# the machine's frame and the sound's mixing are what is left of it.
FRAME = ["Frame::Run", "Tavoro::ExecuteFrame", "Frame::(anonymous namespace)::Collect"]
REGIONS = {
    RUNNER: [("runner", []), ("frame", FRAME)],
    PLAYER: [("loop", []), ("frame", FRAME),
             ("picture", ["FrameOutput::PresentFrame"]),
             ("sound", ["AudioOut::QueueFrame", "AudioOut::QueueSamples"]),
             ("input", ["ButtonInput::Step"])],
}
# Each of these must be found, or the split would quietly count nothing there.
REQUIRED = {RUNNER: ["Tavoro::ExecuteFrame"],
            PLAYER: ["Tavoro::ExecuteFrame", "FrameOutput::PresentFrame", "AudioOut::QueueSamples",
                     "ButtonInput::Step"]}

# The soft-float helpers are the ones check-handheld.py knows.
_spec = importlib.util.spec_from_file_location("check_handheld", HERE / "check-handheld.py")
_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_check)
SOFT_FLOAT = _check.SOFT_FLOAT
DIVISION = re.compile(r"^__(?:u?(?:div|mod)di3|u?divmoddi4)$")

SYMBOL = re.compile(r"^([0-9a-f]+) [TtWw] (.+)$")
CALL = re.compile(r"^\s*([0-9a-f]+):\s+(?:jal|bal)\s+([0-9a-f]+) <")
FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")


def short(name):
    return name.split("(")[0]


def symbols(program):
    """Function entry addresses by short name."""
    out = subprocess.run([NM, "-C", "--defined-only", str(program)], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = SYMBOL.match(line)
        if m:
            found.setdefault(short(m.group(2)), set()).add(int(m.group(1), 16))
    return found


def return_marks(program, entries):
    """The return address of every call of a region function, and the
    function's region."""
    text = subprocess.run([OBJDUMP, "-d", "--no-show-raw-insn", str(program)], check=True,
                          capture_output=True, text=True).stdout
    marks = []
    for line in text.splitlines():
        m = CALL.match(line)
        if m and int(m.group(2), 16) in entries:
            # After the delay slot.
            marks.append((int(m.group(1), 16) + 8, entries[int(m.group(2), 16)]))
    return marks


def write_marks(program, path, regions, required):
    found = symbols(program)
    missing = [name for name in required if name not in found]
    if missing:
        raise SystemExit("count-frame: %s has no function %s (folded into its caller?)" % (
            program, ", ".join(missing)))
    lines, entries = [], {}
    for number, (_, functions) in enumerate(regions):
        for name in functions:
            for address in found.get(name, ()):
                lines.append("%x e %d" % (address, number))
                entries[address] = number
    for address, number in return_marks(program, entries):
        lines.append("%x r %d" % (address, number))
    helpers = sorted(name for name in found if SOFT_FLOAT.match(name) or DIVISION.match(name))
    for number, name in enumerate(helpers):
        for address in found[name]:
            lines.append("%x c %d" % (address, number))
    Path(path).write_text("\n".join(lines) + "\n")
    return helpers


def run_counted(plugin, marks, command, cwd, env):
    with tempfile.NamedTemporaryFile("r", suffix=".count") as out:
        full = QEMU + ["-plugin", "%s,marks=%s,out=%s" % (plugin, marks, out.name)] + command
        result = subprocess.run(full, cwd=cwd, env=env, capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit("count-frame: %s failed (%d): %s" % (
                " ".join(command), result.returncode, result.stderr.strip()[-400:]))
        insns, calls = {}, {}
        for line in out.read().splitlines():
            kind, *key, n = line.split()
            table = insns if kind == "insns" else calls
            table[tuple(int(k) for k in key)] = int(n)
        return insns, calls


def per_frame(first, last):
    keys = set(first) | set(last)
    return {k: (last.get(k, 0) - first.get(k, 0)) / (LAST - FIRST) for k in keys}


def player_folder(build, cartridge, scratch):
    """A run folder whose default.a78 is the cartridge: the player's own
    start-up loads it as it loads the default one."""
    run = build / "run"
    folder = Path(scratch) / "run"
    folder.mkdir()
    for entry in run.iterdir():
        if entry.name != "default.a78":
            (folder / entry.name).symlink_to(entry.resolve())
    (folder / "default.a78").symlink_to(Path(cartridge).resolve())
    return folder


def count(build, key, cartridge, plugin, scratch, split):
    program = build / key
    if not program.is_file():
        raise SystemExit("count-frame: %s is not built" % program)
    marks = Path(scratch) / ("%s.marks" % Path(key).name)
    regions = REGIONS[key] + [(name, [name]) for name in split]
    helpers = write_marks(program, marks, regions, REQUIRED[key] + split)
    env = dict(os.environ)
    if key == RUNNER:
        cwd = build
        command = lambda frames: [str(program.resolve()), str(Path(cartridge).resolve()), "--frames", str(frames)]
    else:
        cwd = player_folder(build, cartridge, tempfile.mkdtemp(dir=scratch))
        env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        command = lambda frames: [str(program.resolve()), str(frames)]
    first = run_counted(plugin, marks, command(FIRST), cwd, env)
    last = run_counted(plugin, marks, command(LAST), cwd, env)
    insns = per_frame(first[0], last[0])
    calls = per_frame(first[1], last[1])
    names = [name for name, _ in regions]
    split = {name: 0.0 for name in names}
    audio = 0.0
    for (thread, region), n in insns.items():
        if thread == 0:
            split[names[region]] += n
        else:
            audio += n
    # Per frame: the calls the frames' regions make (region 0 of the main
    # thread holds the start-up and the report at the end, whose formatted
    # numbers take floating point). The audio thread is no frame's work:
    # every call it makes counts, from the longer run.
    helper_calls = {}
    for (thread, helper, region), n in calls.items():
        if thread == 0 and region != 0 and n:
            helper_calls.setdefault(helpers[helper], {})[names[region]] = n
    for (thread, helper, region), n in last[1].items():
        if thread != 0:
            where = helper_calls.setdefault(helpers[helper], {})
            where["audio thread, all"] = where.get("audio thread, all", 0) + n
    return split, (audio if key == PLAYER else None), helper_calls


def kilo(n):
    return "%.0f k" % (n / 1000) if abs(n) < 1e6 else "%.3f M" % (n / 1e6)


def report(label, split, audio, helper_calls):
    total = sum(split.values())
    parts = ", ".join("%s %s" % (name, kilo(n)) for name, n in split.items())
    if audio is not None:
        parts += "; beside them the audio thread %s" % kilo(audio)
    print("%s: %s instructions a frame (%s)" % (label, kilo(total), parts))
    if not helper_calls:
        print("  helper calls a frame: none")
    for name, regions in sorted(helper_calls.items()):
        where = ", ".join("%s %g" % item for item in sorted(regions.items()))
        print("  helper calls a frame: %s %g (%s)" % (name, sum(regions.values()), where))


def build_plugin(scratch):
    plugin = Path(scratch) / "framecount.so"
    subprocess.run(["gcc", "-shared", "-fPIC", "-O2", "-o", str(plugin), str(HERE / "framecount.c")],
                   check=True)
    return plugin


def main():
    argv = sys.argv[1:]
    split = []
    while "--split" in argv:
        at = argv.index("--split")
        if at + 1 == len(argv):
            print(__doc__.strip(), file=sys.stderr)
            return 2
        split += argv[at + 1].split(",")
        del argv[at:at + 2]
    args = [a for a in argv if not a.startswith("--")]
    flags = {a for a in argv if a.startswith("--")}
    unknown = flags - {"--runner", "--player", "--check"}
    if not args or unknown or len(split) + len(REGIONS[PLAYER]) > 16:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = Path(args[0])
    cartridges = args[1:] or [str(build / c) for c in CARTRIDGES]
    programs = [RUNNER, PLAYER]
    if "--runner" in flags:
        programs = [RUNNER]
    if "--player" in flags:
        programs = [PLAYER]
    for tool in [QEMU[0], NM, OBJDUMP, "gcc"]:
        if not shutil.which(tool):
            print("count-frame: %s is not installed" % tool, file=sys.stderr)
            return 2
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        plugin = build_plugin(scratch)
        for cartridge in cartridges:
            for key in programs:
                label = "%s, %s" % ("runner" if key == RUNNER else "player", Path(cartridge).name)
                parts, audio, helper_calls = count(build, key, cartridge, plugin, scratch, split)
                report(label, parts, audio, helper_calls)
                floats = [name for name in helper_calls if SOFT_FLOAT.match(name)]
                if floats:
                    failed.append("%s: soft-float calls every frame: %s" % (label, ", ".join(floats)))
    if "--check" in flags:
        for problem in failed:
            print("FAILED: " + problem)
        return 1 if failed else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
