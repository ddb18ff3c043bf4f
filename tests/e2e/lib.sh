# Shared harness of the end-to-end scenarios: one Xvfb, one fresh program
# folder and one running Dudozive per scenario, driven with xdotool.
#
# A scenario script sources this file, then calls
#   begin NAME OUTPUT_DIR [SCREEN_WIDTH SCREEN_HEIGHT]
#   copy_program EXECUTABLE DATA_DIR
# and drives the program with the helpers below. Any failed expectation stops
# the scenario with a message naming the scenario, the step, what was expected
# and what was found, and leaves a screenshot in OUTPUT_DIR/screenshots.
#
# With DUDOZIVE_E2E_WM=openbox (the one window manager the harness knows) the
# display runs openbox, so the windows have frames and title bars; without it
# they have none.

set -euo pipefail
export LC_ALL=C

# Long enough for a slow machine, short enough that a hang fails quickly; a
# scenario on a slow file system sets its own before it sources this file.
readonly wait_limit_tenths=${wait_limit_tenths:-150}
readonly screen_width=1280 screen_height=1024

scenario=""
current_step="start"
# The harness's own files; the program's folder is another one, so that what
# the program leaves there can be listed exactly.
work=""
folder=""
screenshots=""
xvfb_pid=""
wm_pid=""
program_pid=""
main=""
end_hook=""

# Names the scenario's screenshots and pictures apart from those of its run without one.
readonly run_suffix=${DUDOZIVE_E2E_WM:+_under_$DUDOZIVE_E2E_WM}

begin() {
  scenario=$1$run_suffix
  screenshots="$2/screenshots"
  mkdir -p "$screenshots"
  rm -f "$screenshots/$scenario.png"
  work=$(mktemp -d "${TMPDIR:-/tmp}/dudozive-e2e-$scenario.XXXXXX")
  folder="$work/program"
  mkdir "$folder"
  trap end_scenario EXIT
  # A harness command that fails (xdotool, import, ...) is reported like a failed expectation.
  set -E
  trap 'harness_error "$BASH_COMMAND" $?' ERR
  start_display "${3:-$screen_width}" "${4:-$screen_height}"
}

# copy_program EXECUTABLE DATA_DIR: a fresh program folder, as shipped.
copy_program() {
  cp "$1" "$folder/Dudozive"
  cp "$2/edit.dat" "$2/bksub.jpg" "$folder/"
}

start_display() {
  local number_file="$work/display"
  # -displayfd picks a free display number and writes it once the server is ready.
  # -noreset: a server that resets when its last client leaves refuses the clients
  # that connect meanwhile, such as the program started again right after it ended.
  Xvfb -displayfd 3 -noreset -screen 0 "${1}x${2}x24" -nolisten tcp \
    3>"$number_file" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local tries=0
  until [ -s "$number_file" ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] && kill -0 "$xvfb_pid" 2>/dev/null \
      || fail "a running Xvfb" "none ($(tail -n 3 "$work/xvfb.log"))"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$number_file")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  [ -z "${DUDOZIVE_E2E_WM:-}" ] || start_window_manager "$DUDOZIVE_E2E_WM"
}

# A window manager announces itself on the root window once it manages windows.
# Openbox runs with its own defaults but for one: as on a bare server, a new
# window takes the focus only when the scenario gives it (find_list_top needs
# the main window unfocused at first).
start_window_manager() {
  sed 's|<focusNew>yes</focusNew>|<focusNew>no</focusNew>|' /etc/xdg/openbox/rc.xml >"$work/openbox.xml"
  "$1" --config-file "$work/openbox.xml" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  local tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] && kill -0 "$wm_pid" 2>/dev/null \
      || fail "a running $1" "none ($(tail -n 3 "$work/wm.log"))"
    sleep 0.1
  done
}

