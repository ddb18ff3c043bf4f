#!/usr/bin/env bash
# Two right clicks on a check box at a normal pace, 120 ms apart: Qt delivers
# the second as a double click, and it clears the mark the first one set, on
# screen and in the file Save writes.
source "$(dirname "$0")/lib.sh"
begin quick_right_clicks "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "!rup" "<**********>"
start_program

step "open alpha"
select_row 0
open_row 0
team=$(window "Viewing: alpha")

# quick_right_clicks N COUNT: COUNT right clicks on check box N, 120 ms apart.
quick_right_clicks() {
  click "$team" "$checkbox_x" $(($(menu_height "$team") + $(checkbox_y "$1"))) 3 "$2"
}

step "two quick right clicks on an unmarked box: marked, then cleared"
quick_right_clicks 1 2
step "two quick right clicks on a marked box: cleared, then marked again"
quick_right_clicks 0 2
step "three quick right clicks: marked, cleared, marked"
quick_right_clicks 2 3

step "save with F2: only the boxes clicked an odd number of times are marked"
save_team "$team" alpha.rob
expect_file alpha.rob "!rup" "!bigball" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" \
  "<**********>"
finish
