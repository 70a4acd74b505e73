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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
e2e_prepare tavoro-menus-e2e "${1:?run folder}" "${2:-}" Xvfb xdotool import convert
# Each restart here checks what the files keep, from the main menu: the
# program's own resuming of the last game, which skips it, is off.
printf 'resume=0\n' > tavoro.cfg
rm -f set/default.set kbd/default.kbd joy/default.joy

e2e_display 141 190

# 1. Settings: "Display fps" on, saved.
e2e_launch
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
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

# 2. Started again: the frame-rate line over the game.
e2e_launch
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
flies_right Control_L "A flies the ship right"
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
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

# 5. Started again: the saved key map is read with the game, A flies right.
e2e_launch
check "main menu shown a third time" wait_cursor 105 10
goto_item 195 Down
key Alt_L
sleep 1.5
flies_right Control_L "after a restart A still flies the ship right"
key Escape
wait_cursor 195 >/dev/null
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

e2e_finish "menus end to end"
