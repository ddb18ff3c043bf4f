#!/usr/bin/env bash
# A team dragged from the main list onto a team window's list joins it as an
# alliance; Save then writes the teams selected in that list, and only those,
# and with none selected says so.
source "$(dirname "$0")/lib.sh"
begin alliance_drag "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "<**********>"
put bravo.rob "-pushes hard" "<**********>"
keep_copy alpha.rob
start_program

step "open alpha"
select_row 0
open_row 0
team=$(window "Viewing: alpha")
expect_geometry "$team" "$(cascade_left)" 10 "$panel_width" -
geometry "$team"
single_height=$height
expect_team_row_shown "$team" 0
alpha_panel=$(pixels_digest "$team" 0 "$(menu_height "$team")" "$panel_width" "$panel_height")

step "drag bravo from the main list onto the team window's list"
drag "$main" 60 $((list_top + row_height + row_height / 2)) "$team" 100 "$(team_row_y "$team" 3)"
alliance=$(window "Viewing: Alliance")
[ "$alliance" = "$team" ] || fail "the same window renamed" "another window $alliance"
expect_no_window "Viewing: alpha"
expect_geometry "$team" "$(cascade_left)" 10 $((2 * panel_width)) "$single_height"
# The window is painted afresh at its new size; alpha's panel looks exactly as before.
expect_team_row_shown "$team" 1
found=$(pixels_digest "$team" 0 "$(menu_height "$team")" "$panel_width" "$panel_height")
[ "$found" = "$alpha_panel" ] || fail "alpha's panel showing as before the drop" "other pixels"

step "mark a box of bravo, the second panel"
mark_checkbox "$team" 4 1
# The picture for the README: the main window and an alliance beside it.
frame "$team"
picture main-and-alliance $((frame_left + frame_width + 10)) $((frame_top + frame_height + 10))

step "Save with no team selected in the window's list says so and saves nothing"
keep_copy bravo.rob
press "$team" F2
# "Select the teams to save in the list below the panels." (the text is checked by the unit tests)
answer_message Return
expect_still_no_window "Videreda Zezuzud"
expect_unchanged alpha.rob
expect_unchanged bravo.rob

step "select bravo in the window's list, Save writes bravo only"
click "$team" 100 "$(team_row_y "$team" 1)"
save_team "$team" bravo.rob
expect_file bravo.rob "!pushs" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" \
  "-pushes hard" "<**********>"
expect_unchanged alpha.rob
finish
