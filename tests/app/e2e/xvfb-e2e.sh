#!/usr/bin/env bash
# End to end in a real X window: the staged program under Xvfb, keys sent
# with xdotool, screens checked by pixels at known places (ImageMagick).
#
#   xvfb-e2e.sh RUN_DIR [SHOT_DIR]
#
# Plays: main menu -> "Back to Atari" -> the default cartridge's ship flown
# right -> "Save Slot" -> ship flown left -> "Load Slot" brings it back ->
# "Save Screenshot" -> "Load Rom": a game in a subfolder of roms/, its slot
# saved and its thumbnail seen in the requester, then a zipped game ->
# "Exit", confirmed with B. Exit status 0 when every
# check holds, 1 when one fails, 77 (skipped) without Xvfb, xdotool or
# ImageMagick. The screenshots stay in SHOT_DIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
e2e_prepare tavoro-e2e "${1:?run folder}" "${2:-}" Xvfb xdotool import convert zip
# The settings of the game "default" are read at start-up: another clock and
# the clock and frame-rate line, which shows "300" in the game's top left.
printf 'psp_cpu_clock=300\natari_view_fps=1\n' >set/default.set
# Games of one's own, as the README says: a plain one in a subfolder (the
# ports cartridge: green below its rows of squares) and a zipped one (the
# MARIA 320 cartridge: a white band at the top, black below).
mkdir -p roms/mine
cp roms/ports.a78 roms/mine/Green.a78
(cd "$work" && cp game/roms/maria320.a78 maria320.a78 && zip -q game/roms/Band.zip maria320.a78)

e2e_display 91 140
near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le "$3" ]; }

# The window must be real even when the suite runs with dummy video.
e2e_launch

# 1. The main menu, cursor on "Load Rom", "Help" green, "Exit" red.
check "main menu shown with the cursor on Load Rom" wait_cursor 105 10
shot 01-menu
check "Help is green" [ "$(count 01-menu 00FC00 6 10 50 85)" -ge 5 ]
check "Exit is red" [ "$(count 01-menu F80000 6 10 50 215)" -ge 5 ]
check "the game's name is shown" [ "$(count 01-menu F8FCF8 78 10 282 5)" -ge 40 ]

# 2. "Back to Atari": the game.
goto_item 195 Down
key Alt_L
sleep 1.5
shot 02-game
check "the game's picture: sky inside the frame" [ "$(count 02-game 0070C0 100 10 150 100)" -ge 500 ]
check "black border around the picture" [ "$(count 02-game 000000 30 200 5 20)" -eq 6000 ]
x0=$(ship_x)
check "the ship is on the screen ($x0)" [ "$x0" -gt 40 ]
# "300": the third glyph is a 0 (row 1 ".###."), not the 6 of 336 ("..##.").
overlay_300() { [ "$(count 02-game F8FCF8 1 1 1 1)" -eq 1 ] && [ "$(count 02-game F8FCF8 1 1 13 1)" -eq 1 ]; }
check "the start-up settings apply: clock 300 in the overlay" overlay_300

# 3. Flying right.
key Right 0.6
x1=$(ship_x)
check "the ship flew right ($x0 -> $x1)" [ "$x1" -gt $(( x0 + 40 )) ]
shot 03-moved

# 4. Save into slot 0.
key Escape
check "Esc opens the menu where it was left" wait_cursor 195
goto_item 55 Up
key Alt_L
sleep 1.5
shot 04-saved
check "slot state written" [ -s save/sav_default_0.sta ]
check "slot thumbnail written" [ -s save/sav_default_0.png ]
check "the slot's thumbnail shows the game's sky" [ "$(count 04-saved 0070C0 60 20 250 150)" -ge 100 ]

# 5. Fly left, then load the slot: the ship is back where it was saved.
key Shift_L    # Y leaves the menu
sleep 0.5
key Left 0.6
x2=$(ship_x)
check "the ship flew left ($x1 -> $x2)" [ "$x2" -lt $(( x1 - 40 )) ]
key Escape
wait_cursor 55 >/dev/null
goto_item 45 Up
key Alt_L
sleep 1.8      # "File loaded !" for a second, then the game
x3=$(ship_x)
check "loading the slot brings the ship back ($x3 near $x1)" near "$x3" "$x1" 12
shot 05-loaded

