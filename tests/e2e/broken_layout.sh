#!/usr/bin/env bash
# A broken or missing "edit.dat": opening a team shows the error in a message
# box, no team window stays, and the program keeps working.
source "$(dirname "$0")/lib.sh"
begin broken_layout "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
keep_copy alpha.rob
start_program
select_row 0

# Each layout is read again at each opening, so one run tries them all.
broken_layout() {
  step "open alpha with $1"
  open_row 0
  answer_message Return
  expect_still_no_window "Viewing: alpha"
  expect_running
}

put edit.dat "330 420" "checkbox" "8" "x18" "158" "17" "Drives up the ramp"
broken_layout "a position that is not a number"
put edit.dat "wide tall" "checkbox" "8" "18" "158" "17" "Drives up the ramp"
broken_layout "a size line that is not two numbers"
put edit.dat "330 420" "checkbox" "8" "18"
broken_layout "a layout cut off inside a record"
rm "$folder/edit.dat"
broken_layout "no layout file"

step "Exit with F4 still writes the list; the team file is untouched"
exit_program
expect_file teams.lst alpha
expect_unchanged alpha.rob
finish
