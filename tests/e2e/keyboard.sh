#!/usr/bin/env bash
# The keyboard in a team panel: Tab leaves the notes and Ctrl+Tab types a tab
# there, Shift+Space marks the focused check box, and the picture takes the
# focus, shows it, and opens its dialog on Space or Enter.
source "$(dirname "$0")/lib.sh"
begin keyboard "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "<**********>"
start_program
select_row 0
press "$main" F3
team=$(window "Viewing: alpha")

step "in the notes Ctrl+Tab types a tab, Tab moves on"
type_notes "$team" "a"
press "$team" ctrl+Tab
type_text "$team" "b"
press "$team" Tab
# Typed where the focus went, not into the notes.
type_text "$team" "x"

# The shipped layout: 14 check boxes, the picture at 170, 18, 4 edits, the memo, in that order.
readonly picture_x=170 picture_y=18
highlight=$(colour_at "$team" $((picture_x + 1)) $(($(menu_height "$team") + picture_y + 1)))

step "Shift+Tab from the last edit reaches the picture, which shows the focus"
panel_click "$team" 0 "$edit_x" "$(edit_y 3)"
press "$team" shift+Tab shift+Tab shift+Tab shift+Tab
found=$(colour_at "$team" $((picture_x + 1)) $(($(menu_height "$team") + picture_y + 1)))
[ "$found" != "$highlight" ] || fail "a focus frame on the picture" "the picture's corner unchanged ($found)"

step "Space on the picture opens its dialog"
press "$team" space
dialog=$(window "Open")
press "$dialog" Escape
expect_no_window "Open"

step "Enter on the picture opens its dialog"
press "$team" Return
dialog=$(window "Open")
press "$dialog" Escape
expect_no_window "Open"

step "Shift+Tab reaches the last check box; Shift+Space marks it"
press "$team" shift+Tab shift+space

step "Save: the tab as typed, the box marked, nothing else"
save_team "$team" alpha.rob
# "Goes under the bar" is limbo; the edits keep their layout texts.
expect_file alpha.rob "!limbo" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "-a	b" "<**********>"
exit_program
finish
