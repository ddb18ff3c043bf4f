#!/usr/bin/env bash
# A team whose picture is a PNG opens with it fitted into the image with its
# proportions, grey below, as a JPEG is shown; a team whose picture cannot be
# shown opens all the same, grey, after one message naming the file, and its
# save keeps the picture line as it stands.
source "$(dirname "$0")/lib.sh"
begin fitted_pictures "$3"
copy_program "$1" "$2"
put teams.bak alpha bravo
put alpha.rob "#rup" "@wide.png" "<**********>"
put bravo.rob "@broken.png" "-bravo notes" "<**********>"
# Twice as wide as the image of the shipped layout (150 x 113 at 170, 18), and
# shorter: fitted, it takes the image's width and 50 rows.
convert -size 300x100 xc:'#FF0000' "$folder/wide.png"
put broken.png "not a picture at all"
start_program

step "open alpha: its PNG fitted at the top, grey below"
open_row 0
team=$(window "Viewing: alpha")
expect_panel_colour "$team" 172 20 "#FF0000"
expect_panel_colour "$team" 318 66 "#FF0000"
expect_panel_colour "$team" 245 69 "#808080"
expect_panel_colour "$team" 318 129 "#808080"

step "open bravo, whose picture cannot be shown: one message names it, and the window opens grey"
select_row 1
press "$main" F3
expect_message "broken.png: PNG image is not valid"
answer_message Return
expect_still_no_window "Videreda Zezuzud"
team=$(window "Viewing: bravo")
expect_panel_colour "$team" 245 74 "#808080"

step "bravo saves, its picture line as it stands"
type_notes "$team" $'\nseen'
save_team "$team" bravo.rob
expect_file bravo.rob "@broken.png" "\$Team number" "%Drive train" "^Driver" "&Best score" "-bravo notes" "-seen" \
  "<**********>"

step "Exit"
exit_program
finish
