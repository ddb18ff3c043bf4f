#!/usr/bin/env bash
# A team dropped onto an alliance whose panel fails to build (its layout was
# damaged meanwhile) leaves again with its row: nothing can save it half-built,
# and the window carries on with its other teams.
source "$(dirname "$0")/lib.sh"
begin half_built_drop "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo charlie
put alpha.rob "#rup" "<**********>"
put bravo.rob "-bravo notes" "\$Team 2" "-more notes" "<**********>"
put charlie.rob "!limbo" "<**********>"
keep_copy alpha.rob
keep_copy bravo.rob
start_program

step "open alpha and drag charlie onto it"
open_row 0
team=$(window "Viewing: alpha")
drag "$main" 60 $((list_top + 2 * row_height + row_height / 2)) "$team" 100 "$(team_row_y "$team" 3)"
window "Viewing: Alliance" >/dev/null
expect_geometry "$team" - - $((2 * panel_width)) -
geometry "$team"
alliance_width=$width alliance_height=$height

step "the layout is damaged after its second check box, then bravo is dragged: the error is shown"
# The second check box's top line is no number.
sed '10s/.*/x37\r/' "$2/edit.dat" >"$folder/edit.dat"
drag "$main" 60 $((list_top + row_height + row_height / 2)) "$team" 100 "$(team_row_y "$team" 3)"
expect_message "'x37' is not a valid integer value"
answer_message Return
expect_geometry "$team" - - "$alliance_width" "$alliance_height"
window "Viewing: Alliance" >/dev/null

step "select where bravo's row would be and press F2: no row is there to select, so it says so and saves nothing"
click "$team" 100 "$(team_row_y "$team" 2)"
press "$team" F2
# "Select the teams to save in the list below the panels."
answer_message Return
expect_still_no_window "Videreda Zezuzud"
expect_unchanged bravo.rob
expect_unchanged alpha.rob

step "the window carries on: charlie still saves"
click "$team" 100 "$(team_row_y "$team" 1)"
save_team "$team" charlie.rob
expect_file charlie.rob "!limbo" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "<**********>"
expect_unchanged bravo.rob

step "Exit"
exit_program
expect_unchanged bravo.rob
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob bravo.rob charlie.rob
finish
