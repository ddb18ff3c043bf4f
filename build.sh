#!/usr/bin/env bash
# One entry for setting up, building, running and testing Dudozive on Debian.
#   ./build.sh run    install what is missing, build, install the program into the per-user
#                     program folder ~/.local/lib/dudozive and start it there
#   ./build.sh test   install what is missing, check the formatting, build, run every test:
#                     fuzz targets for 30 s each, all tests, then the unit tests under ASan and UBSan
#   ./build.sh bench  install what is missing, build in Release, run the benchmarks
#                     offscreen and under Xvfb
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev zlib1g-dev libxlsxwriter-dev)
# openbox: the end-to-end scenarios run under a window manager too. fusefat and
# dosfstools: a FAT folder, as on a USB stick, for the scenario fat_folder.
test_packages=(xvfb xdotool xclip x11-apps x11-utils imagemagick python3 clang-format python3-openpyxl python3-pil
  openbox fusefat dosfstools poppler-utils)
# The fuzz targets and the sanitizer run: clang with its compiler-rt (libFuzzer, ASan, UBSan).
sanitize_packages=(clang libclang-rt-14-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs only the packages that are missing, so a second run is quick.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The files that say a program folder holds a scout's work: the team list, its change record, the pick
# list and the teams.
program_data() {
  local folder=$1
  find "$folder" -maxdepth 1 -type f \( -name teams.lst -o -name teams.bak -o -name teams.chg -o -name picklist.txt \
    -o -name '*.rob' \) -printf '%f\n' | sort
}

# Every file of the scout's in a build's program folder: the program data and what goes with it (the
# pictures the teams name, exports); not what the build made, nor the layout and default picture, which
# stay where they are.
scout_files() {
  find "$1" -maxdepth 1 -type f ! -name Dudozive ! -name edit.dat ! -name bksub.jpg ! -name dudozive.lock \
    ! -name dudozive.desktop ! -name cmake_install.cmake ! -name '*.a' -printf '%f\0' | sort -z
}

# Earlier, ./build.sh run started the program in build/app/, so a season's
# scouting may lie there: it moves to the program folder the first time,
# when that folder has none of its own.
move_program_data() {
  local from=$1 to=$2
  local found
  found=$(program_data "$from" 2>/dev/null || true)
  [ -n "$found" ] || return 0
  if [ -n "$(program_data "$to")" ]; then
    echo "Team files are in both $from and $to; nothing was moved. The program runs from $to."
    return 0
  fi
  # A copy still running there would write its list back after the move.
  if [ -e "$from/dudozive.lock" ] && ! flock -n "$from/dudozive.lock" true; then
    echo "The program in $from is running; nothing was moved. Exit it and run this again."
    return 0
  fi
  local name teams=0 others=0
  while IFS= read -r -d '' name; do
    mv -n -- "$from/$name" "$to/$name"
    [ -e "$from/$name" ] && continue
    case "$name" in
      *.rob) teams=$((teams + 1)) ;;
      teams.lst | teams.bak | teams.chg) ;;
      *) others=$((others + 1)) ;;
    esac
  done < <(scout_files "$from")
  echo "Moved the team list, $teams team files and $others other files from $from to $to, where the program now runs."
  local stayed
  stayed=$(scout_files "$from" | tr '\0\n' '  ')
  [ -z "$stayed" ] || echo "Files of the same names were in $to already, so these stayed in $from: ${stayed% }"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

case "${1:-}" in
  run)
    ensure_packages "${build_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=OFF
    # The data lives beside the program, so the program runs from a folder no clean of the build deletes.
    cmake --install build --prefix "$HOME/.local" >/dev/null
    move_program_data build/app "$HOME/.local/lib/dudozive"
    exec "$HOME/.local/lib/dudozive/Dudozive"
    ;;
  move-data)
    # Used by run; ./build.sh move-data FROM TO
    move_program_data "${2:?usage: $0 move-data FROM TO}" "${3:?usage: $0 move-data FROM TO}"
    ;;
  test)
    ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${sanitize_packages[@]}"
    # Every step runs and any failure fails the whole. The steps with the shortest output come last, and
    # the ones that failed are named at the end, as what came before has scrolled away by then.
    failed=()
    # First, so unformatted code is named at once; the tests still run.
    .ci/format || failed+=("the formatting check (files listed at the start; fix with: .ci/format --fix)")
    configure_and_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=ON
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=ON -DDUDOZIVE_SANITIZE=ON
    configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DDUDOZIVE_TESTS=OFF -DDUDOZIVE_SANITIZE=ON -DDUDOZIVE_FUZZ=ON
    fuzz_summary=$(fuzz/run build-fuzz 30) || failed+=("fuzzing: $(grep -v 'no findings$' <<<"$fuzz_summary" || true)")
    echo "$fuzz_summary"
    ctest --test-dir build-test --output-on-failure -j "$(nproc)" || failed+=("the tests (summed up above)")
    # The unit tests once more under the sanitizers; any report fails its test.
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" \
      ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --label-exclude e2e ||
      failed+=("the unit tests under the sanitizers: $(tr '\n' ' ' 2>/dev/null <build-asan/Testing/Temporary/LastTestsFailed.log || true)")
    [ ${#failed[@]} -eq 0 ] || printf 'Failed: %s\n' "${failed[@]}" >&2
    [ ${#failed[@]} -eq 0 ]
    ;;
  bench)
    # ImageMagick makes the references the pictures' fidelity is measured against;
    # xvfb-run (with xauth) runs the benchmarks that show windows on an X server.
    ensure_packages "${build_packages[@]}" imagemagick xvfb xauth
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DDUDOZIVE_TESTS=OFF -DDUDOZIVE_BENCH=ON
    bench/run build-bench
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
