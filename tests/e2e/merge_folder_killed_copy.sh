#!/usr/bin/env bash
# Merge Folder from a second program folder whose copy was killed after New
# Team and Delete, so its list is teams.bak and the changes in teams.chg: the
# team deleted there does not come back, the one added there comes along, and
# the other folder is never written.
source "$(dirname "$0")/lib.sh"
begin merge_folder_killed_copy "$3"
readonly here="$folder"
other="$work/other"
mkdir "$other"

step "the other copy: New Team charlie, saved, and Delete bravo, then SIGKILL"
folder=$other
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "<**********>"
put bravo.rob "!limbo" "<**********>"
start_program
press "$main" F9
answer_prompt FileName charlie
team=$(window "Viewing: charlie")
toggle_checkbox "$team" 1
save_team "$team" charlie.rob
press "$team" F5
expect_no_window "Viewing: charlie"
select_row 1
press "$main" F7
expect_changes 2 "+charlie" "-bravo"
kill_program
other_state() { (cd "$other" && find . -printf '%p %i %T@ %s\n' | sort && sha1sum ./*); }
other_before=$(other_state)

step "here: Merge Folder of the other folder"
folder=$here
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
keep_copy alpha.rob
start_program
press "$main" ctrl+shift+F8
dialog=$(window "Merge Folder")
press "$dialog" ctrl+a BackSpace
type_text "$dialog" "$other"
press "$dialog" Return
expect_no_window "Merge Folder"
preview=$(window "Merge Preview")
press "$preview" Return
answer_message Return

step "charlie came along, bravo did not come back, the other folder is as it was"
expect_bytes_of charlie.rob "$other/charlie.rob"
expect_absent bravo.rob
expect_unchanged alpha.rob
expect_rows 2
[ "$(other_state)" = "$other_before" ] || fail "the other folder as it was" "it changed"

step "Exit"
exit_program
expect_file teams.lst alpha charlie
finish
