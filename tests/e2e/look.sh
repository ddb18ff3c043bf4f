#!/usr/bin/env bash
# What the built program looks like: its icon reaches the window system and the
# About window, a team window's list of names is grey like the panels, and the
# keyboard alone opens the only team.
source "$(dirname "$0")/lib.sh"
begin look "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
start_program

step "the main window carries the program's icon"
icon=$(xprop -id "$main" _NET_WM_ICON 2>&1 | head -c 200)
[[ $icon == *"Icon ("* ]] || fail "an icon in _NET_WM_ICON" "$icon"

step "Help, About shows the program's picture"
press "$main" alt+h
press "$main" a
about=$(window "About")
# The picture: 65 x 57 at (8, 8) of the panel, which is at (8, 8).
colours=$(colour_count "$about" 16 16 65 57)
[ "$colours" -gt 1 ] || fail "the picture in the About window" "$colours colour(s) where it belongs"
press "$about" Return
expect_no_window "About"

step "Home then F3 opens the only team"
press "$main" Home F3
team=$(window "Viewing: alpha")

step "the team window's list is grey like the main list, also below its rows"
geometry "$team"
list_colour=$(colour_at "$team" 100 $((height - 8)))
geometry "$main"
main_colour=$(colour_at "$main" 100 $((height - 8)))
[ "$list_colour" = "$main_colour" ] || fail "the list of names in $main_colour" "$list_colour"
[ "$list_colour" != "#FFFFFF" ] || fail "a button-face list" "a white one"
exit_program
finish
