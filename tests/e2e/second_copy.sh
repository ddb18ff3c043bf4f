#!/usr/bin/env bash
# One copy of the program per folder: a second one says so and ends without
# touching a file; a lock left by a killed copy is taken over at the next start.
source "$(dirname "$0")/lib.sh"
begin second_copy "$3"
copy_program "$1" "$2"
put teams.lst alpha bravo
put alpha.rob "#rup" "<**********>"
start_program

step "the first copy runs on the folder"
expect_present dudozive.lock teams.bak
expect_absent teams.lst
keep_copy teams.bak
keep_copy dudozive.lock
files_before=$(folder_files)

step "a second copy on the same folder says so and ends"
(cd / && exec "$folder/Dudozive") >"$work/second.log" 2>&1 &
second_pid=$!
answer_message Return
wait_for_end "$second_pid" "the second copy"
[ "$(visible_windows Dudozive | wc -l)" -eq 1 ] || fail "one main window" "$(visible_windows Dudozive | wc -l)"

step "the second copy touched no file"
expect_unchanged teams.bak
expect_unchanged dudozive.lock
expect_absent teams.lst
[ "$(folder_files)" = "$files_before" ] || fail "program folder holding $files_before" "$(folder_files)"
expect_running

step "the first copy still works and ends as always"
press "$main" F9
prompt=$(window FileName)
type_text "$prompt" charlie
press "$prompt" Return
team=$(window "Viewing: charlie")
press "$team" F5
expect_no_window "Viewing: charlie"
exit_program
expect_file teams.lst alpha bravo charlie
expect_absent dudozive.lock

step "a copy killed leaves its lock; the next start takes it over"
start_program
expect_present dudozive.lock
kill_program
expect_present dudozive.lock
start_program
expect_rows 3
exit_program
expect_file teams.lst alpha bravo charlie
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob
finish
