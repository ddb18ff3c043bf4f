#!/usr/bin/env bash
# Merge Text into many teams killed with SIGKILL halfway through the writing:
# every team file is whole, the old one or the merged one, no temporary file
# is left, and the next Merge Text merges the rest.
source "$(dirname "$0")/lib.sh"
begin merge_kill "$3"
copy_program "$1" "$2"
readonly teams=20000
# Team N has a file with one note; the combined file adds a mark and a note.
python3 - "$folder" "$teams" <<'PY'
import os, sys
folder, teams = sys.argv[1], int(sys.argv[2])
with open(os.path.join(folder, "teams.bak"), "wb") as lst, open(os.path.join(folder, "combined.txt"), "wb") as out:
    for n in range(teams):
        lst.write(b"team%d\r\n" % n)
        with open(os.path.join(folder, "team%d.rob" % n), "wb") as f:
            f.write(b"#rup\r\n@bksub.jpg\r\n-team %d seen\r\n<**********>\r\n" % n)
        out.write(b"$team%d\r\n!rdown\r\n-team %d merged\r\n" % (n, n))
PY
start_program


# check_files some|all: each team file is the old or the merged one; prints how many are merged.
check_files() {
  python3 - "$folder" "$teams" "$1" <<'PY'
import os, re, sys
folder, teams, want_all = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "all"
names = sorted(os.listdir(folder))
expected = {"team%d.rob" % n for n in range(teams)}
# The lock stays behind a kill; the next start takes it over. So does the
# temporary file of the write the kill stopped, where the folder has no
# unnamed files: the next start removes it.
others = [n for n in names if n not in expected and n != "dudozive.lock"]
left = [n for n in others if re.fullmatch(r"dudozive-[0-9a-z]{6}\.tmp", n, re.I)]
if want_all and left:
    sys.exit("left behind: %s" % left)
others = [n for n in others if n not in left]
if others != ["Dudozive", "bksub.jpg", "combined.txt", "edit.dat", "teams.bak"]:
    sys.exit("unexpected files: %s" % others)
merged = 0
for n in range(teams):
    with open(os.path.join(folder, "team%d.rob" % n), "rb") as f:
        got = f.read()
    old = b"#rup\r\n@bksub.jpg\r\n-team %d seen\r\n<**********>\r\n" % n
    new = (b"#rup\r\n!rdown\r\n@bksub.jpg\r\n$Team number\r\n%%Drive train\r\n^Driver\r\n&Best score\r\n"
           b"-team %d seen\r\n-team %d merged\r\n<**********>\r\n" % (n, n))
    if got == new:
        merged += 1
    elif got != old:
        sys.exit("team%d.rob is neither old nor merged: %r" % (n, got[:200]))
if want_all and merged != teams:
    sys.exit("%d of %d teams merged" % (merged, teams))
if not want_all and merged in (0, teams):
    sys.exit("%d of %d teams merged at the kill" % (merged, teams))
print(merged)
PY
}

step "Merge Text, killed while it writes the team files"
merge_text combined.txt
tries=0
until [ "$(grep -l -s 'merged' "$folder"/team1*.rob | wc -l)" -ge 20 ]; do
  tries=$((tries + 1))
  [ "$tries" -le $((wait_limit_tenths * 4)) ] || fail "team files being merged" "none after a minute"
  sleep 0.1
done
kill_program

step "every team file is whole, old or merged, and nothing else is left but the stopped write's temporary file"
found=$(check_files some) || fail "only old or merged team files after the kill" "$found"

step "Merge Text again merges the rest"
start_program
merge_text combined.txt
# The writing of thousands of durable files takes a while.
await_message
answer_message Return
found=$(check_files all) || fail "every team file merged" "$found"
exit_program
finish
