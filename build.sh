#!/usr/bin/env bash
# One entry for setting up, building, running and testing Dudozive on Debian.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, check the formatting, build, run every test:
#                     fuzz targets for 30 s each, the unit tests under ASan and UBSan, then all tests
#   ./build.sh bench  install what is missing, build in Release, run the benchmarks
#                     offscreen, and those that show windows under Xvfb too
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev)
test_packages=(xvfb xdotool x11-apps x11-utils imagemagick zlib1g-dev python3 clang-format poppler-utils)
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

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

case "${1:-}" in
  run)
    ensure_packages "${build_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=OFF
    exec build/app/Dudozive
    ;;
  test)
    ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${sanitize_packages[@]}"
    # Every step runs; any failure fails the whole, and the summary of all tests comes last.
    status=0
    # First, so unformatted code is named at once; the tests still run.
    formatted=true
    .ci/format || { status=1; formatted=false; }
    configure_and_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=ON
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=ON -DDUDOZIVE_SANITIZE=ON
    configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DDUDOZIVE_TESTS=OFF -DDUDOZIVE_SANITIZE=ON -DDUDOZIVE_FUZZ=ON
    fuzz/run build-fuzz 30 || status=1
    # The unit tests once more under the sanitizers; any report fails its test.
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" \
      ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --label-exclude e2e || status=1
    ctest --test-dir build-test --output-on-failure -j "$(nproc)" || status=1
    # Said again here, as the list of files has scrolled away by now.
    $formatted || echo "The formatting check failed (files listed at the start); fix with: .ci/format --fix" >&2
    exit $status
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
