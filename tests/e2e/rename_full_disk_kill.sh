#!/usr/bin/env bash
# Rename on a full disk (a shim preloaded into the program fails every write
# in its folder with ENOSPC while a flag file is there): the file is renamed,
# the row's change cannot be recorded, so the rename is undone, file and row,
# and the program says so. With space again a New Team is recorded, and after
# a SIGKILL the next start lists alpha and charlie, alpha.rob still there.
source "$(dirname "$0")/lib.sh"
begin rename_full_disk_kill "$3"
copy_program "$1" "$2"
readonly shim=$4
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
keep_copy alpha.rob
# The folder as the system names an open file's, which the shim compares.
cat >"$work/run" <<EOF
#!/bin/sh
LD_PRELOAD="$shim" DUDOZIVE_SHIM_FULL="$(realpath "$folder"):$work/full" exec "$folder/Dudozive"
EOF
chmod +x "$work/run"
start_program "$work/run"

step "the disk is full: Rename alpha to bravo says so and is undone"
touch "$work/full"
select_row 0
press "$main" F6
answer_prompt "Rename file" bravo
expect_message "Disk full"
answer_message Return
expect_unchanged alpha.rob
expect_absent bravo.rob

step "the row is still alpha and selected: F6 again offers alpha"
press "$main" F6
expect_prompt "Rename file" alpha

step "space again: New Team charlie is recorded"
rm "$work/full"
press "$main" F9
answer_prompt FileName charlie
team=$(window "Viewing: charlie")
press "$team" F5
expect_no_window "Viewing: charlie"
expect_changes 1 "+charlie"

step "SIGKILL, then start again: alpha and charlie, alpha.rob there"
kill_program
start_program
expect_rows 2
expect_unchanged alpha.rob
expect_absent bravo.rob
select_row 0
press "$main" F6
expect_prompt "Rename file" alpha
select_row 1
press "$main" F6
expect_prompt "Rename file" charlie

step "Exit"
exit_program
expect_file teams.lst alpha charlie
expect_folder Dudozive edit.dat bksub.jpg teams.bak teams.lst alpha.rob
finish
