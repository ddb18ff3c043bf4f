#!/usr/bin/env bash
# Merge Text while another program writes a team's file: the preview shows,
# a sync tool writes alpha.rob meanwhile (with a line this program gives no
# meaning, as a later version parks an entry), then Merge merges into the
# file as it now stands, so it holds both what the other program wrote and
# what the merge adds.
source "$(dirname "$0")/lib.sh"
begin merge_changed_file "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "@bksub.jpg" "\$6810" "%Drive train" "^Sam" "&Best score" "-seen at the regional" "<**********>"
put combined.txt "\$alpha" "!rdown" "-seen at the regional" "-fast"
start_program

step "the preview of Merge Text shows"
press "$main" shift+F8
answer_prompt "Merge File" combined.txt
preview=$(window "Merge Preview")

step "another program writes alpha.rob while the preview waits"
put alpha.rob "#rup" "#bigball" "@bksub.jpg" "\$6810" "%Drive train" "^Sam" "&Best score" "-seen at the regional" \
  "-written by the other program" "*#limbo parked" "<**********>"

step "Merge: the file holds what the other program wrote and what the merge adds"
press "$preview" Return
expect_no_window "Merge Preview"
expect_message "1 team merged from combined.txt: 0 new, 1 changed, 0 unchanged"
answer_message Return
expect_file alpha.rob "#rup" "!rdown" "#bigball" "@bksub.jpg" "\$6810" "%Drive train" "^Sam" "&Best score" \
  "-seen at the regional" "-written by the other program" "-fast" "*#limbo parked" "<**********>"

step "Exit: the team listed once"
exit_program
expect_file teams.lst alpha
finish
