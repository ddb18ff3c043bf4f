#!/usr/bin/env bash
# A lock written on another computer (a folder on a USB stick, moved after a
# crash) is taken over only when the user says so: No, the default, ends the
# program with every file as it was; Yes starts it, holding the lock.
source "$(dirname "$0")/lib.sh"
begin lock_other_computer "$3"
copy_program "$1" "$2"
put teams.lst alpha bravo
put alpha.rob "#rup" "<**********>"
put_bytes dudozive.lock '4242\nDudozive\nscouts-laptop\n8f3a0c5e6b1d4e7f9a2b3c4d5e6f7a8b\n'
keep_copy dudozive.lock
question="dudozive.lock says Dudozive is running on scouts-laptop (process 4242). If it is no longer running there, take this folder over?"

# start_asked: starts the program, which asks the question before any window.
start_asked() {
  (cd / && exec "$folder/Dudozive") >"$work/program.log" 2>&1 &
  program_pid=$!
  expect_message "$question"
}

step "Enter answers No: the program ends, touching nothing"
start_asked
answer_message Return
expect_ended
expect_unchanged dudozive.lock
expect_file teams.lst alpha bravo
expect_folder Dudozive edit.dat bksub.jpg teams.lst alpha.rob dudozive.lock

step "No again: the same"
start_asked
answer_message n
expect_ended
expect_unchanged dudozive.lock
expect_folder Dudozive edit.dat bksub.jpg teams.lst alpha.rob dudozive.lock

step "Yes takes the folder over"
start_asked
answer_message y
main=$(window "Dudozive")
find_list_top
expect_rows 2
# The lock now names this copy on this computer.
[ "$(sed -n 1p "$folder/dudozive.lock")" = "$program_pid" ] || fail "process $program_pid in the lock" \
  "$(show_bytes "$folder/dudozive.lock")"
[ "$(sed -n 3p "$folder/dudozive.lock")" = "$(uname -n)" ] || fail "host $(uname -n) in the lock" \
  "$(show_bytes "$folder/dudozive.lock")"
expect_absent teams.lst

step "a second copy is now refused"
(cd / && exec "$folder/Dudozive") >"$work/second.log" 2>&1 &
second_pid=$!
expect_message "Dudozive is already running from this folder."
answer_message Return
wait_for_end "$second_pid" "the second copy"
expect_running

step "Exit releases the lock"
exit_program
expect_file teams.lst alpha bravo
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob
finish
