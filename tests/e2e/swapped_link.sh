#!/usr/bin/env bash
# F2 while a symbolic link to a file outside the program's folder is swapped
# in for alpha.rob, right after each of the program's first fourteen looks at
# alpha.rob, the check whether another program changed it among them (a shim
# preloaded into the program swaps it): the outside
# file keeps every byte, and alpha.rob is left either the link, the save
# refused, or the saved record, put in place of the link.
source "$(dirname "$0")/lib.sh"
begin swapped_link "$3"
copy_program "$1" "$2"
readonly shim=$4
put teams.bak alpha
crlf_lines "#rup" "-kept outside" "<**********>" >"$work/outside.rob"
cp "$work/outside.rob" "$work/outside.kept"
cat >"$work/run" <<EOF
#!/bin/sh
LD_PRELOAD="$shim" DUDOZIVE_SHIM_SWAP="alpha.rob:$work/outside.rob:$work/arm" exec "$folder/Dudozive"
EOF
chmod +x "$work/run"
put alpha.rob "-fast" "<**********>"
start_program "$work/run"

step "open alpha and tick a box"
select_row 0
open_row 0
team=$(window "Viewing: alpha")
toggle_checkbox "$team" 1

saved=0
refused=0
for looks in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
  step "F2 with the link swapped in after look $looks"
  # What the window last read or saved, so the link taken away leaves no file changed by someone else.
  cp "$folder/alpha.rob" "$work/as-read"
  echo "$looks" >"$work/arm"
  press "$team" F2
  answer_message Return
  [ ! -e "$work/arm" ] || fail "the program looking at alpha.rob $looks times" "fewer looks"
  cmp -s "$work/outside.kept" "$work/outside.rob" \
    || fail "outside.rob holding $(show_bytes "$work/outside.kept")" "$(show_bytes "$work/outside.rob")"
  if [ -L "$folder/alpha.rob" ]; then
    [ "$(readlink "$folder/alpha.rob")" = "$work/outside.rob" ] \
      || fail "alpha.rob the link to outside.rob" "$(ls -l "$folder/alpha.rob")"
    refused=$((refused + 1))
    rm "$folder/alpha.rob"
    cp "$work/as-read" "$folder/alpha.rob"
  else
    expect_file alpha.rob "#rdown" "@bksub.jpg" "\$Team number" "%Drive train" "^Driver" "&Best score" \
      "-fast" "<**********>"
    saved=$((saved + 1))
  fi
  expect_folder Dudozive edit.dat bksub.jpg teams.bak dudozive.lock alpha.rob
done
# Swapped in before the program's last look, the link is refused by name;
# after it, the rename puts the record in its place.
[ "$refused" -gt 0 ] && [ "$saved" -gt 0 ] || fail "some saves refused and some saved" "$refused refused, $saved saved"
finish
