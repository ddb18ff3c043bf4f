#!/usr/bin/env bash
# Export Text with F11 and Export CSV with Ctrl+F11 from the real program;
# the CSV is read back with Python's csv module, as a spreadsheet reads it,
# and a note a spreadsheet would run as a formula is written as text.
source "$(dirname "$0")/lib.sh"
begin export_csv "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo charlie ghost
put alpha.rob "#rup" "!bigball" "@bksub.jpg" "\$1234" "%Swerve, fast" "-said \"hi\", twice" "-second" "<**********>"
put bravo.rob "-b"
put charlie.rob '-=HYPERLINK("http://x","y")' "\$-10"
start_program

# export NAME KEY CAPTION: the command's key, NAME typed into its prompt, then its closing message.
export_to() {
  press "$main" "$2"
  answer_prompt "$3" "$1"
  answer_message Return
}

step "Export Text with F11"
export_to all.txt F11 "Export File"
expect_file all.txt "\$alpha" "#rup" "!bigball" "-said \"hi\", twice" "-second" "\$bravo" "-b" "\$charlie" \
  '-=HYPERLINK("http://x","y")'

step "Export CSV with Ctrl+F11"
export_to teams.csv ctrl+F11 "Export CSV"
python3 - "$folder/teams.csv" <<'PY' || fail "the CSV read back as written" "see above"
import csv, sys
with open(sys.argv[1], "rb") as f:
    raw = f.read()
assert raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark"
assert b"\r\n" in raw
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
header = rows[0]
assert header[0] == "Team" and header[-2:] == ["Notes", "Picture"], header
assert [r[0] for r in rows[1:]] == ["alpha", "bravo", "charlie"], rows
alpha = dict(zip(header, rows[1]))
bravo = dict(zip(header, rows[2]))
marks = [alpha[h] for h in header[1:15]]
assert marks[0] == "checked" and marks[2] == "marked" and marks.count("") == 12, marks
assert alpha["Notes"] == 'said "hi", twice\nsecond', alpha["Notes"]
assert alpha["Picture"] == "bksub.jpg", alpha["Picture"]
assert "1234" in rows[1] and "Swerve, fast" in rows[1], rows[1]
assert bravo["Notes"] == "b" and bravo["Picture"] == "bksub.jpg", bravo
# The note starts with an apostrophe, so no spreadsheet runs it; the team number stays a number.
charlie = b"charlie" + b"," * 15 + b"-10,Drive train,Driver,Best score,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",bksub.jpg\r\n"
assert raw.endswith(charlie), raw[-200:]
print("csv ok")
PY
exit_program
finish
