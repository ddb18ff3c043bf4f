#!/usr/bin/env bash
# New Team, Rename and Delete are in the list's change record at once: after a
# SIGKILL the next start lists this run's rows, and goes on recording; an
# import too large for the record writes the list file whole; Exit writes
# every row into the list file and removes the record.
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
expect_changes 2 "+charlie"
expect_file teams.bak alpha bravo

step "Rename bravo to delta"
select_row 1
press "$main" F6
answer_prompt "Rename file" delta
expect_changes 2 "+charlie" "~bravo" "+delta"

step "Delete alpha"
select_row 0
press "$main" F7
expect_changes 2 "+charlie" "~bravo" "+delta" "-alpha"
expect_file teams.bak alpha bravo

step "SIGKILL, then start again: this run's rows are listed"
kill_program
expect_absent teams.lst
start_program
expect_rows 2
expect_file teams.bak alpha bravo

step "a change after the restart goes into the same record"
select_row 0
press "$main" F7
expect_changes 2 "+charlie" "~bravo" "+delta" "-alpha" "-charlie"

step "Load Text of more rows than the record holds writes the list whole"
names=()
for n in $(seq 1000 2000); do names+=("\$team$n" "#rup"); done
put many.txt "${names[@]}"
press "$main" F8
answer_prompt "Load File" many.txt
tries=0
until [ ! -e "$folder/teams.chg" ] && [ "$(wc -l <"$folder/teams.bak")" -eq 1002 ]; do
  tries=$((tries + 1))
  [ "$tries" -le "$wait_limit_tenths" ] || fail "teams.bak of 1002 rows and no teams.chg" "$(folder_files)"
  sleep 0.1
done
expect_running

step "SIGKILL, then Exit: the list file holds every row and the record is gone"
kill_program
start_program
exit_program
{
  printf 'delta\r\n'
  for n in $(seq 1000 2000); do printf 'team%s\r\n' "$n"; done
} >"$work/expected"
expect_bytes_of teams.lst "$work/expected"
expect_absent teams.chg
finish
