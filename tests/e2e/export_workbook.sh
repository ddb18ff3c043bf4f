#!/usr/bin/env bash
# Export Workbook with Shift+F11 from the real program: ".xlsx" is added to the
# name typed, and the workbook is read back with openpyxl, as a spreadsheet
# reads it: the sheet "Teams", a tick where a box is checked, a bold one where
# it is marked, the robot's picture in the last column.
source "$(dirname "$0")/lib.sh"
begin export_workbook "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "!bigball" "@bksub.jpg" "\$0254" "-pushes hard" "<**********>"
put bravo.rob "-b"
start_program

step "Export Workbook with Shift+F11, the name typed without its extension"
press "$main" shift+F11
answer_prompt "Export Workbook" teams
answer_message Return
# Nothing of the writing left behind.
expect_folder Dudozive dudozive.lock edit.dat bksub.jpg teams.bak alpha.rob bravo.rob teams.xlsx

step "the workbook read back"
/usr/bin/python3 - "$folder/teams.xlsx" <<'PY' || fail "the workbook read back as written" "see above"
import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ["Teams"], book.sheetnames
sheet = book["Teams"]
rows = list(sheet.iter_rows())
header = [cell.value for cell in rows[0]]
assert header[0] == "Team" and header[-3:] == ["Notes", "Picture", "Photo"], header
assert sheet.freeze_panes == "A2", sheet.freeze_panes
assert [row[0].value for row in rows[1:]] == ["alpha", "bravo"]
alpha = {name: cell for name, cell in zip(header, rows[1])}
# The first box (rup) ticked, the third (bigball) marked, the others empty.
ticks = [cell for cell in rows[1][1:15]]
assert ticks[0].value == "\u2713" and not ticks[0].font.b, (ticks[0].value, ticks[0].font.b)
assert ticks[2].value == "\u2713" and ticks[2].font.b, (ticks[2].value, ticks[2].font.b)
assert [cell.value for cell in ticks].count(None) == 12, [cell.value for cell in ticks]
assert "0254" in [cell.value for cell in rows[1]], "the team number kept as text"
assert alpha["Notes"].value == "pushes hard", alpha["Notes"].value
# Both teams show the default picture.
anchors = sorted(image.anchor._from.row for image in sheet._images)
assert anchors == [1, 2], anchors
print("workbook ok")
PY
exit_program
finish
