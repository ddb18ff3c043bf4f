#!/usr/bin/env bash
# A click, or a double-click, on the empty part of the main list below its rows
# keeps the selected team selected: the list's keys still act on it.
source "$(dirname "$0")/lib.sh"
begin click_below_rows "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo charlie
put alpha.rob "<**********>"
put bravo.rob "<**********>"
put charlie.rob "<**********>"
start_program
# Well below the three rows.
readonly below_rows=$((list_top + 10 * row_height))

step "select bravo, then click below the rows: F3 opens bravo"
select_row 1
click "$main" 60 "$below_rows"
press "$main" F3
team=$(window "Viewing: bravo")
press "$team" F5
expect_no_window "Viewing: bravo"

step "a double-click below the rows opens nothing"
click "$main" 60 "$below_rows" 1 2
expect_still_no_window "Viewing: bravo"

step "F6 renames bravo, still selected"
press "$main" F6
answer_prompt "Rename file" delta
expect_absent bravo.rob
expect_present delta.rob

step "Exit: the list holds delta in bravo's place"
exit_program
expect_file teams.lst alpha charlie delta
finish
