#!/usr/bin/env bash
# The program's folder on a FAT file system (a USB stick), mounted through
# FUSE: no unnamed files, no renames that refuse to replace, no hard links.
# What a killed write leaves is removed at the next start, so a Load Text
# killed halfway leaves whole team files and nothing else once the program
# starts again, and Load Text then writes the rest. Skipped where FAT cannot
# be mounted (no fusefat, no /dev/fuse, not allowed).
# FAT through FUSE creates a file in tens of milliseconds, more as the folder fills: a Load Text of the
# teams below takes far longer there than anywhere else.
wait_limit_tenths=600
source "$(dirname "$0")/lib.sh"
readonly skipped=77
readonly teams=250

# mount_fat IMAGE FOLDER: a fresh FAT32 file system in IMAGE, mounted on FOLDER.
mount_fat() {
  truncate -s 256M "$1" && mkfs.vfat -F 32 "$1" >/dev/null && fusefat -o rw+ "$1" "$2" 2>/dev/null
}

probe=$(mktemp -d "${TMPDIR:-/tmp}/dudozive-e2e-fat-probe.XXXXXX")
mkdir "$probe/folder"
if ! command -v mkfs.vfat fusefat fusermount >/dev/null || ! mount_fat "$probe/image" "$probe/folder"; then
  rm -rf "$probe"
  echo "SKIP fat_folder: FAT cannot be mounted through FUSE here"
  exit $skipped
fi
fusermount -u "$probe/folder"
rm -rf "$probe"

begin fat_folder "$3"
mount_fat "$work/stick.img" "$folder"
# Unmounted once the program has ended, before the harness removes its files.
end_hook='fusermount -u "$folder"'
copy_program "$1" "$2"
write_combined combined.txt "$teams" 5
# The files of the folder besides team files and the list.
readonly shipped=(Dudozive bksub.jpg combined.txt edit.dat notes.tmp)
# What a write killed on the stick left, and a scout's own file of a name like it.
put dudozive-a1b2c3.tmp "-half a team"
put notes.tmp "kept"

step "the start removes what a killed write left, and nothing else"
start_program
expect_absent dudozive-a1b2c3.tmp
expect_present notes.tmp

step "Load Text, killed while it writes the team files"
press "$main" F8
answer_prompt "Load File" combined.txt
tries=0
until [ "$(find "$folder" -name '*.rob' | wc -l)" -ge 30 ]; do
  tries=$((tries + 1))
  [ "$tries" -le "$wait_limit_tenths" ] || fail "team files being written" "$(find "$folder" -name '*.rob' | wc -l) files"
  sleep 0.1
done
kill_program

step "after the kill every team file is whole"
found=$(check_imported "$teams" 5 some "${shipped[@]}" "dudozive-??????.tmp") || fail "only whole team files after the kill" "$found"

step "the next start leaves only whole team files"
start_program
found=$(check_imported "$teams" 5 some "${shipped[@]}") || fail "only whole team files once the program has started again" "$found"

step "Load Text again writes the rest, through no file left behind"
press "$main" F8
answer_prompt "Load File" combined.txt
# The teams written before the kill are named as left alone.
answer_message Return
found=$(check_imported "$teams" 5 all "${shipped[@]}") || fail "every team file whole" "$found"
exit_program
found=$(check_imported "$teams" 5 all "${shipped[@]}") || fail "every team file whole after Exit" "$found"
expect_present teams.lst
finish
