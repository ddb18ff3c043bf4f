#!/usr/bin/env bash
# What keeps the lock from being taken, other than a copy running, refuses the
# start, says why and leaves every file as it was: a folder or a named pipe in
# dudozive.lock's place (the start must not wait on the pipe), and a full disk.
# A full disk is a small tmpfs filled up where this may mount one (as root),
# otherwise a file size limit of 0 on the program's process.
source "$(dirname "$0")/lib.sh"
begin lock_refusals "$3"
copy_program "$1" "$2"
put teams.lst alpha bravo
put alpha.rob "#rup" "<**********>"

# Names, kinds, sizes, times and bytes of everything in the program's folder.
folder_state() {
  (cd "$folder" && find . -mindepth 1 -printf '%p %y %s %T@\n' | sort && find . -type f -exec sha1sum {} + | sort)
}

# expect_refused MESSAGE [SETUP]: the program started on the folder (after the
# shell command SETUP, in the subshell that starts it) shows MESSAGE, ends once
# it is answered, and has changed nothing in the folder.
expect_refused() {
  local before
  before=$(folder_state)
  (cd / && eval "${2:-:}" && exec "$folder/Dudozive") >"$work/program.log" 2>&1 &
  program_pid=$!
  expect_message "$1"
  answer_message Return
  expect_ended
  [ "$(folder_state)" = "$before" ] || fail "the folder as it was" "$(folder_files)"
}

step "a folder in the lock's place"
mkdir "$folder/dudozive.lock"
expect_refused "Dudozive cannot lock this folder: dudozive.lock is a folder."
rmdir "$folder/dudozive.lock"

step "a named pipe in the lock's place"
mkfifo "$folder/dudozive.lock"
expect_refused "Dudozive cannot lock this folder: dudozive.lock is not a regular file."
rm "$folder/dudozive.lock"

step "a full disk"
disk="$work/disk"
mkdir "$disk"
program_size=$(du -k --apparent-size "$folder/Dudozive" | cut -f1)
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "size=$((program_size + 256))k" tmpfs "$disk" 2>/dev/null; then
  # Unmounted before the harness removes its folder, whatever happens.
  trap 'status=$?; umount -l "$disk" 2>/dev/null || true; (exit $status); end_scenario' EXIT
  echo "full disk: a tmpfs of $((program_size + 256)) KiB, filled up"
  cp -a "$folder" "$disk/program"
  folder="$disk/program"
  dd if=/dev/zero of="$disk/filling" bs=4k status=none 2>/dev/null || true
  [ "$(df --output=avail "$disk" | tail -n 1 | tr -d ' ')" -eq 0 ] || fail "a full tmpfs" "$(df -k "$disk" | tail -n 1)"
  expect_refused "Dudozive cannot lock this folder: dudozive.lock could not be written (No space left on device)."
else
  echo "full disk: a file size limit of 0 (no tmpfs could be mounted)"
  # Ignored, a signal stays ignored in the program: writes fail with EFBIG instead of ending it.
  expect_refused "Dudozive cannot lock this folder: dudozive.lock could not be written (File too large)." \
    "trap '' XFSZ; ulimit -f 0"
fi
expect_absent dudozive.lock

step "once space is made the program starts as always"
rm -f "$disk/filling"
start_program
expect_present dudozive.lock teams.bak
expect_rows 2
exit_program
expect_file teams.lst alpha bravo
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob
finish
