#!/usr/bin/env bash
# The program's folder on a FAT file system (a USB stick), mounted through
# FUSE: no unnamed files, no renames that refuse to replace, no hard links.
# What a killed write leaves is removed at the next start, so a Load Text
# killed halfway leaves whole team files and nothing else once the program
# starts again, and Load Text then writes the rest. Skipped where FAT cannot
# be mounted (no fusefat, no /dev/fuse, not allowed).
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
python3 - "$folder/combined.txt" "$teams" <<'PY'
import sys
path, teams = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as out:
    for n in range(teams):
        out.write(b"$team%d\r\n#rup\r\n" % n)
        for k in range(5):
            out.write(b"-team %d line %d\r\n" % (n, k))
PY
# What a write killed on the stick left, and a scout's own file of a name like it.
put dudozive-a1b2c3.tmp "-half a team"
put notes.tmp "kept"

step "the start removes what a killed write left, and nothing else"
start_program
expect_absent dudozive-a1b2c3.tmp
expect_present notes.tmp

step "Load Text, killed while it writes the team files"
press "$main" F8
prompt=$(window "Load File")
type_text "$prompt" combined.txt
press "$prompt" Return
tries=0
until [ "$(find "$folder" -name '*.rob' | wc -l)" -ge 30 ]; do
  tries=$((tries + 1))
  [ "$tries" -le "$wait_limit_tenths" ] || fail "team files being written" "$(find "$folder" -name '*.rob' | wc -l) files"
  sleep 0.1
done
kill_program

# check_files all|some [TEMPORARY]: every team file is whole; with all, every team has one.
check_files() {
  python3 - "$folder" "$teams" "$@" <<'PY'
import os, re, sys
folder, teams, want_all = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "all"
temporary_allowed = len(sys.argv) > 4
names = sorted(os.listdir(folder))
written = [n for n in names if n.endswith(".rob")]
others = [n for n in names if not n.endswith(".rob") and n not in ("teams.bak", "teams.lst", "dudozive.lock")]
temporary = [n for n in others if re.fullmatch(r"dudozive-[a-z0-9]{6}\.tmp", n, re.I)]
if temporary and not temporary_allowed:
    sys.exit("left behind: %s" % temporary)
others = [n for n in others if n not in temporary]
if others != ["Dudozive", "bksub.jpg", "combined.txt", "edit.dat", "notes.tmp"]:
    sys.exit("unexpected files: %s" % others)
for name in written:
    n = int(name[4:-4])
    want = b"#rup\r\n" + b"".join(b"-team %d line %d\r\n" % (n, k) for k in range(5))
    with open(os.path.join(folder, name), "rb") as f:
        got = f.read()
    if got != want:
        sys.exit("%s is cut off: %d of %d bytes" % (name, len(got), len(want)))
if want_all and len(written) != teams:
    sys.exit("%d of %d team files" % (len(written), teams))
if not want_all and len(written) >= teams:
    sys.exit("the import had ended before the kill")
print(len(written))
PY
}

step "after the kill every team file is whole"
found=$(check_files some temporary-allowed) || fail "only whole team files after the kill" "$found"

step "the next start leaves only whole team files"
start_program
found=$(check_files some) || fail "only whole team files once the program has started again" "$found"

step "Load Text again writes the rest, through no file left behind"
press "$main" F8
prompt=$(window "Load File")
type_text "$prompt" combined.txt
press "$prompt" Return
# The teams written before the kill are named as left alone.
answer_message Return
found=$(check_files all) || fail "every team file whole" "$found"
exit_program
found=$(check_files all) || fail "every team file whole after Exit" "$found"
expect_present teams.lst
finish
