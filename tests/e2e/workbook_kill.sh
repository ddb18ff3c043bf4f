#!/usr/bin/env bash
# Export Workbook of many teams with photos, killed with SIGKILL while it
# writes: the workbook's folder of its own is left in the program folder, and
# the next start removes it. Nothing ever goes to the system's temporary folder.
source "$(dirname "$0")/lib.sh"
begin workbook_kill "$3"
copy_program "$1" "$2"
readonly teams=2000
# The program's own temporary folder, to see that it stays empty.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
# Team N shows a photo of its own: a small PNG of noise, so each is decoded.
python3 - "$folder" "$teams" <<'PY'
import os, random, struct, sys, zlib
folder, teams = sys.argv[1], int(sys.argv[2])
def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
random.seed(7)
with open(os.path.join(folder, "teams.bak"), "wb") as team_list:
    for n in range(teams):
        rows = b"".join(b"\0" + random.randbytes(64 * 3) for _ in range(48))
        with open(os.path.join(folder, "photo%d.png" % n), "wb") as f:
            f.write(png(64, 48, rows))
        with open(os.path.join(folder, "team%d.rob" % n), "wb") as f:
            f.write(b"#rup\r\n-team %d\r\n@photo%d.png\r\n<**********>\r\n" % (n, n))
        team_list.write(b"team%d\r\n" % n)
PY

# work_folders: the folders of the program's temporary name in the program folder.
work_folders() {
  find "$folder" -mindepth 1 -maxdepth 1 -type d -iname 'dudozive-??????.tmp'
}

# left_behind: what a write of the program may leave, in the program folder and in TMPDIR.
left_behind() {
  { find "$folder" -mindepth 1 -maxdepth 1 -iname 'dudozive-*' ! -name Dudozive; find "$TMPDIR" -mindepth 1; } | sort
}

start_program

step "Export Workbook, killed while it writes the thumbnails"
press "$main" shift+F11
answer_prompt "Export Workbook" teams
tries=0
until [ -n "$(work_folders)" ] && [ "$(find "$(work_folders)" -name 'photo*' | wc -l)" -ge 100 ]; do
  tries=$((tries + 1))
  [ "$tries" -le "$wait_limit_tenths" ] || fail "a work folder with thumbnails" "$(left_behind | tr '\n' ' ')"
  sleep 0.1
done
[ -z "$(find "$TMPDIR" -mindepth 1)" ] || fail "nothing in TMPDIR while it writes" "$(find "$TMPDIR" -mindepth 1)"
kill_program
expect_absent teams.xlsx
[ "$(work_folders | wc -l)" -eq 1 ] || fail "the kill leaving the work folder" "$(left_behind | tr '\n' ' ')"

step "the next start removes what the kill left"
start_program
found=$(left_behind)
[ -z "$found" ] || fail "no temporary folder or file left, nothing in TMPDIR" "$(echo "$found" | tr '\n' ' ')"
expect_absent teams.xlsx

step "Export Workbook again writes it whole"
press "$main" shift+F11
answer_prompt "Export Workbook" teams
answer_message Return
expect_present teams.xlsx
python3 - "$folder/teams.xlsx" "$teams" <<'PY' || fail "the workbook whole, a photo in every row" "see above"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    drawing = book.read("xl/drawings/drawing1.xml").decode()
    media = [name for name in book.namelist() if name.startswith("xl/media/")]
assert drawing.count("<xdr:pic>") == int(sys.argv[2]), drawing.count("<xdr:pic>")
assert len(media) == int(sys.argv[2]), len(media)
print("workbook ok")
PY
found=$(left_behind)
[ -z "$found" ] || fail "nothing left of the export" "$(echo "$found" | tr '\n' ' ')"
exit_program
finish
