#!/usr/bin/env bash
# A team file that is a symbolic link to a file outside the program's folder:
# it opens and shows what the file holds, but F2 refuses to write through the
# link: the refusal is shown instead of " successfully saved", so the record
# is still unsaved when its window closes, and the outside file keeps every byte.
source "$(dirname "$0")/lib.sh"
begin links "$3"
copy_program "$1" "$2"
put teams.bak alpha
crlf_lines "#rup" "-kept outside" "<**********>" >"$work/outside.rob"
cp "$work/outside.rob" "$work/outside.kept"
ln -s ../outside.rob "$folder/alpha.rob"
start_program

step "open alpha, tick a box, F2: the refusal is shown"
select_row 0
open_row 0
team=$(window "Viewing: alpha")
toggle_checkbox "$team" 1
press "$team" F2
answer_message Return
expect_running

step "F5: the refused save left the record unsaved, so closing asks; No closes"
press "$team" F5
answer_message n
expect_no_window "Viewing: alpha"

step "the outside file is unchanged and alpha.rob is still the link"
cmp -s "$work/outside.kept" "$work/outside.rob" \
  || fail "outside.rob holding $(show_bytes "$work/outside.kept")" "$(show_bytes "$work/outside.rob")"
[ "$(readlink "$folder/alpha.rob")" = "../outside.rob" ] || fail "alpha.rob a link to ../outside.rob" "$(ls -l "$folder/alpha.rob")"
expect_folder Dudozive edit.dat bksub.jpg teams.bak dudozive.lock alpha.rob
finish
