#!/usr/bin/env bash
# On a screen scaled 2x the main window, a team window and an alliance are laid
# out as at 1x, twice as large, and the picture is decoded for the screen's
# pixels rather than enlarged from a small one.
source "$(dirname "$0")/lib.sh"
# Large enough for an alliance of two at 2x.
readonly screen_w=2600 screen_h=2100
begin high_dpi "$3" "$screen_w" "$screen_h"
copy_program "$1" "$2"
put alpha.rob "#rup" "@detail.jpg" "<**********>"
put bravo.rob "-pushes hard" "<**********>"
# Fine detail everywhere, so a picture enlarged from a small decode shows it.
convert -size 1300x950 xc:gray50 -seed 7 +noise Random -quality 95 "$folder/detail.jpg"
# The picture, well inside the image of the shipped layout (170, 18; 150 x 113).
readonly picture_x=175 picture_y=23 picture_w=140 picture_h=80

# run_at SCALE: opens alpha with the keyboard, drops bravo on it, and leaves
# SCALE.main, SCALE.team, SCALE.alliance (sizes) and SCALE-*.png in $work.
run_at() {
  local s=$1 menu
  export QT_SCALE_FACTOR=$s
  put teams.bak alpha bravo
  start_program
  frame "$main"
  echo "$width $frame_height" >"$work/$s.main"

  step "at ${s}x: open alpha"
  press "$main" Home F3
  team=$(window "Viewing: alpha")
  expect_team_row_shown "$team" 0 "$s"
  geometry "$team"
  echo "$width $height" >"$work/$s.team"
  import -window "$team" "$work/$s-team.png"
  menu=$((height - s * (panel_height + gap_above_list + list_height)))
  import -window "$team" -crop "$((s * picture_w))x$((s * picture_h))+$((s * picture_x))+$((menu + s * picture_y))" \
    +repage "$work/$s-picture.png"
  alpha_panel=$(pixels_digest "$team" 0 "$menu" $((s * panel_width)) $((s * panel_height)))

  step "at ${s}x: drop bravo on the team window's list"
  drag "$main" 60 $((list_top + s * (row_height + row_height / 2))) "$team" $((s * 100)) $((height - s * 10))
  team=$(window "Viewing: Alliance")
  expect_team_row_shown "$team" 1 "$s"
  geometry "$team"
  echo "$width $height" >"$work/$s.alliance"
  found=$(pixels_digest "$team" 0 "$menu" $((s * panel_width)) $((s * panel_height)))
  [ "$found" = "$alpha_panel" ] || fail "alpha's panel at ${s}x showing as before the drop" "other pixels"
  import -window "$team" "$work/$s-alliance.png"
  exit_program
}

run_at 1
run_at 2

step "window sizes at 2x"
read -r w1 h1 <"$work/1.main"
read -r w2 h2 <"$work/2.main"
# The main window, frame included, is the screen's height less 50, counted in
# the scaled units; a window manager's frame of an odd number of pixels cannot
# be halved exactly.
outer=$((2 * (screen_h / 2 - 50)))
[ "$w2" = $((2 * w1)) ] && [ "$h2" -ge $((outer - 1)) ] && [ "$h2" -le "$outer" ] \
  || fail "a main window of $((2 * w1)) x $outer, frame included" "$w2 x $h2"
for kind in team alliance; do
  read -r w1 h1 <"$work/1.$kind"
  read -r w2 h2 <"$work/2.$kind"
  [ "$w2 $h2" = "$((2 * w1)) $((2 * h1))" ] || fail "a $kind window of $((2 * w1)) x $((2 * h1))" "$w2 x $h2"
done

step "at 2x the alliance looks as at 1x: nothing cut off or moved"
convert "$work/2-alliance.png" -scale 50% "$work/2-alliance-halved.png"
# compare fails when the pictures differ at all; its figure is what counts.
difference=$({ compare -metric MAE "$work/1-alliance.png" "$work/2-alliance-halved.png" null: 2>&1 || true; } \
  | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.04) }' \
  || fail "the 2x alliance, halved, within 4 % of the 1x one" "a mean difference of $difference"
# Both rows of the list of names show, the last pixel row of the window is still the list.
read -r w2 h2 <"$work/2.alliance"
for row in 0 1; do
  colours=$(convert "$work/2-alliance.png" -crop "200x$((2 * row_height - 4))+4+$((h2 - 2 * list_height + 2 * row_height * row + 2))" \
    +repage -format '%k' info:)
  [ "$colours" -gt 2 ] || fail "a name in row $row of the list" "$colours colour(s)"
done

step "the picture at 2x is sharper than the 1x one enlarged"
# Detail as the mean difference between neighbouring pixels.
detail() {
  convert "$1" -colorspace gray \( +clone -roll +1+0 \) -compose difference -composite -format '%[fx:mean]' info:
}
convert "$work/1-picture.png" -scale 200% "$work/1-picture-enlarged.png"
sharp=$(detail "$work/2-picture.png")
enlarged=$(detail "$work/1-picture-enlarged.png")
awk -v a="$sharp" -v b="$enlarged" 'BEGIN { exit !(a > 1.5 * b) }' \
  || fail "more detail at 2x than in the 1x picture enlarged (1.5 times $enlarged)" "$sharp"
