#!/usr/bin/env bash
# The team list at start and at Exit: recovered from the backup, only the
# backup while running (written back sorted with CR LF at start when it was
# read out of order), written back sorted with CR LF on F4, the list read at
# start staying behind as the backup.
source "$(dirname "$0")/lib.sh"
begin team_list_file "$3"
copy_program "$1" "$2"

# startup_case LABEL LIST BACKUP ORDER ROWS LINE...: start with teams.lst and
# teams.bak holding LIST and BACKUP (printf formats, "-" for no file), the
# list read being in order or not (ORDER "sorted" or "unsorted"); ROWS rows
# are listed and Exit writes exactly LINE... to teams.lst.
startup_case() {
  local label=$1 list=$2 backup=$3 order=$4 rows=$5
  shift 5
  step "$label: start"
  rm -f "$folder/teams.lst" "$folder/teams.bak" "$work"/kept-*
  [ "$list" = "-" ] || put_bytes teams.lst "$list"
  [ "$backup" = "-" ] || put_bytes teams.bak "$backup"
  # The list the program starts from, which it keeps as the backup while running.
  local source=teams.lst
  [ "$list" != "-" ] || source=teams.bak
  [ ! -e "$folder/$source" ] || keep_copy "$source"
  start_program
  # In the top-left corner by its frame, so its title bar is on the screen.
  expect_geometry "$main" 0 0 208 -
  expect_frame_height "$main" $((screen_height - 50))
  if [ "$rows" -ge 2 ]; then
    step "$label: the rows are listed"
    expect_rows "$rows"
  fi
  step "$label: while running only the backup exists"
  expect_absent teams.lst
  expect_backup "$source" "$order" "$@"
  step "$label: Exit with F4"
  exit_program
  expect_file teams.lst "$@"
  expect_backup "$source" "$order" "$@"
}

# expect_backup SOURCE ORDER LINE...: teams.bak is the list read as it was, or
# when it was out of order, LINE... sorted.
expect_backup() {
  local source=$1 order=$2
  shift 2
  if [ ! -e "$work/kept-$source" ]; then
    expect_absent teams.bak
  elif [ "$order" = sorted ]; then
    expect_bytes_of teams.bak "$work/kept-$source"
  else
    expect_file teams.bak "$@"
  fi
}

# An unclean end leaves only the backup; an empty line is a row of its own.
startup_case "only the backup" - 'zulu\r\nalpha\n\r\nBravo' unsorted 4 "" alpha Bravo zulu
startup_case "only the backup, in order" - 'alpha\nBravo\rzulu' sorted 3 alpha Bravo zulu
startup_case "both files" 'delta\rcharlie\r\n' 'old\r\n' unsorted 2 charlie delta
startup_case "neither file" - - sorted 0
finish
