#!/usr/bin/env bash
# Merge Folder with Ctrl+Shift+F8 from a copy of another program folder: a
# layout that differs is asked about first (No, the default, merges nothing);
# with the same layout the other's record merges in, an empty edit takes its
# text, a conflict keeps this folder's text and the other's in the notes, its
# picture comes along under a free name, and its team with no file here is
# copied in. The other folder is never written.
source "$(dirname "$0")/lib.sh"
begin merge_folder "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "@bksub.jpg" "\$Team number" "%Drive train" "^Sam" "&Best score" "-seen" "<**********>"
keep_copy alpha.rob
# A picture of that name is here already, with other bytes.
put robot.jpg "not the stick's robot"
stick="$work/stick"
mkdir "$stick"
cp "$2/bksub.jpg" "$stick/robot.jpg"
crlf_lines "alpha" "delta" >"$stick/teams.lst"
crlf_lines "#rdown" "@robot.jpg" "\$6810" "%Drive train" "^Alex" "&Best score" "-from the stick" "<**********>" \
  >"$stick/alpha.rob"
crlf_lines "!limbo" "@robot.jpg" "-delta's notes" "<**********>" >"$stick/delta.rob"
# A team deleted there stays out.
crlf_lines "#rup" >"$stick/gone.rob"
{ cat "$2/edit.dat"; crlf_lines "checkbox" "8" "300" "100" "17" "Another ability"; } >"$stick/edit.dat"
stick_state() { (cd "$stick" && find . -printf '%p %i %T@ %s\n' | sort && sha1sum ./*); }
stick_before=$(stick_state)
start_program

step "another layout there: asked first, No (the default) merges nothing"
merge_folder "$stick"
answer_message Return
expect_still_no_window "Merge Preview"
expect_unchanged alpha.rob
expect_absent delta.rob

step "the same layout: the preview, then Merge"
cp "$2/edit.dat" "$stick/edit.dat"
stick_before=$(stick_state)
merge_folder "$stick"
preview=$(window "Merge Preview")
press "$preview" Return
answer_message Return
expect_file alpha.rob "#rup" "#rdown" "@robot-2.jpg" "\$6810" "%Drive train" "^Sam" "&Best score" \
  "-seen" "-from the stick" "-Driver (other scout): Alex" "<**********>"
expect_file delta.rob "!limbo" "@robot-2.jpg" "-delta's notes" "<**********>"
expect_bytes_of robot-2.jpg "$stick/robot.jpg"
expect_file robot.jpg "not the stick's robot"
expect_absent gone.rob
[ "$(stick_state)" = "$stick_before" ] || fail "the stick's folder as it was" "it changed"

step "delta opens and shows its picture"
expect_rows 2
select_row 1
press "$main" F3
window "Viewing: delta" >/dev/null

step "merging the folder again changes nothing"
keep_copy alpha.rob
keep_copy delta.rob
merge_folder "$stick"
preview=$(window "Merge Preview")
press "$preview" Return
answer_message Return
expect_unchanged alpha.rob
expect_unchanged delta.rob
expect_folder Dudozive edit.dat bksub.jpg teams.bak teams.chg dudozive.lock alpha.rob delta.rob robot.jpg robot-2.jpg

step "Exit"
exit_program
expect_file teams.lst alpha delta
finish
