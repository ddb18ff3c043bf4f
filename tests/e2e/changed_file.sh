#!/usr/bin/env bash
# Two windows on one team, and a sync tool writing its file: a Save, and the
# Yes of the questions at Exit, ask before replacing what the other window
# (while this one held changes) or program wrote. Return gives No, which keeps
# the file as it is.
source "$(dirname "$0")/lib.sh"
begin changed_file "$3"
copy_program "$1" "$2"
put teams.bak alpha
put alpha.rob "<**********>"
start_program
select_row 0

# another_window TITLE ID: waits for a shown window of that title other than ID.
another_window() {
  local ids tries=0
  while :; do
    ids=$(visible_windows "$1" | grep -vx "$2" || true)
    [ -n "$ids" ] && break
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "a second window \"$1\"" "none (shown: $(shown_titles))"
    sleep 0.1
  done
  sleep 0.3
  echo "$ids" | tail -n 1
}

step "open alpha twice"
open_row 0
first=$(window "Viewing: alpha")
open_row 0
second=$(another_window "Viewing: alpha" "$first")
expect_geometry "$second" $(($(cascade_left) + 20)) 30 - -

step "the second window is changed, then the first window saves"
type_notes "$second" "second"
toggle_checkbox "$first" 0
save_team "$first" alpha.rob
expect_file alpha.rob "#rup" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "<**********>"
keep_copy alpha.rob

step "the second window's Save asks; Return, the default No, keeps the first window's record"
press "$second" F2
answer_message Return
expect_still_no_window "Videreda Zezuzud"
expect_unchanged alpha.rob

step "the second window's Save again, Yes: replaced and confirmed"
press "$second" F2
answer_message y
answer_message Return
expect_file alpha.rob "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "-second" "<**********>"

step "a sync tool writes other bytes of the same size and keeps the time: Save asks"
keep_copy alpha.rob
sed -i 's/^-second/-secund/' "$folder/alpha.rob"
touch -r "$work/kept-alpha.rob" "$folder/alpha.rob"
keep_copy alpha.rob
toggle_checkbox "$second" 1
press "$second" F2
answer_message Return
expect_still_no_window "Videreda Zezuzud"
expect_unchanged alpha.rob

step "Exit with the first window changed: Yes to saving, No to replacing keeps the program running"
toggle_checkbox "$first" 0
press "$main" F4
answer_message y
answer_message Return
expect_running
expect_unchanged alpha.rob
expect_absent teams.lst
window "Viewing: alpha" >/dev/null

step "Exit again: the first window replaces the file, the second's changes are let go"
press "$main" F4
answer_message y
answer_message y
answer_message Return
answer_message n
expect_ended
# The first window showed what the second one saved, with no change of its own then, and ticked it since.
expect_file alpha.rob "#rup" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "-second" \
  "<**********>"
expect_file teams.lst alpha
finish
