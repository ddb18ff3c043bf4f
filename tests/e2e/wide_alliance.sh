#!/usr/bin/env bash
# An alliance may grow to X11's widest window, 32767 pixels, and no further:
# on panels 4096 pixels wide the seventh drop would make it 32768 and is
# refused with a message, the window staying as it was.
source "$(dirname "$0")/lib.sh"
begin wide_alliance "$3"
copy_program "$1" "$2"
put edit.dat "4096 60" "checkbox" "8" "18" "158" "17" "Drives up the ramp"
put teams.bak alpha t2 t3 t4 t5 t6 t7 t8
put alpha.rob "#rup" "<**********>"
start_program
select_row 0

step "open alpha"
open_row 0
team=$(window "Viewing: alpha")
expect_geometry "$team" - - 4096 -
geometry "$team"
single_height=$height

# drag_row N: drags row N of the main list (the team tN+1) onto the team window.
drag_row() {
  drag "$main" 60 $((list_top + $1 * row_height + row_height / 2)) "$team" 100 "$(team_row_y "$team" 3)"
}

for panels in 2 3 4 5 6 7; do
  step "drop another team: $panels panels"
  drag_row $((panels - 1))
  expect_geometry "$team" - - $((panels * 4096)) "$single_height"
done

step "the seventh drop would make the window 32768 pixels wide: refused with a message"
drag_row 7
answer_message Return
expect_geometry "$team" - - $((7 * 4096)) "$single_height"
window "Viewing: Alliance" >/dev/null

step "Exit"
exit_program
expect_file alpha.rob "#rup" "<**********>"
finish
