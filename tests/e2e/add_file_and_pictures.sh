#!/usr/bin/env bash
# Add File brings a team file from another folder into the program's folder;
# a click on the picture loads a PNG or a GIF from anywhere, copying it into
# the program's folder under the team's name at once, and Save records the copy.
source "$(dirname "$0")/lib.sh"
begin add_file_and_pictures "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
crlf_lines "!limbo" "-echo notes" "<**********>" >"$elsewhere/echo.rob"
# As large as the picture in the layout, so it fills it however it is placed.
convert -size 150x113 xc:'#FF0000' "$elsewhere/red.png"
convert -size 150x113 xc:'#0000FF' "$elsewhere/blue.gif"
start_program

step "Add File with F10 on a team file in another folder"
press "$main" F10
choose_file "$elsewhere/echo.rob"
team=$(window "Viewing: echo")
cmp -s "$elsewhere/echo.rob" "$folder/echo.rob" \
  || fail "echo.rob copied as it is" "$(show_bytes "$folder/echo.rob")"

# Where the layout puts the picture: 150 x 113 at 170, 18.
readonly picture_x=245 picture_y=74
for picture in red.png:#FF0000:echo.png blue.gif:#0000FF:echo.gif; do
  IFS=: read -r chosen colour copy <<<"$picture"
  step "click the picture and choose $chosen: it is copied in as $copy"
  panel_click "$team" 0 "$picture_x" "$picture_y"
  choose_file "$elsewhere/$chosen"
  expect_panel_colour "$team" "$picture_x" "$picture_y" "$colour"
  expect_bytes_of "$copy" "$elsewhere/$chosen"
done

step "Save records the copy; the files in the other folder stay as they were"
save_team "$team" echo.rob
expect_file echo.rob "!limbo" "@echo.gif" "\$Team number" "%Drive train" "^Driver" "&Best score" \
  "-echo notes" "<**********>"
cmp -s "$elsewhere/echo.rob" <(crlf_lines "!limbo" "-echo notes" "<**********>") \
  || fail "the chosen echo.rob unchanged" "$(show_bytes "$elsewhere/echo.rob")"

step "Exit with F4"
exit_program
expect_file teams.lst alpha echo
# The copy of the picture chosen first stays, though no save names it.
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob echo.rob echo.png echo.gif
finish
