#!/usr/bin/env bash
# One entry for setting up, building, running and testing Dudozive on Debian.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh bench  install what is missing, build in Release, run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev)
test_packages=(xvfb xdotool x11-apps imagemagick)
bench_packages=(libbenchmark-dev)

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
    ensure_packages "${build_packages[@]}" "${test_packages[@]}"
    configure_and_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUDOZIVE_TESTS=ON
    ctest --test-dir build-test --output-on-failure -j "$(nproc)"
    ;;
  bench)
    ensure_packages "${build_packages[@]}" "${bench_packages[@]}"
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DDUDOZIVE_TESTS=OFF -DDUDOZIVE_BENCH=ON
    bench/run build-bench
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
