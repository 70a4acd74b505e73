#!/usr/bin/env bash
# End to end in a real X window: the settings, keyboard and joystick menus of
# the staged program under Xvfb, keys sent with xdotool, screens checked by
# pixels at known places (ImageMagick).
#
#   xvfb-menus-e2e.sh RUN_DIR [SHOT_DIR]
#
# Plays: "Settings" -> "Display fps" on -> "Save settings" -> "Load
# settings" picks the file in the requester -> "Exit"; the
# program started again draws the frame-rate line over the game. Then
# "Keyboard": A mapped from "J1 FIRE2" to "J1 RIGHT", applied with Esc, and
# A flies the default cartridge's ship right; "Save Keyboard" keeps that
# over a restart. Then "Joystick" is shown and left. Exit status 0 when
# every check holds, 1 when one fails, 77 (skipped) without Xvfb, xdotool or
# ImageMagick. The screenshots stay in SHOT_DIR.
set -u
run_dir=$(cd "${1:?run folder}" && pwd)
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$run_dir/tavoro" ] && [ -f "$run_dir/default.a78" ] || { echo "no staged program in $run_dir"; exit 1; }
# The tests' dummy video driver would keep the window from showing.
unset SDL_VIDEODRIVER

work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-menus-e2e-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
cp -a "$run_dir/." "$work/game"
cd "$work/game" || exit 1
rm -f set/default.set kbd/default.kbd joy/default.joy

display=
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
export DISPLAY=:$display
Xvfb ":$display" -noreset -screen 0 640x480x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
shot() { import -window root -crop 400x240+0+0 "$shots/$1.png"; }
count() {  # count IMAGE COLOUR W H X Y: pixels of the colour in the box
  convert "$shots/$1.png" -crop "$3x$4+$5+$6" txt:- | grep -ci "#$2" || true
}
key() {  # key NAME [SECONDS held]
  xdotool keydown "$1"; sleep "${2:-0.06}"; xdotool keyup "$1"; sleep 0.25
}
cursor_at() { shot probe; [ "$(count probe 00FCF8 6 10 50 "$1")" -ge 5 ]; }
wait_cursor() {  # wait_cursor Y [seconds]
  for _ in $(seq $(( ${2:-5} * 5 ))); do cursor_at "$1" && return 0; sleep 0.2; done
  return 1
}
goto_item() {  # goto_item Y KEY: press KEY until the cursor is on the item at Y
  for _ in $(seq 24); do cursor_at "$1" && return 0; key "$2"; done
  cursor_at "$1"
}
ship_x() {  # the default cartridge's ship: mean x of its grey, -1 without it
  shot probe
  convert "$shots/probe.png" -crop 320x40+40+85 txt:- | grep -i '#A0A4A0' |
    awk -F'[,:]' '{ s += $1 + 40; n++ } END { print n ? int(s / n) : -1 }'
}
start() {
  SDL_AUDIODRIVER=dummy ./tavoro >>"$work/program.log" 2>&1 &
  program=$!
  # Without a window manager the keys go to the window under the pointer.
  xdotool search --sync --onlyvisible --name tavoro >/dev/null 2>&1 &
  local finder=$!
  ( sleep 10; kill $finder 2>/dev/null ) & wait $finder 2>/dev/null
  xdotool mousemove 200 120
}
stop() {  # "Exit" confirmed with B, from the main menu; the exit status in status
  goto_item 215 Up
  key Alt_L
  sleep 0.3
  key Alt_L
  status=-1
  for _ in $(seq 50); do
    if ! kill -0 "$program" 2>/dev/null; then wait "$program"; status=$?; program=; break; fi
    sleep 0.1
  done
}

