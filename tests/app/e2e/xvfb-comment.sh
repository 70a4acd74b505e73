#!/usr/bin/env bash
# End to end in a real X window: a comment for the default game written with
# the on-screen keyboard, "View comment" and the requester's preview after
# it; a comment with a line longer than the editor keeps shown read-only and
# left as it was; a save stopped by a file size limit saying "Can't save
# file !" with the old comment whole.
#
#   xvfb-comment.sh RUN_DIR [SHOT_DIR]
#
# Exit status 0 when every check holds, 1 when one fails, 77 (skipped)
# without Xvfb, xdotool or ImageMagick. The screenshots stay in SHOT_DIR.
set -u
run_dir=$(cd "${1:?run folder}" && pwd)
for tool in Xvfb xdotool import convert md5sum; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$run_dir/tavoro" ] && [ -f "$run_dir/default.a78" ] || { echo "no staged program in $run_dir"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-comment-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
cp -a "$run_dir/." "$work/game"
cd "$work/game" || exit 1
rm -f txt/default.txt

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
# A face button with directions held, as the on-screen keyboard reads them.
type_at() {  # type_at FACE DIRECTION...
  local face=$1; shift
  for d in "$@"; do xdotool keydown "$d"; done
  sleep 0.2; key "$face"
  for d in "$@"; do xdotool keyup "$d"; done
  sleep 0.3
}
cursor_at() { shot probe; [ "$(count probe 00FCF8 6 10 50 "$1")" -ge 5 ]; }
wait_cursor() {
  for _ in $(seq $(( ${2:-5} * 5 ))); do cursor_at "$1" && return 0; sleep 0.2; done
  return 1
}
goto_item() {
  for _ in $(seq 16); do cursor_at "$1" && return 0; key "$2"; done
  cursor_at "$1"
}
start() {  # start [LIMIT]: the program, with a file size limit in blocks
  if [ -n "${1:-}" ]; then
    (trap '' XFSZ; ulimit -f "$1"; exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ./tavoro) \
      >"$work/program.log" 2>&1 &
  else
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ./tavoro >"$work/program.log" 2>&1 &
  fi
  program=$!
  sleep 1
  xdotool mousemove 200 120
  check "the main menu is shown" wait_cursor 105 10
}
quit() {  # Exit, confirmed with B
  goto_item 215 Up
  key Alt_L
  sleep 0.3
  key Alt_L
  for _ in $(seq 50); do
    if ! kill -0 "$program" 2>/dev/null; then wait "$program"; program=; return 0; fi
    sleep 0.1
  done
  return 1
}
# The comment item's label, told by its twelfth cell: "View comment" has a
# "t" there, "New comment" nothing.
label_is_view() { shot probe; [ "$(count probe 8080F8 6 10 116 125)" -ge 3 ] || [ "$(count probe 00FCF8 6 10 116 125)" -ge 3 ]; }
label_is_new() { ! label_is_view; }

# 1. "New comment": the editor on the help background, the keyboard, "hi".
start
check "the item reads New comment" label_is_new
goto_item 125 Down
key Alt_L
sleep 0.2
shot 01-editor
check "the editor's cursor bar at (2, 0)" [ "$(count 01-editor 00FCF8 1 11 2 0)" -ge 5 ]
key Return
sleep 0.4
shot 02-keyboard
check "START shows the on-screen keyboard at the bottom right" \
  [ "$(count 02-keyboard 000000 150 150 250 90)" -lt 22000 ]
type_at Alt_L Up Right      # h
type_at Control_L Up Right  # i
key Escape                  # hide the keyboard
sleep 0.3
shot 03-typed
check "hi is on the editor's first line in (0, 255, 255)" [ "$(count 03-typed 00FCF8 12 10 2 0)" -ge 12 ]
key Escape                  # leave: saved
sleep 0.5
check "the comment file holds hi" [ "$(od -An -c txt/default.txt | tr -d ' \n')" = 'hi\r\n' ]
shot 04-menu
check "the item now reads View comment" label_is_view
# The requester's preview: the first line of the comment, in yellow at (16, 230).
goto_item 105 Up
key Alt_L
sleep 0.5
for _ in $(seq 20); do
  shot probe
  [ "$(count probe F8FC00 12 10 16 230)" -ge 8 ] && break
  key Down
done
shot 05-preview
check "the requester previews the comment on default.a78" [ "$(count 05-preview F8FC00 12 10 16 230)" -ge 8 ]
key Escape
wait_cursor 105 >/dev/null
check "the program ends" quit

# 2. A line longer than the editor keeps: read-only, said in red, not saved.
{ echo "notes"; head -c 3000 /dev/zero | tr '\0' 'w'; echo; } >txt/default.txt
before=$(md5sum <txt/default.txt)
start
goto_item 125 Down
key Alt_L
sleep 0.5
key Control_L               # A: a space, refused
key Escape
sleep 0.2
key Alt_L
sleep 0.5
shot 06-readonly
check "Read only in red in the bottom row" [ "$(count 06-readonly F80000 162 10 236 230)" -ge 100 ]
key Escape
sleep 0.5
check "the long line's file is unchanged" [ "$(md5sum <txt/default.txt)" = "$before" ]
check "the program ends" quit

# 3. A save that stops at a 1 KB file size limit.
for i in $(seq 60); do printf 'line %02d of the old note\r\n' "$i"; done >txt/default.txt
before=$(md5sum <txt/default.txt)
start 1
goto_item 125 Down
key Alt_L
sleep 0.5
key Control_L               # A: a space
key Escape                  # leave: the save fails
sleep 0.4
shot 07-cant-save
check "Can't save file ! in red" [ "$(count 07-cant-save F80000 102 10 130 110)" -ge 60 ]
sleep 1
check "the old comment is whole" [ "$(md5sum <txt/default.txt)" = "$before" ]
check "no temporary file is left" [ "$(ls txt | wc -l)" -eq 1 ]
check "the program ends" quit

rm -f "$shots/probe.png"
echo "screens in $shots"
if [ "$failures" -eq 0 ]; then
  echo "end to end: all checks passed"
  rm -rf "$work/game"
  exit 0
fi
echo "end to end: $failures checks failed; the program said:"; cat "$work/program.log"
exit 1