end_scenario() {
  local status=$?
  trap - EXIT
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  # A scenario's own clean-up, such as unmounting the folder it mounted.
  [ -z "$end_hook" ] || eval "$end_hook" || true
  # A failed scenario keeps its folder, so what the program left can be looked at.
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
    echo "PASS $scenario"
  else
    echo "  files kept in: $work" >&2
  fi
  exit "$status"
}

step() {
  current_step=$1
}

screenshot() {
  import -window root "$screenshots/$scenario.png" 2>/dev/null || true
}

harness_error() {
  # A failure inside $(...) has already been reported there.
  [ -e "$work/failed" ] || fail "\"$1\" to succeed" "exit status $2"
  exit 1
}

# fail EXPECTED FOUND [DETAIL]
fail() {
  touch "$work/failed"
  # Once the program has ended, the picture taken before its end is kept.
  [ -z "$program_pid" ] || screenshot
  {
    echo "FAIL $scenario, step \"$current_step\""
    echo "  expected: $1"
    echo "  found:    $2"
    [ -z "${3:-}" ] || echo "  $3"
    if [ -s "$work/program.log" ]; then
      echo "  program output:"
      sed 's/^/    /' "$work/program.log" | tail -n 20
    fi
    echo "  screenshot: $screenshots/$scenario.png"
  } >&2
  exit 1
}

# --- Files of the program folder -------------------------------------------

# put NAME LINE...: writes the lines, each ended with CR LF.
put() {
  local name=$1
  shift
  crlf_lines "$@" >"$folder/$name"
}

# put_bytes NAME FORMAT: writes printf's FORMAT as it is, for odd line ends.
put_bytes() {
  # shellcheck disable=SC2059
  printf "$2" >"$folder/$1"
}

crlf_lines() {
  [ "$#" -eq 0 ] || printf '%s\r\n' "$@"
}

# The bytes of a file on one line, escaped (\r shown, $ at each line end).
show_bytes() {
  if [ ! -e "$1" ]; then
    echo "(no file)"
  elif [ ! -s "$1" ]; then
    echo "(empty file)"
  else
    sed -n l "$1" | tr '\n' ' '
  fi
}

# expect_file NAME LINE...: the file holds exactly these lines, each ended with CR LF.
expect_file() {
  local name=$1
  shift
  crlf_lines "$@" >"$work/expected"
  expect_bytes_of "$name" "$work/expected"
}

# expect_changes ROWS LINE...: the list's change record "teams.chg" names a
# list of ROWS rows in its first line and holds these changes after it.
expect_changes() {
  local rows=$1 header
  shift
  [ -e "$folder/teams.chg" ] || fail "a file teams.chg" "none (folder holds: $(folder_files))"
  header=$(head -n 1 "$folder/teams.chg")
  [[ $header == "=$rows "* ]] || fail "teams.chg changing a list of $rows rows" "its first line $header"
  crlf_lines "$@" >"$work/expected"
  tail -n +2 "$folder/teams.chg" >"$work/changes"
  cmp -s "$work/expected" "$work/changes" \
    || fail "teams.chg holding $(show_bytes "$work/expected")" "$(show_bytes "$work/changes")"
}

expect_bytes_of() {
  cmp -s "$2" "$folder/$1" \
    || fail "$1 holding $(show_bytes "$2")" "$(show_bytes "$folder/$1")" "$(first_difference "$2" "$folder/$1")"
}

# The first line where two files differ, escaped as in show_bytes.
first_difference() {
  [ -e "$2" ] || return 0
  awk 'NR == FNR { want[FNR] = $0; n = FNR; next }
       { got[FNR] = $0; m = FNR }
       END {
         for (i = 1; i <= n || i <= m; i++)
           if (want[i] != got[i]) {
             printf "first difference, line %d: expected %s, found %s\n", i,
               (i <= n ? want[i] : "(end of file)"), (i <= m ? got[i] : "(end of file)")
             exit
           }
       }' <(sed -n l "$1") <(sed -n l "$2")
}

