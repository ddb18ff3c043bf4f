#!/usr/bin/env bash
# The executable is one of the program's own files: Export Text and Export CSV
# refuse its name, and Add File refuses it when picked in the dialog (under
# "All Files"), so no command replaces the program. An export never replaces
# a team file either, listed or not.
source "$(dirname "$0")/lib.sh"
begin program_file "$3"
copy_program "$1" "$2"
put teams.lst alpha
put alpha.rob "#rup" "<**********>"
put unlisted.rob "#rdown" "<**********>"
keep_copy Dudozive
keep_copy alpha.rob
keep_copy unlisted.rob
start_program

own="is one of the program's own files and cannot be exported to; choose another name"
# expect_export_refused KEY CAPTION NAME: the export command of KEY refuses NAME.
expect_export_refused() {
  press "$main" "$1"
  answer_prompt "$2" "$3"
  expect_message "$3 $own"
  answer_message Return
  expect_still_no_window "Videreda Zezuzud"
}

step "Export Text onto the program is refused"
expect_export_refused F11 "Export File" Dudozive
expect_unchanged Dudozive

step "Export CSV onto the program is refused"
expect_export_refused ctrl+F11 "Export CSV" Dudozive
expect_unchanged Dudozive

step "an export onto a team file is refused, listed or not"
expect_export_refused F11 "Export File" alpha.rob
expect_export_refused ctrl+F11 "Export CSV" unlisted.rob
expect_unchanged alpha.rob
expect_unchanged unlisted.rob

step "Add File refuses the program picked in the dialog"
press "$main" F10
dialog=$(window "Open")
geometry "$dialog"
# "All Files", the filter before the last, lists the program.
click "$dialog" 300 $((height - 24))
press "$dialog" End Up Return
# Picked in the list: a typed name would get the default extension ".rob".
click "$dialog" 300 $((height / 2))
type_text "$dialog" Dudozive
press "$dialog" Return
expect_no_window "Open"
expect_message "Dudozive is one of the program's own files and cannot be added as a team"
answer_message Return
expect_unchanged Dudozive
expect_still_no_window "Viewing: "

step "the program and the list are as they were"
exit_program
expect_unchanged Dudozive
expect_file teams.lst alpha
expect_folder Dudozive edit.dat bksub.jpg teams.lst teams.bak alpha.rob unlisted.rob
finish
