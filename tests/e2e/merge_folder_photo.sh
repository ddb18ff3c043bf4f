#!/usr/bin/env bash
# A photo travels with its program folder: on a second laptop's program a
# scout chooses a photo from the camera's folder, which is copied into that
# program's folder at once and named by its bare name; Merge Folder of that
# folder here then brings the photo along with the team's file.
source "$(dirname "$0")/lib.sh"
begin merge_folder_photo "$3"
camera="$work/camera"
mkdir "$camera"
# As large as the picture in the layout, so it fills it however it is placed.
convert -size 150x113 xc:'#0000FF' "$camera/IMG_0042.png"
here=$folder
folder="$work/laptop2"
mkdir "$folder"
copy_program "$1" "$2"
put teams.bak 254
put 254.rob "#rup" "<**********>"
start_program

# Where the layout puts the picture: 150 x 113 at 170, 18.
readonly picture_x=245 picture_y=74
step "on the second laptop, 254's picture is chosen from the camera's folder: copied in at once"
open_row 0
team=$(window "Viewing: 254")
panel_click "$team" 0 "$picture_x" "$picture_y"
choose_file "$camera/IMG_0042.png"
expect_panel_colour "$team" "$picture_x" "$picture_y" "#0000FF"
expect_bytes_of 254.png "$camera/IMG_0042.png"

step "Save names the copy by its bare name; Exit"
save_team "$team" 254.rob
expect_file 254.rob "#rup" "@254.png" "\$Team number" "%Drive train" "^Driver" "&Best score" "<**********>"
exit_program
laptop2=$folder

folder=$here
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
start_program

step "here, Merge Folder of the second laptop's folder: the photo arrives with the team's file"
press "$main" ctrl+shift+F8
dialog=$(window "Merge Folder")
press "$dialog" ctrl+a BackSpace
type_text "$dialog" "$laptop2"
press "$dialog" Return
expect_no_window "Merge Folder"
preview=$(window "Merge Preview")
press "$preview" Return
answer_message Return
expect_file 254.rob "#rup" "@254.png" "\$Team number" "%Drive train" "^Driver" "&Best score" "<**********>"
expect_bytes_of 254.png "$camera/IMG_0042.png"

step "254 opens here with its photo"
select_row 0
press "$main" F3
team=$(window "Viewing: 254")
expect_panel_colour "$team" "$picture_x" "$picture_y" "#0000FF"

step "Exit"
exit_program
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob 254.rob 254.png
finish