# keep_copy NAME: remembers the file's bytes for expect_unchanged.
keep_copy() {
  cp "$folder/$1" "$work/kept-$1"
}

expect_unchanged() {
  expect_bytes_of "$1" "$work/kept-$1"
}

expect_absent() {
  local name
  for name in "$@"; do
    [ ! -e "$folder/$name" ] || fail "no file $name" "$name holding $(show_bytes "$folder/$name")"
  done
}

expect_present() {
  local name
  for name in "$@"; do
    [ -e "$folder/$name" ] || fail "a file $name" "none (folder holds: $(folder_files))"
  done
}

folder_files() {
  (cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
}

# expect_folder NAME...: the program's folder holds these files and no others
# (a half-written or temporary file left behind shows here).
expect_folder() {
  local expected found
  expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  found=$(folder_files)
  [ "$expected" = "$found" ] || fail "program folder holding $expected" "$found"
}

# write_combined NAME TEAMS LINES: a combined text file of teams team0 ... with
# "#rup", LINES note lines "-team N line K" and one line Load Text leaves out.
write_combined() {
  python3 - "$folder/$1" "$2" "$3" <<'PY'
import sys
path, teams, lines = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "wb") as out:
    for n in range(teams):
        out.write(b"$team%d\r\n#rup\r\n" % n)
        for k in range(lines):
            out.write(b"-team %d line %d\r\n" % (n, k))
        out.write(b"%%not copied\r\n")
PY
}

# check_imported TEAMS LINES all|some NAME...: every team file of write_combined's
# teams in the folder is whole; with all, every team has one, with some, not all
# do. Besides them the folder holds the NAMEs (a NAME with * or ? may match any
# number of files), teams.bak, teams.lst and dudozive.lock. Prints how many
# team files there are; fails with what is wrong.
check_imported() {
  python3 - "$folder" "$@" <<'PY'
import fnmatch, os, sys
folder, teams, lines, want_all, names = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "all", sys.argv[5:]
found = sorted(os.listdir(folder))
written = [n for n in found if n.endswith(".rob")]
others = [n for n in found if not n.endswith(".rob") and n not in ("teams.bak", "teams.chg", "teams.lst", "dudozive.lock")]
unexpected = [n for n in others if not any(fnmatch.fnmatchcase(n, name) for name in names)]
missing = [name for name in names if not any(c in name for c in "*?") and name not in others]
if unexpected or missing:
    sys.exit("unexpected files: %s, missing: %s" % (unexpected, missing))
for name in written:
    n = int(name[4:-4])
    want = b"#rup\r\n" + b"".join(b"-team %d line %d\r\n" % (n, k) for k in range(lines))
    with open(os.path.join(folder, name), "rb") as f:
        got = f.read()
    if got != want:
        sys.exit("%s is cut off: %d of %d bytes" % (name, len(got), len(want)))
if want_all and len(written) != teams:
    sys.exit("%d of %d team files" % (len(written), teams))
if not want_all and len(written) >= teams:
    sys.exit("the import had ended before the kill")
print(len(written))
PY
}

# merge_text FILE: Merge Text (Shift+F8) of FILE, its preview answered Merge.
merge_text() {
  press "$main" shift+F8
  answer_prompt "Merge File" "$1"
  local preview
  preview=$(window "Merge Preview")
  press "$preview" Return
}

# merge_folder FOLDER: Ctrl+Shift+F8, the folder typed into the folder dialog.
merge_folder() {
  press "$main" ctrl+shift+F8
  local dialog
  dialog=$(window "Merge Folder")
  press "$dialog" ctrl+a BackSpace
  type_text "$dialog" "$1"
  press "$dialog" Return
  expect_no_window "Merge Folder"
}

# await_message: waits up to two minutes for a message box of the program,
# as a command writing thousands of files shows at its end.
await_message() {
  local box=""
  for _ in $(seq 1 120); do
    box=$(visible_windows "Videreda Zezuzud")
    [ -z "$box" ] || return 0
    sleep 1
  done
  fail "a message of the program" "none after two minutes"
}

