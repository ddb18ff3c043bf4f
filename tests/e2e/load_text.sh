#!/usr/bin/env bash
# Load Text with F8 splits a combined file into team files and adds the rows;
# existing teams and names reaching outside the folder are left alone, and a
# missing file is reported without harm.
source "$(dirname "$0")/lib.sh"
begin load_text "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "#rup" "<**********>"
keep_copy alpha.rob
mkdir "$folder/sub"
put combined.txt \
  "lines before any team are dropped" "#rup" \
  "\$bravo" "#rup" "-fast" "%edit lines are not copied" "@pic.jpg" "" "-second note" \
  "\$alpha" "!limbo" \
  "\$sub/evil" "#rup" \
  "\$charlie" "!limbo" "<**********>" \
  "\$charlie" "#rup"
start_program

# load_text NAME: F8, NAME typed into the prompt, Return.
load_text() {
  press "$main" F8
  local prompt
  prompt=$(window "Load File")
  type_text "$prompt" "$1"
  press "$prompt" Return
}

step "Load Text of a missing file: the error is shown and nothing changes"
load_text missing.txt
answer_message Return
expect_running

step "Load Text of the combined file"
load_text combined.txt
# It says how many teams it loaded; the team whose name holds a folder is named and skipped, the file
# that was there is named as left alone, and charlie's second block as dropped, not as a file that was there.
shown=$(message_text)
case "$shown" in
  "2 teams loaded from combined.txt"*"were not imported: alpha"$'\n'*"only their first block was imported: charlie") ;;
  *) fail "a message of 2 teams loaded, alpha left alone and charlie repeated" "\"$shown\"" ;;
esac
answer_message Return
expect_file bravo.rob "#rup" "-fast" "-second note"
expect_file charlie.rob "!limbo"
expect_unchanged alpha.rob
expect_absent sub/evil.rob

step "the new rows are listed and open"
# Rows: alpha, alpha, bravo, charlie, charlie.
expect_rows 5
select_row 2
press "$main" F3
window "Viewing: bravo" >/dev/null

step "Exit with F4"
exit_program
expect_file teams.lst alpha alpha bravo charlie charlie
finish
