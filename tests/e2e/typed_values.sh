#!/usr/bin/env bash
# What a scout types stays as typed: a new team closed before its first Save
# stays listed and opens blank again; a line break pasted into an edit
# becomes a space, so the file's next read ticks nothing it should not.
source "$(dirname "$0")/lib.sh"
begin typed_values "$3"
copy_program "$1" "$2"
# A row to find the list by; alpha comes before it.
put teams.bak zulu
start_program

step "New Team alpha, closed before its first Save"
press "$main" F9
answer_prompt "FileName" alpha
team=$(window "Viewing: alpha")
press "$team" F5
expect_no_window "Viewing: alpha"
expect_absent alpha.rob

step "Open alpha: it stays listed and opens blank"
select_row 0
open_row 0
team=$(window "Viewing: alpha")
expect_still_no_window "Videreda Zezuzud"

step "paste a line break into the first edit: it becomes a space"
printf 'abc\n#limbo' | xclip -selection clipboard
panel_click "$team" 0 "$edit_x" "$(edit_y 0)"
press "$team" ctrl+a ctrl+v
save_team "$team" alpha.rob
expect_file alpha.rob "@bksub.jpg" "\$abc #limbo" "%Drive train" "^Driver" "&Best score" "<**********>"

step "Exit and start again: alpha is listed, and its file ticks nothing"
exit_program
expect_file teams.lst alpha zulu
start_program
select_row 0
open_row 0
team=$(window "Viewing: alpha")
save_team "$team" alpha.rob
expect_file alpha.rob "@bksub.jpg" "\$abc #limbo" "%Drive train" "^Driver" "&Best score" "<**********>"
exit_program
finish