# expect_files_listed: every team file in the folder is a row of teams.lst,
# which the program wrote at its Exit; prints how many rows name no file.
expect_files_listed() {
  local found
  found=$(python3 - "$folder" <<'PY'
import os, sys
folder = sys.argv[1]
with open(os.path.join(folder, "teams.lst"), "rb") as f:
    rows = f.read().split(b"\r\n")[:-1]
files = [n[:-4].encode() for n in os.listdir(folder) if n.endswith(".rob")]
unlisted = sorted(set(files) - set(rows))
if unlisted:
    sys.exit("%d of %d team files not listed, such as %s" % (len(unlisted), len(files), unlisted[:3]))
print(len(set(rows) - set(files)))
PY
) || fail "every team file listed" "$found"
  echo "$found"
}

# --- The program and its windows -------------------------------------------

# start_program [COMMAND]: starts the program (by default the one in the
# folder) from another working directory and waits for its main window.
start_program() {
  local command=${1:-$folder/Dudozive}
  (cd / && exec "$command") >"$work/program.log" 2>&1 &
  program_pid=$!
  main=$(window "Dudozive")
  find_list_top
}

expect_running() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program still running" "it has ended"
}

expect_ended() {
  wait_for_end "$program_pid" "the program"
  program_pid=""
}

# wait_for_end PID WHAT: the process ends within the wait limit.
wait_for_end() {
  local tries=0
  while kill -0 "$1" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "$2 ended" "it is still running"
    sleep 0.1
  done
  wait "$1" 2>/dev/null || true
}

visible_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# window TITLE: waits for one shown window of that exact title and prints its id.
window() {
  local title=$1 ids tries=0
  while :; do
    ids=$(visible_windows "$title")
    [ -n "$ids" ] && break
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "a window \"$title\"" "none (shown: $(shown_titles))"
    kill -0 "$program_pid" 2>/dev/null || fail "a window \"$title\"" "the program has ended"
    sleep 0.1
  done
  # Let the window finish its first paint before it is clicked or pictured.
  sleep 0.3
  echo "$ids" | tail -n 1
}