# 6. A screenshot of the game, ten frames after leaving the menu.
key Escape
wait_cursor 45 >/dev/null
goto_item 15 Up
key Alt_L
sleep 1.0
check "screenshot written" [ -s scr/screenshot_0.png ]
check "the screenshot shows the game" \
  [ "$(convert scr/screenshot_0.png -crop 100x10+150+100 txt:- | grep -ci '#0070C0')" -ge 500 ]

# 7. "Load Rom": the requester in roms/, the cursor line (0, 255, 255) on "..".
# Its lines start at y = 15, ten apart.
req_cursor_at() { shot probe; [ "$(count probe 00FCF8 168 10 0 "$1")" -ge 2 ]; }
wait_req_cursor() {
  for _ in $(seq 15); do req_cursor_at "$1" && return 0; sleep 0.2; done
  return 1
}
# "Game: NAME" ends at x = 360: the white of its first letter starts at
# 360 - 6 * (6 + length of NAME), and nothing is left of it.
game_name_is() {  # game_name_is NAME
  local start=$(( 360 - 6 * (6 + ${#1}) ))
  shot probe
  [ "$(count probe F8FCF8 6 10 "$start" 5)" -ge 3 ] && [ "$(count probe F8FCF8 12 10 $(( start - 12 )) 5)" -eq 0 ]
}
green() { count "$1" 38CC28 100 10 150 150; }
key Escape
wait_cursor 15 >/dev/null
goto_item 105 Down
key Alt_L
check "Load Rom opens the requester on .." wait_req_cursor 15
shot 07-requester
check "the games are listed in blue" [ "$(count 07-requester 8080F8 168 60 0 25)" -ge 100 ]
key Down                       # mine/
check "the cursor moves to the subfolder" wait_req_cursor 25
key Alt_L                      # into roms/mine/: "..", Green.a78
key Down
check "the cursor is on Green.a78" wait_req_cursor 25
key Alt_L                      # play it: "File loaded !", then the game
sleep 2
shot 08-green
check "the subfolder's game replaced the default's picture" [ "$(green 08-green)" -ge 900 ]
check "no sky of the default cartridge left" [ "$(count 08-green 0070C0 100 10 150 100)" -eq 0 ]
key Escape
check "the menu opens on Load Rom again" wait_cursor 105
check "the menu's header shows Game: Green" game_name_is Green
goto_item 55 Up
key Alt_L                      # Save Slot
sleep 1.5
check "the game's slot is saved under its name" [ -s save/sav_Green_0.sta ]
check "and its thumbnail" [ -s save/sav_Green_0.png ]
goto_item 105 Down
key Alt_L                      # the requester again, in roms/mine/ on Green.a78
check "the requester opens where the game was picked" wait_req_cursor 25
shot 09-preview
check "the game's thumbnail is previewed at (170, 125)" \
  [ "$(count 09-preview 38CC28 60 20 200 190)" -ge 1000 ]
key space                      # X: back to roms/, the cursor on mine/
check "X goes up with the cursor on mine/" wait_req_cursor 25
key Down                       # Band.zip, before default.a78
check "the cursor is on Band.zip" wait_req_cursor 35
key Alt_L
sleep 2
shot 10-band
check "the zipped game's white band at the top" [ "$(count 10-band F0F4F0 100 4 150 12)" -ge 350 ]
check "and black below it, where the green was" [ "$(count 10-band 000000 100 10 150 150)" -ge 900 ]
key Escape
check "the menu opens on Load Rom" wait_cursor 105
check "the menu's header shows Game: Band" game_name_is Band

# 8. "Help": help.txt in (0, 255, 255) from x = 40; SELECT goes back.
goto_item 85 Up
key Alt_L
sleep 0.5
shot 11-help
check "Help shows the help text" [ "$(count 11-help 00FCF8 300 10 40 0)" -ge 100 ]
key Escape
check "SELECT returns from the help to the menu" wait_cursor 85

# 9. Exit, confirmed with B.
goto_item 215 Up
key Alt_L
sleep 0.3
shot 06-confirm
check "the exit asks for B" [ "$(count 06-confirm F80000 120 10 130 110)" -ge 40 ]
key Alt_L
e2e_wait_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

e2e_finish "end to end"
