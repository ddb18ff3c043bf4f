#!/usr/bin/env bash
# Merge Text of many new teams killed with SIGKILL halfway through the
# writing: the next start lists every team file the merge wrote, and Merge
# Text again writes the rest, listing each team once.
source "$(dirname "$0")/lib.sh"
begin merge_kill_lists "$3"
copy_program "$1" "$2"
readonly teams=20000
write_combined combined.txt "$teams" 2
start_program


step "Merge Text of $teams new teams, killed while it writes their files"
merge_text combined.txt
tries=0
until [ "$(find "$folder" -name '*.rob' | wc -l)" -ge 1000 ]; do
  tries=$((tries + 1))
  [ "$tries" -le $((wait_limit_tenths * 4)) ] || fail "team files being written" "none after a minute"
  sleep 0.1
done
kill_program
found=$(check_imported "$teams" 2 some Dudozive bksub.jpg combined.txt edit.dat 'dudozive-??????.tmp') ||
  fail "only whole team files after the kill" "$found"

step "the next start lists every team file written before the kill"
start_program
exit_program
expect_files_listed >/dev/null

step "Merge Text again writes the rest, each team listed once"
start_program
merge_text combined.txt
# The writing of thousands of durable files takes a while.
await_message
answer_message Return
exit_program
found=$(check_imported "$teams" 2 all Dudozive bksub.jpg combined.txt edit.dat) || fail "every team file whole" "$found"
unlisted=$(expect_files_listed)
[ "$unlisted" -eq 0 ] || fail "no row without its file" "$unlisted"
rows=$(tr -cd '\n' <"$folder/teams.lst" | wc -c)
[ "$rows" -eq "$teams" ] || fail "$teams rows, each team once" "$rows"
finish