expect_no_window() {
  local title=$1 tries=0
  while [ -n "$(visible_windows "$title")" ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "no window \"$title\"" "it is still shown"
    sleep 0.1
  done
}

# For an absent window a short wait is enough: it would have appeared by then.
expect_still_no_window() {
  sleep 1
  [ -z "$(visible_windows "$1")" ] || fail "no window \"$1\"" "one is shown"
}

shown_titles() {
  local id titles=""
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    titles+="\"$(xdotool getwindowname "$id")\" "
  done
  echo "${titles:-none}"
}

# geometry ID: sets left, top, width and height of the window's client area
# on the screen, which clicks count from. (xdotool's getwindowgeometry adds a
# window manager's frame twice.)
geometry() {
  local info
  info=$(xwininfo -id "$1")
  left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# frame ID: sets frame_left, frame_top, frame_width and frame_height, the
# window's outer frame, title bar included. Without a window manager the
# frame is the client area.
frame() {
  geometry "$1"
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.* = //p' | tr -d ' ')
  local frame_l=0 frame_r=0 frame_t=0 frame_b=0
  [ -z "$extents" ] || IFS=, read -r frame_l frame_r frame_t frame_b <<<"$extents"
  frame_left=$((left - frame_l)) frame_top=$((top - frame_t))
  frame_width=$((width + frame_l + frame_r)) frame_height=$((height + frame_t + frame_b))
}

# expect_geometry ID LEFT TOP WIDTH HEIGHT ("-" for a value not checked): the
# window's frame at LEFT, TOP, its client area WIDTH x HEIGHT, as the program
# places frames and sizes client areas. Waits a little, since a window is
# placed and sized just after it shows, and once more when it is framed.
expect_geometry() {
  local id=$1 expected="$2 $3 $4 $5" tries=0
  until geometry_is "$id" "$2" "$3" "$4" "$5"; do
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || fail "window's frame at left top, client area width height $expected" \
      "$frame_left $frame_top $width $height"
    sleep 0.1
  done
}

geometry_is() {
  frame "$1"
  local -a want=("$2" "$3" "$4" "$5") got=("$frame_left" "$frame_top" "$width" "$height")
  local i
  for i in 0 1 2 3; do
    [ "${want[$i]}" = "-" ] || [ "${want[$i]}" = "${got[$i]}" ] || return 1
  done
}

# expect_frame_height ID HEIGHT: the window is HEIGHT tall, frame included.
expect_frame_height() {
  frame "$1"
  [ "$frame_height" -eq "$2" ] || fail "a window $2 tall, frame included" "$frame_height"
}

# The left edge of the first team window's frame: 10 pixels right of the main window's frame.
cascade_left() {
  frame "$main"
  echo $((frame_left + frame_width + 10))
}

# Without a window manager nothing gives focus, so each key goes through an explicit one.
focus() {
  xdotool windowfocus "$1" 2>/dev/null || true
  sleep 0.2
}

# press ID KEY...: xdotool key names, such as F2, Return, ctrl+a.
press() {
  local id=$1
  shift
  focus "$id"
  xdotool key --delay 60 "$@"
  sleep 0.3
}

# type_text ID TEXT: newlines in TEXT are typed as Return (xdotool would send
# Linefeed, which Qt ignores).
type_text() {
  local -a pieces
  local i
  mapfile -t pieces <<<"$2"
  focus "$1"
  for i in "${!pieces[@]}"; do
    [ "$i" -eq 0 ] || xdotool key Return
    [ -z "${pieces[$i]}" ] || xdotool type --delay 30 -- "${pieces[$i]}"
  done
  sleep 0.3
}

# click ID X Y [BUTTON [COUNT]]: a click at X, Y inside the window.
# (No mousemove --sync: this xdotool waits 15 s when the pointer is already there.)
click() {
  local id=$1 x=$2 y=$3 button=${4:-1} count=${5:-1}
  geometry "$id"
  xdotool mousemove $((left + x)) $((top + y)) click --repeat "$count" --delay 120 "$button"
  sleep 0.3
}

# drag FROM_ID X Y TO_ID X Y: press, move in steps with pauses, release, as a hand would.
drag() {
  geometry "$1"
  local from_x=$((left + $2)) from_y=$((top + $3))
  geometry "$4"
  local to_x=$((left + $5)) to_y=$((top + $6))
  xdotool mousemove "$from_x" "$from_y" mousedown 1
  sleep 0.2
  xdotool mousemove $((from_x + 15)) $((from_y + 15))
  sleep 0.2
  xdotool mousemove $((from_x + 30)) $((from_y + 30))
  sleep 0.2
  xdotool mousemove "$to_x" "$to_y"
  sleep 0.2
  xdotool mousemove $((to_x + 2)) $((to_y + 2))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# answer_prompt CAPTION TEXT: replaces the text of the input prompt of that caption and presses Return.
answer_prompt() {
  local prompt
  prompt=$(window "$1")
  press "$prompt" ctrl+a BackSpace
  type_text "$prompt" "$2"
  press "$prompt" Return
}

# expect_prompt CAPTION TEXT: the input prompt of that caption now shown holds
# TEXT (selected whole, which X hands out as the primary selection); it is
# cancelled then.
expect_prompt() {
  local prompt shown
  prompt=$(window "$1")
  press "$prompt" ctrl+a
  shown=$(xclip -selection primary -o 2>/dev/null || true)
  press "$prompt" Escape
  expect_no_window "$1"
  [ "$shown" = "$2" ] || fail "the prompt \"$1\" holding \"$2\"" "\"$shown\""
}

# answer_message KEY: a message box of the program is shown; KEY answers it.
# Another box may follow at once, so this waits for this one to go.
answer_message() {
  local box tries=0
  box=$(window "Videreda Zezuzud")
  press "$box" "$1"
  while [[ $'\n'$(visible_windows "Videreda Zezuzud")$'\n' == *$'\n'$box$'\n'* ]]; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "the message box answered with $1" "it is still shown"
    sleep 0.1
  done
}

# message_text: the text of the program's message box now shown, every line.
# A triple click on its first line selects that line; held and dragged down
# past the last line it selects them all, which X then hands out as the
# primary selection.
message_text() {
  local box
  box=$(window "Videreda Zezuzud")
  geometry "$box"
  xdotool mousemove $((left + 80)) $((top + 14)) click --repeat 2 --delay 120 1
  sleep 0.12
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove $((left + 80)) $((top + height - 4))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  xclip -selection primary -o 2>/dev/null || true
}

# expect_message TEXT: the program's message box now shown says exactly TEXT.
expect_message() {
  local shown
  shown=$(message_text)
  [ "$shown" = "$1" ] || fail "a message \"$1\"" "\"$shown\""
}

# --- The main window's list -------------------------------------------------

readonly row_height=13
list_top=""

# Where the list's first row starts, found from what giving the list the focus
# repaints (its first row becomes the current one), so row clicks need no
# guess at the menu bar's height. Empty when the list has no rows.
find_list_top() {
  local box
  import -window "$main" "$work/unfocused.png"
  focus "$main"
  import -window "$main" "$work/focused.png"
  box=$(changed_box "$work/unfocused.png" "$work/focused.png")
  list_top=""
  [ "${box%%x*}" -eq 0 ] || list_top=${box##*+}
}

# changed_box BEFORE AFTER: the rectangle (WxH+X+Y) where two pictures differ.
changed_box() {
  convert "$1" "$2" -compose difference -composite -format '%@' info: 2>/dev/null
}

# row_click ROW [COUNT]: clicks the middle of a row of the main list.
row_click() {
  [ -n "$list_top" ] || fail "rows in the main list" "none shown"
  click "$main" 60 $((list_top + row_height * $1 + row_height / 2)) 1 "${2:-1}"
}

select_row() { row_click "$1"; }
open_row() { row_click "$1" 2; }

# expect_rows N: the main list shows N rows (two or more), found from how far
# apart the highlights of the first and of the last row are.
expect_rows() {
  local box span
  press "$main" End
  import -window "$main" "$work/last.png"
  press "$main" Home
  import -window "$main" "$work/first.png"
  box=$(changed_box "$work/last.png" "$work/first.png")
  span=${box#*x}
  span=${span%%+*}
  [ "$span" -eq $((row_height * $1)) ] || fail "$1 rows in the main list" "$((span / row_height)) rows"
}

# --- Team windows -----------------------------------------------------------

# The shipped layout, as positions inside a team window's panel.
readonly panel_width=330 panel_height=420 list_height=57 gap_above_list=10
checkbox_y() { echo $((18 + 19 * $1 + 8)); }
edit_y() { echo $((140 + 26 * $1 + 10)); }
readonly checkbox_x=16 edit_x=200 memo_x=60 memo_y=320

# The menu bar's height of a team window, from its size and the panel's.
menu_height() {
  geometry "$1"
  echo $((height - panel_height - gap_above_list - list_height))
}

# panel_click ID PANEL X Y [BUTTON]: a click at a layout position of panel PANEL
# (0 for the first team, 1 for the next one side by side, ...).
panel_click() {
  click "$1" $((panel_width * $2 + $3)) $(($(menu_height "$1") + $4)) "${5:-1}"
}

# toggle_checkbox ID N [PANEL] and mark_checkbox ID N [PANEL]: a left and a
# right click on check box N.
toggle_checkbox() { panel_click "$1" "${3:-0}" "$checkbox_x" "$(checkbox_y "$2")"; }
mark_checkbox() { panel_click "$1" "${3:-0}" "$checkbox_x" "$(checkbox_y "$2")" 3; }

# set_edit ID N TEXT [PANEL]: replaces the text of edit N.
set_edit() {
  panel_click "$1" "${4:-0}" "$edit_x" "$(edit_y "$2")"
  press "$1" ctrl+a BackSpace
  type_text "$1" "$3"
}

# type_notes ID TEXT [PANEL]: adds TEXT at the end of the memo.
type_notes() {
  panel_click "$1" "${3:-0}" "$memo_x" "$memo_y"
  press "$1" ctrl+End
  type_text "$1" "$2"
}

# expect_panel_colour ID X Y HEX: the pixel at a layout position of the first
# panel has that colour (#RRGGBB).
expect_panel_colour() {
  local y=$(($(menu_height "$1") + $3)) found
  found=$(import -window "$1" -crop "1x1+$2+$y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)
  [ "$found" = "$4" ] || fail "colour $4 at $2,$3 of the panel" "${found:-nothing}"
}

# choose_file PATH: the file dialog now shown takes PATH typed into its name field.
choose_file() {
  local dialog
  dialog=$(window "Open")
  press "$dialog" ctrl+a BackSpace
  type_text "$dialog" "$1"
  press "$dialog" Return
  expect_no_window "Open"
}

# save_team ID FILE: F2, then the confirmation dismissed with Return.
save_team() {
  press "$1" F2
  answer_message Return
  expect_present "$2"
}

# team_row_y ID K: the middle of row K of a team window's list of names.
team_row_y() {
  geometry "$1"
  echo $((height - list_height + row_height * $2 + row_height / 2))
}

# expect_team_row_shown ID K [SCALE]: row K of a team window's list of names
# shows a name. A drop paints its new row with the rest of the window, so once
# it shows, what the window shows is the drop's repaint, not pixels the X
# server kept from before.
expect_team_row_shown() {
  local s=${3:-1} tries=0 y colours
  geometry "$1"
  y=$((height - s * (list_height - row_height * $2) + 2))
  until colours=$(colour_count "$1" 4 "$y" $((s * 200)) $((s * row_height - 4))) && [ "$colours" -gt 2 ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$wait_limit_tenths" ] || fail "a name in row $2 of the team window's list" "$colours colour(s)"
    sleep 0.1
  done
}

# exit_program: F4 in the main window; the program ends.
exit_program() {
  # The last look at the program, for when a later check fails.
  screenshot
  press "$main" F4
  expect_ended
}

# picture NAME WIDTH HEIGHT [LEFT TOP]: that part of the screen, by default its
# top-left corner, saved as NAME.png.
picture() {
  import -window root -crop "$2x$3+${4:-0}+${5:-0}" +repage "$screenshots/$1$run_suffix.png"
}

finish() {
  [ -z "$program_pid" ] || screenshot
}

# --- Pixels -----------------------------------------------------------------

# colour_at ID X Y: the colour (#RRGGBB) of a pixel of the window.
colour_at() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# pixels_digest ID X Y WIDTH HEIGHT: a digest of the pixels of a region of the window.
pixels_digest() {
  import -window "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | sha1sum | cut -d' ' -f1
}

# colour_count ID X Y WIDTH HEIGHT: how many distinct colours a region of the window holds.
colour_count() {
  import -window "$1" -crop "$4x$5+$2+$3" +repage -format '%k' info:
}

# --- Memory -------------------------------------------------------------------

# expect_peak_memory_below MIB: the program's peak resident memory so far.
expect_peak_memory_below() {
  local peak
  peak=$(awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$program_pid/status")
  [ "$peak" -lt "$1" ] || fail "peak memory below $1 MiB" "$peak MiB"
}

# --- Crashes and second copies ---------------------------------------------

# kill_program: ends the program with SIGKILL, as a crash or a power cut would.
kill_program() {
  screenshot
  kill -KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

