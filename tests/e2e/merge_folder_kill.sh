#!/usr/bin/env bash
# Merge Folder of a folder of many teams with a photo each, killed with SIGKILL
# halfway through the writing: every team file here is the old one, the merged
# one or absent, every photo it names is here whole, nothing else is left, and
# the next Merge Folder merges the rest.
source "$(dirname "$0")/lib.sh"
begin merge_folder_kill "$3"
copy_program "$1" "$2"
readonly teams=6000 other="$work/laptop2"
mkdir "$other"
cp "$folder/edit.dat" "$other/edit.dat"
# The even teams have a file here without a picture; the odd ones are new here.
python3 - "$folder" "$other" "$teams" <<'PY'
import os, sys
folder, other, teams = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(os.path.join(folder, "teams.bak"), "wb") as here, open(os.path.join(other, "teams.lst"), "wb") as there:
    for n in range(teams):
        there.write(b"team%d\r\n" % n)
        with open(os.path.join(other, "team%d.rob" % n), "wb") as f:
            f.write(b"#rup\r\n@photo%d.jpg\r\n-team %d seen there\r\n<**********>\r\n" % (n, n))
        with open(os.path.join(other, "photo%d.jpg" % n), "wb") as f:
            f.write((b"photo of team %d " % n) * 200)
        if n % 2 == 0:
            here.write(b"team%d\r\n" % n)
            with open(os.path.join(folder, "team%d.rob" % n), "wb") as f:
                f.write(b"!rdown\r\n-team %d seen here\r\n<**********>\r\n" % n)
PY
start_program

# merge_other: Merge Folder of the other laptop's folder, Merge chosen in the preview.
merge_other() {
  merge_folder "$other"
  local preview
  preview=$(window "Merge Preview")
  press "$preview" Return
}

# check_files some|all: each team file is old, merged or (a new one) absent, and each photo a merged one names is
# here whole; prints how many are merged.
check_files() {
  python3 - "$folder" "$other" "$teams" "$1" <<'PY'
import os, re, sys
folder, other, teams, want_all = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "all"
names = set(os.listdir(folder))
merged = 0
for n in range(teams):
    rob, photo = "team%d.rob" % n, "photo%d.jpg" % n
    with open(os.path.join(other, rob), "rb") as f:
        theirs = f.read()
    got = None
    if rob in names:
        with open(os.path.join(folder, rob), "rb") as f:
            got = f.read()
    old = b"!rdown\r\n-team %d seen here\r\n<**********>\r\n" % n if n % 2 == 0 else None
    if got is not None and got != old:
        if n % 2 == 1 and got != theirs:
            sys.exit("%s is not the other's: %r" % (rob, got[:200]))
        if n % 2 == 0 and not (b"@" + photo.encode() + b"\r\n" in got and b"-team %d seen there\r\n" % n in got):
            sys.exit("%s is neither old nor merged: %r" % (rob, got[:200]))
        if photo not in names:
            sys.exit("%s names %s, which is not here" % (rob, photo))
        merged += 1
    elif want_all:
        sys.exit("%s not merged: %r" % (rob, got))
    if photo in names:
        with open(os.path.join(folder, photo), "rb") as f, open(os.path.join(other, photo), "rb") as g:
            if f.read() != g.read():
                sys.exit("%s is not whole" % photo)
        names.discard(photo)
    names.discard(rob)
# The lock stays behind a kill, and the next start takes it over; so does a stopped write's temporary file.
left = sorted(n for n in names if re.fullmatch(r"dudozive-[0-9a-z]{6}\.tmp", n, re.I))
if want_all and left:
    sys.exit("left behind: %s" % left)
others = sorted(names - set(left) - {"dudozive.lock", "teams.chg", "teams.lst"})
if others != ["Dudozive", "bksub.jpg", "edit.dat", "teams.bak"]:
    sys.exit("unexpected files: %s" % others)
if not want_all and merged in (0, teams):
    sys.exit("%d of %d teams merged at the kill" % (merged, teams))
print(merged)
PY
}

step "Merge Folder, killed while it writes the team files and photos"
merge_other
tries=0
until [ "$(ls "$folder" | grep -c '^photo')" -ge 50 ]; do
  tries=$((tries + 1))
  [ "$tries" -le $((wait_limit_tenths * 4)) ] || fail "photos being copied" "none after a minute"
  sleep 0.1
done
kill_program

step "every team file is old, merged or absent, and every photo a merged one names is here whole"
found=$(check_files some) || fail "only whole files after the kill" "$found"

step "Merge Folder again merges the rest; Exit lists every team file"
start_program
merge_other
await_message
answer_message Return
found=$(check_files all) || fail "every team merged" "$found"
exit_program
expect_files_listed >/dev/null
finish