# 1. Settings: "Display fps" on, saved.
start
check "main menu shown" wait_cursor 105 10
goto_item 165 Down
key Alt_L
check "Settings opens with the cursor on Load settings" wait_cursor 105
shot 10-settings
check "the values are drawn at x = 190 (Sound enable: yes)" [ "$(count 10-settings 8080F8 18 10 190 15)" -ge 20 ]
goto_item 25 Up
key Alt_L
shot 11-fps-on
check "Display fps shows yes in the cursor colour" [ "$(count 11-fps-on 00FCF8 18 10 190 25)" -ge 20 ]
goto_item 115 Down
xdotool keydown Alt_L; sleep 0.06; xdotool keyup Alt_L; sleep 0.3
shot 12-saved
check "File saved ! in yellow at (210, 110)" [ "$(count 12-saved F8FC00 72 10 210 110)" -ge 40 ]
sleep 1
check "the settings file holds the fps display" grep -qx 'atari_view_fps=1' set/default.set
# "Load settings": the requester in set/ lists ".." and default.set.
goto_item 105 Up
key Alt_L
sleep 0.3
shot 13-requester
check "Load settings opens the requester on .." [ "$(count 13-requester 00FCF8 12 10 0 15)" -ge 5 ]
check "default.set is listed below it" [ "$(count 13-requester 8080F8 60 10 0 25)" -ge 40 ]
key Down
xdotool keydown Alt_L; sleep 0.06; xdotool keyup Alt_L; sleep 0.3
shot 14-loaded
check "File loaded ! in yellow" [ "$(count 14-loaded F8FC00 78 10 210 110)" -ge 40 ]
sleep 1
key Escape
check "Esc goes back to the main menu" wait_cursor 165
stop
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

# 2. Started again: the frame-rate line over the game.
start
check "main menu shown again" wait_cursor 105 10
goto_item 195 Down
key Alt_L
sleep 1.5
shot 20-game-fps
check "the clock and frame-rate line at the top left" [ "$(count 20-game-fps F8FCF8 48 10 0 0)" -ge 30 ]

# 3. Keyboard: A from "J1 FIRE2" to "J1 RIGHT" (five steps left).
key Escape
wait_cursor 195 >/dev/null
goto_item 145 Up
key Alt_L
check "Keyboard opens with the cursor on Load Keyboard" wait_cursor 185
shot 30-keyboard
check "Mapping is green" [ "$(count 30-keyboard 00FC00 48 10 120 15)" -ge 30 ]
goto_item 95 Up
for _ in 1 2 3 4 5; do key Left; done
shot 31-mapped
key Escape
check "Esc applies and goes back to the main menu" wait_cursor 145
key Shift_L
sleep 0.5
x0=$(ship_x)
key Control_L 0.6
x1=$(ship_x)
check "A flies the ship right ($x0 -> $x1)" [ "$x1" -gt $(( x0 + 40 )) ]
check "the key map is not saved by leaving" [ ! -e kbd/default.kbd ]
key Escape
wait_cursor 145 >/dev/null
key Alt_L
wait_cursor 185 >/dev/null
goto_item 195 Down
key Alt_L
check "Save Keyboard writes the game's key map" grep -qx 'A=0' kbd/default.kbd
sleep 1
key Escape
wait_cursor 145 >/dev/null

# 4. Joystick: shown and left.
goto_item 155 Down
key Alt_L
check "Joystick opens with the cursor on Load joystick" wait_cursor 75
shot 40-joystick
check "player 1 at x = 190" [ "$(count 40-joystick 8080F8 48 10 190 15)" -ge 30 ]
key Shift_L
check "Y goes back to the main menu" wait_cursor 155
stop
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

# 5. Started again: the saved key map is read with the game, A flies right.
start
check "main menu shown a third time" wait_cursor 105 10
goto_item 195 Down
key Alt_L
sleep 1.5
x0=$(ship_x)
key Control_L 0.6
x1=$(ship_x)
check "after a restart A still flies the ship right ($x0 -> $x1)" [ "$x1" -gt $(( x0 + 40 )) ]
key Escape
wait_cursor 195 >/dev/null
stop
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

rm -f "$shots/probe.png"
echo "screens in $shots"
if [ "$failures" -eq 0 ]; then
  echo "menus end to end: all checks passed"
  rm -rf "$work/game"
  exit 0
fi
echo "menus end to end: $failures checks failed; the program said:"; cat "$work/program.log"
exit 1
