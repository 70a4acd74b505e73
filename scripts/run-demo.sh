#!/usr/bin/env bash
# Plays the default cartridge. Where there is a display, the program starts
# in its staged run folder in a window (keys: arrows, Space X, left Ctrl A,
# left Alt B, left Shift Y, Esc SELECT, Enter START, Tab and Backspace the
# triggers). Where there is none, the headless runner plays it for a few
# seconds and names the picture and sound it wrote.
#
#   scripts/run-demo.sh [BUILD_DIR]      (default: build)
set -u
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "no build folder ${1:-build}: build first"; exit 1; }
run="$build/run"
[ -x "$run/tavoro" ] || { echo "no staged program in $run: build first (the stage target)"; exit 1; }

# A display is reachable when its X socket (local) or port (remote) answers.
display_reachable() {
  [ -n "${DISPLAY:-}" ] || return 1
  local host=${DISPLAY%%:*} number=${DISPLAY#*:}
  number=${number%%.*}
  [[ "$number" =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ]
  else
    timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

if display_reachable; then
  echo "Starting tavoro on $DISPLAY (Esc: menu, \"Exit\" and B to quit)"
  cd "$run" && exec ./tavoro
fi

runner="$build/tools/runner/tavoro-run"
[ -x "$runner" ] || { echo "no display, and no headless runner at $runner"; exit 1; }
out="$build/demo"
mkdir -p "$out"
echo "No display (DISPLAY is ${DISPLAY:+not reachable: $DISPLAY}${DISPLAY:-unset}):"
echo "playing default.a78 headless for 5 seconds (300 frames)."
cd "$run" || exit 1
"$runner" default.a78 --frames 300 --png "$out/default.png" --wav "$out/default.wav" || exit 1
echo "picture: $out/default.png"
echo "sound:   $out/default.wav"
