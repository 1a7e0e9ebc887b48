#!/usr/bin/env bash
# The level benchmark beside the bare SDL reference, alternately, in one session: on the
# software renderer (SDL's dummy video driver) and on OpenGL under a private Xvfb.
#   bench/compare_refscene.sh [build folder, default build/bench] [rounds, default 3]
# REFSCENE names the reference's run.sh (default /work/shared/refscene/run.sh).
# Prints every run, then per renderer the median of the rounds' medians and the ratios.
set -euo pipefail
build=${1:-build/bench}
rounds=${2:-3}
refscene=${REFSCENE:-/work/shared/refscene/run.sh}
bench="$build/bench_level"
[ -x "$bench" ] || { echo "no $bench: configure with -DTALVESH_BENCH=ON and build bench_level" >&2; exit 1; }

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

# Xvfb picks a free display and writes its number on the descriptor it is given. Run in
# this shell (not in $(...)), so that xvfb_pid is known to cleanup.
start_xvfb() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  display=":$number"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
field() { grep -o "$1=[0-9.]*" | head -n 1 | cut -d= -f2; }

run_round() {  # renderer label, then the environment for both programs
  local label=$1
  shift
  local ref level
  ref=$(env "$@" "$refscene" --scene=busy --layers=4)
  echo "$label refscene: $ref"
  echo "$ref" | field median_ms >>"$out/$label.ref"
  level=$(env "$@" "$bench" --benchmark_filter='BM_Level[13]Frame/' 2>/dev/null | grep '^BM_')
  echo "$level" | sed "s/^/$label /"
  echo "$level" | grep '^BM_Level1Frame' | field median_ms >>"$out/$label.level1"
  echo "$level" | grep '^BM_Level3Frame' | field median_ms >>"$out/$label.level3"
}

out=$(mktemp -d)
start_xvfb
for ((i = 1; i <= rounds; ++i)); do
  run_round software SDL_VIDEODRIVER=dummy
  run_round opengl DISPLAY="$display" SDL_VIDEODRIVER=x11
done

echo
printf '%-9s %10s %10s %10s %8s %8s\n' renderer refscene level1 level3 ratio1 ratio3
for label in software opengl; do
  ref=$(median <"$out/$label.ref")
  l1=$(median <"$out/$label.level1")
  l3=$(median <"$out/$label.level3")
  awk -v n="$label" -v r="$ref" -v a="$l1" -v b="$l3" \
    'BEGIN { printf "%-9s %10.3f %10.3f %10.3f %8.2f %8.2f\n", n, r, a, b, a / r, b / r }'
done
rm -rf "$out"
