#!/usr/bin/env bash
# New Team, Rename and Delete are in the list file at once: after a SIGKILL
# the next start lists this run's rows.
source "$(dirname "$0")/lib.sh"
begin list_survives_kill "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "<**********>"
put bravo.rob "!limbo" "<**********>"
start_program

step "New Team charlie"
press "$main" F9
answer_prompt FileName charlie
team=$(window "Viewing: charlie")
press "$team" F5
expect_no_window "Viewing: charlie"
expect_file teams.bak alpha bravo charlie

step "Rename bravo to delta"
select_row 1
press "$main" F6
answer_prompt "Rename file" delta
expect_file teams.bak alpha charlie delta

step "Delete alpha"
select_row 0
press "$main" F7
expect_file teams.bak charlie delta

step "SIGKILL, then start again: this run's rows are listed"
kill_program
expect_absent teams.lst
start_program
expect_rows 2
expect_file teams.bak charlie delta
exit_program
expect_file teams.lst charlie delta
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob delta.rob
finish
