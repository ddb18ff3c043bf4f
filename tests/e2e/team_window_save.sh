#!/usr/bin/env bash
# A team window edited with the mouse and keyboard, saved with F2, reopened
# in the same state: a second save gives the same bytes.
source "$(dirname "$0")/lib.sh"
begin team_window_save "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "-seen at the regional" "<**********>"
put bravo.rob "<**********>"
start_program

step "double-click alpha: its window opens beside the main window"
select_row 0
open_row 0
team=$(window "Viewing: alpha")
expect_geometry "$team" "$(cascade_left)" 10 330 -

step "mark, check and uncheck boxes, type notes and an edit"
mark_checkbox "$team" 1
toggle_checkbox "$team" 2
mark_checkbox "$team" 13
# Checked by the file, unchecked here.
toggle_checkbox "$team" 0
type_notes "$team" $'\nfast driver\n-kept dash'
set_edit "$team" 0 "6810"
set_edit "$team" 2 "Sam O'Neil"

step "save with F2, the confirmation dismissed with Return"
save_team "$team" alpha.rob
expect_file alpha.rob "!rdown" "#bigball" "!limbo" "@bksub.jpg" \
  "\$6810" "%Drive train" "^Sam O'Neil" "&Best score" \
  "-seen at the regional" "-fast driver" "-kept dash" "<**********>"
keep_copy alpha.rob
# Saves replace the file whole, through no file left lying beside it.
expect_folder Dudozive edit.dat bksub.jpg teams.bak dudozive.lock alpha.rob bravo.rob

step "close with F5: saved, so nothing is asked"
press "$team" F5
expect_no_window "Viewing: alpha"
expect_still_no_window "Videreda Zezuzud"

step "reopen alpha and save again: the same bytes"
open_row 0
team=$(window "Viewing: alpha")
save_team "$team" alpha.rob
expect_unchanged alpha.rob
finish
