#!/usr/bin/env bash
# ./build.sh run starts the installed program; the team files an earlier run
# left in the build folder, and every other file of the scout's there, move
# to the program folder once, never over the program folder's own and never
# while a copy of the program runs in the build folder.
# Arguments: the source folder, the output folder.
set -euo pipefail
source_dir=$1
work=$(mktemp -d "$2/program_data_moves.XXXXXX")
fail() { echo "program_data_moves: $1" >&2; exit 1; }
build="$work/build" folder="$work/folder"

mkdir -p "$build" "$folder"
printf 'alpha\r\n' >"$build/teams.bak"
printf '#rup\r\n@robot.jpg\r\n' >"$build/alpha.rob"
# What a kill left of the list's changes, the pick list, the picture alpha names, an export, a name with a
# line break: all the scout's, all moved.
scouts=(teams.chg picklist.txt robot.jpg export.csv $'odd\nname.txt')
for name in "${scouts[@]}"; do printf '%s' "$name" >"$build/$name"; done
# What the build made, and the layout and default picture, stay.
built=(Dudozive edit.dat bksub.jpg cmake_install.cmake libdudozive_app.a)
for name in "${built[@]}"; do printf 'built' >"$build/$name"; done
printf 'mine' >"$folder/edit.dat"
printf 'the folder'"'"'s own' >"$folder/export.csv"

# While a copy of the program runs in the build folder, nothing moves.
flock -o "$build/dudozive.lock" sleep 3 &
sleep 0.5
said=$("$source_dir/build.sh" move-data "$build" "$folder")
wait
[ "$said" = "The program in $build is running; nothing was moved. Exit it and run this again." ] \
  || fail "the running program to be named, got: $said"
[ -f "$build/alpha.rob" ] && [ ! -e "$folder/alpha.rob" ] || fail "nothing moved while the program runs"

said=$("$source_dir/build.sh" move-data "$build" "$folder")
[ "$said" = "Moved the team list, 1 team files and 3 other files from $build to $folder, where the program now runs."$'\n'"Files of the same names were in $folder already, so these stayed in $build: export.csv" ] \
  || fail "the move to be reported, got: $said"
[ "$(cat "$folder/alpha.rob")" = "$(printf '#rup\r\n@robot.jpg\r')" ] && [ -f "$folder/teams.bak" ] || fail "the files in $folder"
for name in "${scouts[@]}"; do
  [ "$name" = export.csv ] && continue
  [ "$(cat "$folder/$name")" = "$name" ] && [ ! -e "$build/$name" ] || fail "$name moved to $folder"
done
[ ! -e "$build/alpha.rob" ] && [ ! -e "$build/teams.bak" ] || fail "nothing left in $build"
[ "$(cat "$folder/export.csv")" = "the folder's own" ] && [ -f "$build/export.csv" ] || fail "export.csv not replaced"
for name in "${built[@]}"; do [ "$(cat "$build/$name")" = built ] || fail "$name left in $build"; done
[ "$(cat "$folder/edit.dat")" = mine ] || fail "the layouts left where they were"
rm "$build/export.csv"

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
