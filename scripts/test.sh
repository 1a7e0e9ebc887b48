#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice (an optimised
# build and one with AddressSanitizer and UndefinedBehaviorSanitizer), then fuzzes
# the level-map loader for a minute.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
run_suite() {
  local name=$1 dir=$2
  shift 2
  echo "== $name build ($dir)"
  if ! "$root/scripts/build.sh" "$dir" "$@"; then
    echo "== $name build FAILED"
    status=1
    return
  fi
  echo "== $name tests"
  if ! ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 300; then
    status=1
  fi
}

run_suite optimised "$root/build/test-release" -DCMAKE_BUILD_TYPE=Release
run_suite sanitised "$root/build/test-asan" -DCMAKE_BUILD_TYPE=Debug -DTALVESH_SANITIZE=ON
echo "== fuzzing the level-map loader"
if ! "$root/scripts/fuzz.sh" 60; then
  echo "== fuzzing FAILED"
  status=1
fi
if [ $status -eq 0 ]; then echo "== all tests passed"; else echo "== some tests FAILED"; fi
exit $status
