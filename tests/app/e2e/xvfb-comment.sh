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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
e2e_prepare tavoro-comment "${1:?run folder}" "${2:-}" Xvfb xdotool import convert md5sum
# Each restart here checks what the files keep, from the main menu: the
# program's own resuming of the last game, which skips it, is off.
printf 'resume=0\n' > tavoro.cfg
rm -f txt/default.txt

e2e_display 141 190
# A face button with directions held, as the on-screen keyboard reads them.
type_at() {  # type_at FACE DIRECTION...
  local face=$1; shift
  for d in "$@"; do xdotool keydown "$d"; done
  sleep 0.2; key "$face"
  for d in "$@"; do xdotool keyup "$d"; done
  sleep 0.3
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
check "the program ends" e2e_exit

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
check "the program ends" e2e_exit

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
check "the program ends" e2e_exit

e2e_finish "end to end"
