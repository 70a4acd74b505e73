#!/usr/bin/env bash
# End to end in a real X window: what a player takes for granted.
#
#   xvfb-comfort.sh RUN_DIR [SHOT_DIR]
#
# 1. The program started from another folder with a game of that folder on
#    the command line plays that game ("tavoro roms/Green.a78").
# 2. Resume: the default cartridge's ship flown right, Exit; started again
#    without a game, the program goes straight on with the ship where it was.
# 3. Fast-forward (L + Right held): ">>" at the top right, the game's stars
#    counted up faster than at the console's rate; rewind (L + Left held):
#    "<<", the ship flown back to where it was before it flew right.
# 4. The screen modes, chosen in the settings menu: normal (320 by 223 in
#    the middle), fit (240 rows high, 344 wide from column 28), full (400 by
#    240); a screenshot in full shows the screen as seen.
# Exit status 0
# when every check holds, 1 when one fails, 77 (skipped) without Xvfb,
# xdotool or ImageMagick. The screenshots stay in SHOT_DIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
e2e_prepare tavoro-comfort "${1:?run folder}" "${2:-}" Xvfb xdotool import convert
e2e_display 141 190

# The ports cartridge shows green below its rows of squares.
green() { count "$1" 38CC28 100 10 150 150; }
game_name_is() {  # game_name_is NAME: "Game: NAME" ends at x = 360
  local start=$(( 360 - 6 * (6 + ${#1}) ))
  shot probe
  [ "$(count probe F8FCF8 6 10 "$start" 5)" -ge 3 ] && [ "$(count probe F8FCF8 12 10 $(( start - 12 )) 5)" -eq 0 ]
}

# 1. From another folder, a game of that folder.
mkdir -p "$work/elsewhere/roms"
cp roms/ports.a78 "$work/elsewhere/roms/Green.a78"
game=$PWD
cd "$work/elsewhere" || exit 1
e2e_launch "$game/tavoro" roms/Green.a78
cd "$game" || exit 1
check "started elsewhere, the program finds its files and shows its menu" wait_cursor 105 10
shot 01-command-line-menu
check "the menu's header names the game of the command line" game_name_is Green
goto_item 195 Down
key Alt_L
sleep 1.5
shot 02-command-line-game
check "the game of the command line plays" [ "$(green 02-command-line-game)" -ge 900 ]
key Escape
check "the menu opens again" wait_cursor 195
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

# 2. Resume: play, exit, start again.
near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le "$3" ]; }
e2e_launch ./tavoro roms/default.a78
check "the default cartridge named on the command line: the menu" wait_cursor 105 10
goto_item 195 Down
key Alt_L
sleep 1.5
x0=$(ship_x)
key Right 0.6
x1=$(ship_x)
check "the ship flew right ($x0 -> $x1)" [ "$x1" -gt $(( x0 + 40 )) ]
shot 03-before-exit
key Escape
check "the menu opens" wait_cursor 195
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]
check "the game was kept in its resume slot" [ -s save/sav_default_auto.sta ]
check "with its thumbnail" [ -s save/sav_default_auto.png ]
e2e_launch
sleep 2
shot 04-resumed
x2=$(ship_x)
check "started again, no menu: the game goes on" [ "$(count 04-resumed 00FCF8 6 10 50 105)" -lt 5 ]
check "with the ship where it was left ($x2 near $x1)" near "$x2" "$x1" 12
# 3. Rewind: fly left, then hold L + Left: the ship goes back right, where
#    it was a second and more ago; "<<" shows meanwhile.
mark_lit() { count "$1" F8FCF8 12 10 382 0; }
key Left 0.5
x3=$(ship_x)
check "the ship flew left ($x2 -> $x3)" [ "$x3" -lt $(( x2 - 30 )) ]
xdotool keydown Tab
sleep 0.1
xdotool keydown Left
sleep 0.3
shot 05-rewinding
xdotool keyup Left
xdotool keyup Tab
sleep 0.3
x4=$(ship_x)
check "rewinding shows << at the top right" [ "$(mark_lit 05-rewinding)" -ge 10 ]
check "rewound, the ship is back to the right ($x3 -> $x4)" [ "$x4" -gt $(( x3 + 30 )) ]
shot 06-rewound
check "let go, the mark is gone" [ "$(mark_lit 06-rewound)" -eq 0 ]

# 4. Fast-forward: while held, ">>", and the frame counter of the fps line
#    shows more than the console's 60 frames a second.
xdotool keydown Tab
sleep 0.1
xdotool key --delay 60 Shift_L    # L + Y: the clock and frame-rate line
xdotool keyup Tab
sleep 1.5
xdotool keydown Tab
sleep 0.1
xdotool keydown Right
sleep 2.5
shot 07-fast-forward
xdotool keyup Right
xdotool keyup Tab
sleep 2.5    # a whole measured second after it
shot 08-normal-speed
check "fast-forward shows >> at the top right" [ "$(mark_lit 07-fast-forward)" -ge 10 ]
check "let go, the mark is gone" [ "$(mark_lit 08-normal-speed)" -eq 0 ]
# The rate's hundreds digit is lit in fast-forward (100 or more frames a
# second) and blank at the console's rate.
check "fast-forward runs faster than 99 frames a second" [ "$(count 07-fast-forward F8FCF8 6 10 24 0)" -ge 3 ]
check "and back at the console's rate" [ "$(count 08-normal-speed F8FCF8 6 10 24 0)" -eq 0 ]

# 5. Screen modes. The sky's blue at a place only a scaled picture reaches.
sky() { count "$1" 0070C0 6 10 "$2" 100; }
render_mode() {  # render_mode SHOT: Right on "Render mode" in the settings, back to the game
  key Escape
  wait_cursor 105 >/dev/null || wait_cursor 195 >/dev/null
  key Tab                 # L: the settings menu
  wait_cursor 105 >/dev/null || wait_cursor 55 >/dev/null
  goto_item 55 Up
  key Right
  key Escape              # SELECT keeps it
  sleep 0.3
  key Shift_L             # Y: back to the game
  sleep 1
  shot "$1"
}
shot 09-normal
check "normal: the border left of the picture" [ "$(sky 09-normal 30)" -eq 0 ]
render_mode 10-fit
check "fit: the picture reaches column 28" [ "$(sky 10-fit 30)" -ge 50 ]
check "fit: not column 20" [ "$(sky 10-fit 20)" -eq 0 ]
render_mode 11-full
check "full: the picture reaches column 0" [ "$(sky 11-full 0)" -ge 50 ]
check "full: and column 394" [ "$(sky 11-full 394)" -ge 50 ]
key Escape
check "the menu" wait_cursor 105
goto_item 15 Up
key Alt_L                 # Save Screenshot: ten frames after leaving
sleep 1.5
check "the screenshot shows the screen as seen: full" \
  [ "$(convert scr/screenshot_0.png -crop 6x10+0+100 txt:- | grep -ci '#0070C0')" -ge 50 ]

key Escape
check "the menu opens where it was left" wait_cursor 15
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

e2e_finish "comfort"
