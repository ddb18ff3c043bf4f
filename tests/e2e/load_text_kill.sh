#!/usr/bin/env bash
# Load Text of a large combined file killed with SIGKILL halfway: every team
# file there is whole, no cut-off or temporary file is left, and the next
# Load Text finishes the teams that were not written.
source "$(dirname "$0")/lib.sh"
begin load_text_kill "$3"
copy_program "$1" "$2"
readonly teams=60000
# Team N holds the note "-team N line K" for K = 0..19 and one mark.
python3 - "$folder/combined.txt" "$teams" <<'PY'
import sys
path, teams = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as out:
    for n in range(teams):
        out.write(b"$team%d\r\n#rup\r\n" % n)
        for k in range(20):
            out.write(b"-team %d line %d\r\n" % (n, k))
        out.write(b"%%not copied\r\n")
PY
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
check_files() {
  python3 - "$folder" "$teams" "$1" <<'PY'
import os, sys
folder, teams, want_all = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "all"
names = sorted(os.listdir(folder))
others = [n for n in names if not n.endswith(".rob")]
others = [name for name in others if name not in ("teams.bak", "dudozive.lock")]
if others != ["Dudozive", "bksub.jpg", "combined.txt", "edit.dat"]:
    sys.exit("unexpected files: %s" % others)
written = [n for n in names if n.endswith(".rob")]
for name in written:
    n = int(name[4:-4])
    want = b"#rup\r\n" + b"".join(b"-team %d line %d\r\n" % (n, k) for k in range(20))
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
found=$(check_files some) || fail "only whole team files after the kill" "$found"

step "Load Text again writes the rest"
start_program
press "$main" F8
prompt=$(window "Load File")
type_text "$prompt" combined.txt
press "$prompt" Return
# The teams written before the kill are named as left alone.
answer_message Return
found=$(check_files all) || fail "every team file whole" "$found"
exit_program
finish
