#!/usr/bin/env bash
# A layout asking for a panel or images larger than any screen: opening a team
# shows a message instead of building them (its text is checked by the unit
# tests), and the program's memory stays small. A panel at the bound still opens.
source "$(dirname "$0")/lib.sh"
begin huge_layout "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
keep_copy alpha.rob
start_program
select_row 0

step "a panel of 30000 x 30000"
put edit.dat "30000 30000" "checkbox" "8" "18" "158" "17" "Drives up the ramp"
open_row 0
answer_message Return
expect_still_no_window "Viewing: alpha"
expect_peak_memory_below 500

step "sixteen images of 5600 x 5600"
images=()
for i in $(seq 16); do images+=("image" "0" "0" "5600" "5600" "picture"); done
put edit.dat "330 420" "${images[@]}"
open_row 0
answer_message Return
expect_still_no_window "Viewing: alpha"
expect_peak_memory_below 500

step "a panel and an image of 4096 x 4096, the largest allowed, open"
put edit.dat "4096 4096" "image" "0" "0" "4096" "4096" "picture" "checkbox" "8" "18" "158" "17" "Drives up the ramp"
open_row 0
team=$(window "Viewing: alpha")
expect_peak_memory_below 500
press "$team" F5
expect_no_window "Viewing: alpha"

step "Exit: the team file is untouched"
exit_program
expect_unchanged alpha.rob
finish
