#!/usr/bin/env bash
# ./build.sh run starts the installed program; the team files an earlier run
# left in the build folder move to the program folder once, and never over
# the program folder's own.
# Arguments: the source folder, the output folder.
set -euo pipefail
source_dir=$1
work=$(mktemp -d "$2/program_data_moves.XXXXXX")
fail() { echo "program_data_moves: $1" >&2; exit 1; }
build="$work/build" folder="$work/folder"

mkdir -p "$build" "$folder"
printf 'alpha\r\n' >"$build/teams.bak"
printf '#rup\r\n' >"$build/alpha.rob"
printf 'layout' >"$build/edit.dat"
printf 'mine' >"$folder/edit.dat"
said=$("$source_dir/build.sh" move-data "$build" "$folder")
[ "$said" = "Moved the team list and 1 team files from $build to $folder, where the program now runs." ] \
  || fail "the move to be reported, got: $said"
[ "$(cat "$folder/alpha.rob")" = "$(printf '#rup\r')" ] && [ -f "$folder/teams.bak" ] || fail "the files in $folder"
[ ! -e "$build/alpha.rob" ] && [ ! -e "$build/teams.bak" ] || fail "nothing left in $build"
[ "$(cat "$folder/edit.dat")" = mine ] && [ -f "$build/edit.dat" ] || fail "the layouts left where they were"

printf '#rdown\r\n' >"$build/bravo.rob"
said=$("$source_dir/build.sh" move-data "$build" "$folder")
[ "$said" = "Team files are in both $build and $folder; nothing was moved. The program runs from $folder." ] \
  || fail "both folders named, got: $said"
[ -f "$build/bravo.rob" ] && [ ! -e "$folder/bravo.rob" ] || fail "nothing moved when both hold teams"

rm "$build/bravo.rob"
said=$("$source_dir/build.sh" move-data "$build" "$folder")
[ -z "$said" ] || fail "nothing said when the build folder holds no teams, got: $said"
rm -rf "$work"
echo "program_data_moves: passed"
