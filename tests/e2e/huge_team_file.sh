#!/usr/bin/env bash
# Team files and layouts past the size bound of what a window shows (1 MiB)
# are refused with a message (its text is checked by the unit tests) and left
# as they are; a team file at the bound, one line of notes, opens and saves
# back the same bytes within the program's memory target.
source "$(dirname "$0")/lib.sh"
begin huge_team_file "$3"
copy_program "$1" "$2"
readonly bound=$((1024 * 1024))
put teams.bak alpha
start_program
select_row 0

# grown_to NAME SIZE LINE...: writes the lines, each ended with CR LF; the one
# written "GROW:START" is START followed by as many w's as make the file SIZE bytes.
grown_to() {
  local name=$1 size=$2 line others=0
  shift 2
  for line in "$@"; do
    [[ $line == GROW:* ]] || others=$((others + ${#line} + 2))
  done
  {
    for line in "$@"; do
      if [[ $line == GROW:* ]]; then
        line=${line#GROW:}
        printf '%s' "$line"
        head -c $((size - others - ${#line} - 2)) /dev/zero | tr '\0' w
        printf '\r\n'
      else
        printf '%s\r\n' "$line"
      fi
    done
  } >"$folder/$name"
  [ "$(stat -c %s "$folder/$name")" -eq "$size" ] || fail "$name of $size bytes" "$(stat -c %s "$folder/$name") bytes"
}

team_lines=("#rup" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" "GROW:-" "<**********>")

step "a team file one byte over the bound: a message, no window, the file as it was"
grown_to alpha.rob $((bound + 1)) "${team_lines[@]}"
keep_copy alpha.rob
open_row 0
answer_message Return
expect_still_no_window "Viewing: alpha"
expect_unchanged alpha.rob
expect_peak_memory_below 400

step "a layout one byte over the bound: a message, no window"
keep_copy edit.dat
grown_to edit.dat $((bound + 1)) "330 420" "checkbox" "8" "18" "158" "17" "GROW:"
grown_to alpha.rob "$bound" "${team_lines[@]}"
keep_copy alpha.rob
open_row 0
answer_message Return
expect_still_no_window "Viewing: alpha"
expect_unchanged alpha.rob
cp "$work/kept-edit.dat" "$folder/edit.dat"

step "a team file at the bound, one line of notes: it opens, and Save writes the same bytes"
open_row 0
team=$(window "Viewing: alpha")
save_team "$team" alpha.rob
expect_unchanged alpha.rob
expect_peak_memory_below 400
finish
