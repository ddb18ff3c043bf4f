#!/usr/bin/env bash
# New Team, Rename and Delete from the keyboard, the names New Team refuses,
# and the list and files they leave after Exit.
source "$(dirname "$0")/lib.sh"
begin list_commands "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "<**********>"
put bravo.rob "!limbo" "-bravo notes" "<**********>"
keep_copy alpha.rob
keep_copy bravo.rob
start_program

step "New Team with F9: the prompt takes a name and the team's window opens"
press "$main" F9
answer_prompt FileName charlie
team=$(window "Viewing: charlie")
expect_geometry "$team" "$(cascade_left)" 10 - -
# No file until the window saves.
expect_absent charlie.rob
save_team "$team" charlie.rob
expect_file charlie.rob "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "<**********>"

step "with charlie's window open, alpha's opens 20 pixels further right and down"
# Rows: alpha, bravo, charlie.
open_row 0
second=$(window "Viewing: alpha")
expect_geometry "$second" $(($(cascade_left) + 20)) 30 - -
press "$second" F5
press "$team" F5
expect_no_window "Viewing: charlie"
expect_no_window "Viewing: alpha"

# Each refused name is explained in a message, then the prompt comes back;
# Escape there leaves everything as it was.
for refused in "abc.rob" "sub/evil" "alpha"; do
  step "New Team refuses \"$refused\""
  press "$main" F9
  answer_prompt FileName "$refused"
  answer_message Return
  prompt=$(window FileName)
  press "$prompt" Escape
  expect_no_window FileName
  expect_still_no_window "Viewing: $refused"
done

step "Rename bravo to delta with F6: the file follows the row"
select_row 1
press "$main" F6
answer_prompt "Rename file" delta
expect_absent bravo.rob
expect_bytes_of delta.rob "$work/kept-bravo.rob"

step "Delete alpha with F7: the row goes, the file stays"
select_row 0
press "$main" F7
expect_unchanged alpha.rob

step "Exit with F4"
exit_program
expect_file teams.lst charlie delta
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob charlie.rob delta.rob
finish
