#!/usr/bin/env bash
# Merge Text with Shift+F8: the preview comes first and Escape there writes
# nothing; Merge merges the combined file's marks and notes into the team's
# file and creates the new team. The team's open window shows the merged
# file, so saving it keeps the merge, and a second merge changes nothing.
source "$(dirname "$0")/lib.sh"
begin merge_text "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "@bksub.jpg" "\$6810" "%Drive train" "^Sam" "&Best score" "-seen at the regional" "<**********>"
keep_copy alpha.rob
put combined.txt "\$alpha" "!rup" "#rdown" "-seen at the regional" "-fast" "-" "\$delta" "#limbo" "-new team"
start_program

step "alpha's window open, nothing changed in it"
select_row 0
open_row 0
team=$(window "Viewing: alpha")

# merge_text: Shift+F8, the file named at the prompt; the preview shows.
merge_text() {
  press "$main" shift+F8
  answer_prompt "Merge File" combined.txt
  preview=$(window "Merge Preview")
}

step "the preview closed with Escape: nothing written"
merge_text
press "$preview" Escape
expect_no_window "Merge Preview"
expect_still_no_window "Videreda Zezuzud"
expect_unchanged alpha.rob
expect_absent delta.rob

step "Merge, the default button, with Return"
merge_text
picture merge_preview 1280 1024
press "$preview" Return
expect_no_window "Merge Preview"
answer_message Return
merged=("!rup" "#rdown" "@bksub.jpg" "\$6810" "%Drive train" "^Sam" "&Best score"
  "-seen at the regional" "-fast" "<**********>")
expect_file alpha.rob "${merged[@]}"
expect_file delta.rob "#limbo" "-new team"

step "the open window shows the merged file: saving it keeps the merge"
save_team "$team" alpha.rob
expect_file alpha.rob "${merged[@]}"

step "merging the same file again changes nothing"
keep_copy alpha.rob
keep_copy delta.rob
merge_text
press "$preview" Return
answer_message Return
expect_unchanged alpha.rob
expect_unchanged delta.rob

step "Exit: each team listed once"
exit_program
expect_file teams.lst alpha delta
finish
