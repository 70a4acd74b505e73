#!/usr/bin/env bash
# End to end in a real X window: what a player takes for granted.
#
#   xvfb-comfort.sh RUN_DIR [SHOT_DIR]
#
# 1. The program started from another folder with a game of that folder on
#    the command line plays that game ("tavoro roms/Green.a78").
# 2. Resume: the default cartridge's ship flown right, Exit; started again
#    without a game, the program goes straight on with the ship where it was.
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
key Escape
check "the menu opens on the resumed game" wait_cursor 105
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

e2e_finish "comfort"
