#!/usr/bin/env bash
# Load Text of a large combined file killed with SIGKILL halfway: every team
# file there is whole and listed, no cut-off or temporary file is left, and
# the next Load Text finishes the teams that were not written.
source "$(dirname "$0")/lib.sh"
begin load_text_kill "$3"
copy_program "$1" "$2"
readonly teams=60000
# Team N holds the note "-team N line K" for K = 0..19 and one mark.
write_combined combined.txt "$teams" 20
start_program

step "Load Text, killed while it writes the team files"
press "$main" F8
prompt=$(window "Load File")
type_text "$prompt" combined.txt
press "$prompt" Return
tries=0
until [ "$(find "$folder" -name '*.rob' | wc -l)" -ge 200 ]; do
  tries=$((tries + 1))
  [ "$tries" -le "$wait_limit_tenths" ] || fail "team files being written" "$(find "$folder" -name '*.rob' | wc -l) files"
  sleep 0.1
done
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

step "every team file is whole, nothing else is left"
found=$(check_imported "$teams" 20 some Dudozive bksub.jpg combined.txt edit.dat) || fail "only whole team files after the kill" "$found"

step "the next start lists every team file written before the kill"
start_program
exit_program
expect_files_listed >/dev/null

step "Load Text again writes the rest"
start_program
press "$main" F8
prompt=$(window "Load File")
type_text "$prompt" combined.txt
press "$prompt" Return
# The teams written before the kill are named as left alone.
answer_message Return
found=$(check_imported "$teams" 20 all Dudozive bksub.jpg combined.txt edit.dat) || fail "every team file whole" "$found"
exit_program
finish
