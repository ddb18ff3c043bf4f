#!/usr/bin/env bash
# cmake --install into a fresh prefix gives a self-contained program folder, a
# launcher, a desktop entry and an icon; the launched program keeps its files
# in that folder.
# Arguments: cmake, the build folder, the output folder.
source "$(dirname "$0")/lib.sh"
begin installed_program "$3"
cmake=$1
build=$2
prefix="$work/prefix"

step "install into a fresh prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" \
  || fail "cmake --install to succeed" "$(tail -n 5 "$work/install.log")"
folder="$prefix/lib/dudozive"
expect_folder Dudozive edit.dat bksub.jpg
cmp -s "$build/app/edit.dat" "$folder/edit.dat" || fail "edit.dat as built" "$(show_bytes "$folder/edit.dat")"

step "installed again, a scout's own layout and picture stay"
printf 'mine' >"$folder/edit.dat"
rm "$folder/bksub.jpg"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" \
  || fail "cmake --install to succeed again" "$(tail -n 5 "$work/install.log")"
[ "$(cat "$folder/edit.dat")" = mine ] || fail "edit.dat left as the scout had it" "$(show_bytes "$folder/edit.dat")"
cmp -s "$build/app/bksub.jpg" "$folder/bksub.jpg" || fail "a missing bksub.jpg installed" "$(ls -l "$folder")"
cp "$build/app/edit.dat" "$folder/edit.dat"

step "the launcher, the desktop entry and the icon"
[ "$(readlink -f "$prefix/bin/dudozive")" = "$(readlink -f "$folder/Dudozive")" ] \
  || fail "bin/dudozive leading to $folder/Dudozive" "$(ls -l "$prefix/bin" 2>&1)"
desktop="$prefix/share/applications/dudozive.desktop"
grep -qx "Exec=\"$folder/Dudozive\"" "$desktop" 2>/dev/null \
  || fail "a desktop entry starting $folder/Dudozive" "$(cat "$desktop" 2>&1)"
grep -qx "Icon=dudozive" "$desktop" || fail "a desktop entry with Icon=dudozive" "$(cat "$desktop")"
icon="$prefix/share/icons/hicolor/48x48/apps/dudozive.png"
size=$(identify -format '%m %wx%h' "$icon" 2>&1) || true
[ "$size" = "PNG 48x48" ] || fail "a 48x48 PNG icon" "$size"

step "started through the launcher, Exit writes the list beside the executable"
start_program "$prefix/bin/dudozive"
exit_program
expect_file teams.lst
expect_folder Dudozive edit.dat bksub.jpg teams.lst
finish
