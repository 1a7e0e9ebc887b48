#!/usr/bin/env bash
# Builds the map-loader fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for N seconds (default 60)
# from the seed corpus in fuzz/corpus. Fails when the build fails or the fuzzer
# finds a crash, a leak, a time-out or a runaway allocation; the input that did it
# is left in build/fuzz/ as crash-*, leak-*, timeout-* or oom-*.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return 0; fi
  done
  return 1
}
cxx=$(find_tool clang++ clang++-16 clang++-15 clang++-14) || { echo "fuzz.sh: clang++ not found (Debian package: clang)"; exit 2; }
cc=$(find_tool clang clang-16 clang-15 clang-14) || { echo "fuzz.sh: clang not found (Debian package: clang)"; exit 2; }

# libFuzzer is clang's runtime library, packaged apart from the compiler.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  cat "$probe/log"
  echo "fuzz.sh: $cxx cannot link libFuzzer (Debian package: libclang-rt-14-dev or the one matching your clang)"
  exit 2
fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_COMPILER="$cc" -DTALVESH_FUZZ=ON -DTALVESH_TESTS=OFF >"$build.cmake.log" 2>&1 ||
  { cat "$build.cmake.log"; exit 1; }
ninja -C "$build" fuzz_tiledmap

# New inputs the fuzzer finds go to build/fuzz/corpus; fuzz/corpus stays as committed.
mkdir -p "$build/corpus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
echo "fuzz.sh: fuzzing the map loader for $seconds s"
"$build/fuzz_tiledmap" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/tmx.dict" -artifact_prefix="$build/" -print_final_stats=1 \
  "$build/corpus" "$root/fuzz/corpus"
