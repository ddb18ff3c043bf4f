#!/usr/bin/env bash
# Closing a team window, or the program, with unsaved notes asks first; Yes
# saves and closes, No closes without saving, Cancel keeps everything open.
source "$(dirname "$0")/lib.sh"
begin unsaved_close "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "-old note" "<**********>"
keep_copy alpha.rob
start_program
select_row 0

open_alpha() {
  open_row 0
  team=$(window "Viewing: alpha")
}

# close_and_answer KEY: F5 in the team window, KEY to the question.
close_and_answer() {
  press "$team" F5
  answer_message "$1"
}

step "Cancel: the window stays open, nothing is written"
open_alpha
type_notes "$team" $'\nnew note'
close_and_answer Escape
expect_geometry "$team" "$(cascade_left)" 10 - -
expect_unchanged alpha.rob

step "No: the window closes, nothing is written"
close_and_answer n
expect_no_window "Viewing: alpha"
expect_unchanged alpha.rob

step "Yes (Return, the default): saved and confirmed, then the window closes"
open_alpha
type_notes "$team" $'\nkept note'
close_and_answer Return
answer_message Return
expect_no_window "Viewing: alpha"
expect_file alpha.rob "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" \
  "-old note" "-kept note" "<**********>"
keep_copy alpha.rob

step "closing the program with unsaved notes, Cancel: the program runs on"
open_alpha
type_notes "$team" $'\nlost note'
press "$main" F4
answer_message Escape
expect_running
window "Viewing: alpha" >/dev/null
expect_absent teams.lst

step "closing the program with unsaved notes, No: it ends without saving the team"
press "$main" F4
answer_message n
expect_ended
expect_unchanged alpha.rob
expect_file teams.lst alpha
finish
