#!/usr/bin/env bash
# Pick-list day through the real program: the Team Table (Ctrl+T) and its
# filter, the Pick List (Ctrl+L), a team dragged into "First pick", Space,
# undo and redo, picklist.txt byte for byte, the pick sheet as a PDF, and
# the pick list read again after a kill; the teams in natural order.
source "$(dirname "$0")/lib.sh"
begin pick_list "$3" 2048 1152
copy_program "$1" "$2"
# Listed as text sorts them; the main list shows them in natural order: 33, 118, 254, 1678.
put teams.bak 118 1678 254 33
convert -size 400x300 gradient:yellowgreen-darkgreen "$folder/robot.jpg"
put 254.rob "#rup" "!bigball" "@robot.jpg" "\$Cheesy Poofs" "%Swerve" "-fast on the ramp" "<**********>"
put 1678.rob "#rdown" "!pushs" "\$Citrus" "-strong defense" "<**********>"
put 33.rob "!rup" "-climbs every match" "<**********>"
put 118.rob "#limbo" "<**********>"
start_program

step "Ctrl+T shows the Team Table"
press "$main" ctrl+t
table=$(window "Team Table")

step "a filter and Enter open the one team found, not the first listed"
type_text "$table" "fast ramp"
press "$table" Return
team=$(window "Viewing: 254")
press "$team" F5
expect_no_window "Viewing: 254"

step "F3 in the Team Table opens its selected team, not the main list's"
select_row 0
press "$table" F3
team=$(window "Viewing: 254")
press "$team" F5
expect_no_window "Viewing: 254"
expect_still_no_window "Viewing: 33"
press "$table" ctrl+a BackSpace

step "Ctrl+L shows the Pick List"
press "$main" ctrl+l
picks=$(window "Pick List")
expect_absent picklist.txt

step "drag 254 from the main list into First pick"
geometry "$picks"
drag "$main" 60 $((list_top + row_height * 2 + row_height / 2)) "$picks" 60 $((height / 2))
expect_file picklist.txt "[First pick]" "=254" "[Second pick]" "[Do not pick]"

step "Space marks the dropped team picked"
press "$picks" space
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "[Do not pick]"

step "Ctrl+2 in the main list puts 1678 on the second pick list"
select_row 3
press "$main" ctrl+2
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "=1678" "[Do not pick]"

step "Ctrl+Z and Ctrl+Shift+Z in the Pick List undo and redo"
press "$picks" ctrl+z
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "[Do not pick]"
press "$picks" ctrl+z
expect_file picklist.txt "[First pick]" "=254" "[Second pick]" "[Do not pick]"
press "$picks" ctrl+shift+z ctrl+shift+z
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "=1678" "[Do not pick]"

step "Ctrl+3 in the Team Table puts its selected team on the do-not-pick list"
press "$table" Tab ctrl+Home Down
press "$table" ctrl+3
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "=1678" "[Do not pick]" "=118"
# The picture for the README: the Team Table and the Pick List beside it.
geometry "$table"
table_left=$left
geometry "$picks"
picture picklist-and-table $((left + width - table_left + 2)) $((height + 40)) "$table_left" 0

step "Export PDF writes the pick sheet"
press "$picks" ctrl+e
answer_prompt "Export PDF" "sheet"
answer_message Return
expect_present sheet.pdf
text=$(pdftotext -layout "$folder/sheet.pdf" - | tr '\n\f' '  ' | tr -s ' ')
for expected in "First pick 1 254 Drives up the ramp, Handles big balls Cheesy Poofs" \
  "Second pick 1 1678 Drives down the ramp, Pushes robots Citrus" "Do not pick 1 118 Goes under the bar"; do
  [[ "$text" == *"$expected"* ]] || fail "the pick sheet holding \"$expected\"" "$text"
done

step "killed, the program starts again with the pick list as last changed"
kill_program
expect_file picklist.txt "[First pick]" "x254" "[Second pick]" "=1678" "[Do not pick]" "=118"
start_program
press "$main" ctrl+l
picks=$(window "Pick List")
select_row 0
press "$main" ctrl+1
expect_file picklist.txt "[First pick]" "x254" "=33" "[Second pick]" "=1678" "[Do not pick]" "=118"

step "Exit leaves the pick list and the sheet"
exit_program
expect_file teams.lst 33 118 254 1678
expect_file picklist.txt "[First pick]" "x254" "=33" "[Second pick]" "=1678" "[Do not pick]" "=118"
expect_folder Dudozive bksub.jpg edit.dat robot.jpg teams.lst teams.bak 118.rob 1678.rob 254.rob 33.rob picklist.txt sheet.pdf
finish
