#!/usr/bin/env bash
# Reliability checks, run by .ci/run after the sanitizer build (build/asan):
#   - the monkey in every scene the catalogue lists, from its own start, leaving
#     it and coming back (SCENE_EVENTS events each, RELIABILITY_JOBS at once);
#   - the monkey for three fixed seeds from start-up, and one seed replayed to
#     the same digest;
#   - every fuzz target for FUZZ_SECONDS on its corpus (build/fuzz, clang).
# Exit code non-zero on any crash, sanitizer report, hang, broken invariant
# or broken promise. MONKEY_EVENTS, SCENE_EVENTS and FUZZ_SECONDS shorten or
# lengthen the runs.
set -uo pipefail
cd "$(dirname "$0")/.."

MONKEY_EVENTS=${MONKEY_EVENTS:-3000}
SCENE_EVENTS=${SCENE_EVENTS:-500}
# Events in the scene before the monkey leaves it and comes back: about four visits.
SCENE_BUDGET=${SCENE_BUDGET:-120}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
JOBS=${RELIABILITY_JOBS:-4}
SEEDS=(1 2 3)
BIN=${RELIABILITY_DOVETIDE:-build/asan/hosts/desktop/dovetide}  # the override is for trying the script locally
ARTIFACTS=build/fuzz/artifacts

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}"

start=$(date +%s)
failures=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Monkey -----------------------------------------------------------------
if [ ! -x "$BIN" ]; then
  echo "reliability: $BIN is missing (configure and build the asan preset first)"
  exit 1
fi
# One session: name, then the monkey's own arguments. Leaves NAME.failed on failure.
monkey() {
  local name=$1 out="$work/$1"
  shift
  if ! "$BIN" --headless "$@" --out "$out" >"$out.stdout" 2>"$out.stderr"; then
    {
      echo "reliability: FAILED monkey $name (replay: $BIN --headless $*)"
      grep '^monkey:' "$out.stdout" || true
      grep -v '^\[\(debug\|info\|warning\)\]' "$out.stderr" | tail -60
      [ -f "$out/monkey.log" ] && { echo "-- last events:"; grep -v ' visit [0-9]*:' "$out/monkey.log" | tail -5; }
    } >"$out.failed"
  fi
}
# Runs the queued sessions, JOBS at a time.
pool() {
  local running=0
  while IFS= read -r line; do
    # shellcheck disable=SC2086
    monkey $line &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
}

if ! scenes=$("$BIN" --list-scenes 2>"$work/list.stderr"); then
  echo "reliability: FAILED to list the scenes"
  cat "$work/list.stderr"
  exit 1
fi
count=$(wc -w <<<"$scenes")
echo "== monkey: $count scenes, $SCENE_EVENTS events each from its own start; seeds ${SEEDS[*]}, $MONKEY_EVENTS events each"
{
  for scene in $scenes; do
    echo "scene-$scene --monkey 1 --events $SCENE_EVENTS --start $scene --budget $SCENE_BUDGET --revisit"
  done
  for seed in "${SEEDS[@]}"; do
    echo "seed-$seed --monkey $seed --events $MONKEY_EVENTS"
  done
  echo "replay --monkey ${SEEDS[0]} --events $MONKEY_EVENTS"
} | pool

for scene in $scenes; do
  out="$work/scene-$scene"
  if [ -f "$out.failed" ]; then
    cat "$out.failed"
    failures+=("monkey in $scene")
  elif ! grep -qE "^monkey: events per scene.* $scene [1-9][0-9]* \(" "$out.stdout"; then
    echo "reliability: FAILED monkey in $scene: the scene never came into play"
    grep '^monkey:' "$out.stdout"
    failures+=("monkey in $scene")
  fi
done
echo "monkey: every scene of the catalogue for $SCENE_EVENTS events: $(( count - ${#failures[@]} )) of $count passed"
for seed in "${SEEDS[@]}"; do
  out="$work/seed-$seed"
  if [ -f "$out.failed" ]; then
    cat "$out.failed"
    failures+=("monkey seed $seed")
  else
    grep -E '^monkey: (seed [0-9]+:|scenes never reached|replay digest)' "$out.stdout"
  fi
done
if [ -f "$work/replay.failed" ]; then
  cat "$work/replay.failed"
  failures+=("monkey replay")
else
  first=$(grep '^monkey: replay digest' "$work/seed-${SEEDS[0]}.stdout" || true)
  again=$(grep '^monkey: replay digest' "$work/replay.stdout" || true)
  if [ -z "$first" ] || [ "$first" != "$again" ]; then
    echo "reliability: FAILED replay of seed ${SEEDS[0]}: '$first' then '$again'"
    failures+=("monkey replay")
  fi
fi
echo "monkey: $(( $(date +%s) - start )) s"

# --- Fuzzing ----------------------------------------------------------------
# Seeds too large to keep in the repository: nesting far deeper than any real
# file and strings far longer than any real name, for libFuzzer to start from.
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
big_seeds() {  # target name, corpus folder
  local dir=$2 open close long
  open=$(repeat '[' 200000)
  close=$(repeat ']' 200000)
  long=$(repeat 'N' 300000)
  case $1 in
    more_apps)
      printf '%s' "$open" >"$dir/seed-deep-unclosed"
      printf '%s%s' "$open" "$close" >"$dir/seed-deep-closed"
      printf '["%s", "b"]\0[]\0["%s"]' "$long" "$long" >"$dir/seed-long-elements" ;;
    preferences)
      printf '{"a": %s%s, "b": 1}' "$open" "$close" >"$dir/seed-deep"
      printf '{"a": "%s", "b": 1e999}' "$long" >"$dir/seed-long-string" ;;
    particle_config)
      printf '<plist><dict><key>angle</key>%s%s</dict></plist>' \
        "$(repeat '<' 60000 | sed 's/</<array>/g')" "$(repeat '<' 60000 | sed 's/</<\/array>/g')" \
        >"$dir/seed-deep"
      printf '<plist><dict><key>textureFileName</key><string>%s</string></dict></plist>' "$long" \
        >"$dir/seed-long-string" ;;
    script)
      printf 'type %s\nshot %s\n' "$long" "$long" >"$dir/seed-long-lines" ;;
    hex2rgb)
      printf '#%s' "$long" >"$dir/seed-long" ;;
  esac
}
echo "== fuzz: building build/fuzz with clang"
if CC=clang CXX=clang++ cmake -S . -B build/fuzz -DDOVETIDE_FUZZ=ON -DDOVETIDE_TESTS=OFF \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/fuzz-configure.log" 2>&1; then
  targets=()
  cmake --build build/fuzz --target help >"$work/fuzz-targets.txt" 2>/dev/null
  for dir in tests/fuzz/corpus/*/; do
    name=$(basename "$dir")
    # "... fuzz_x" from Makefiles, "fuzz_x: phony" from Ninja.
    if grep -qE "^(\.\.\. )?fuzz_$name(:.*)?$" "$work/fuzz-targets.txt"; then
      targets+=("$name")
    else
      echo "reliability: no target fuzz_$name in this build (skipped)"
    fi
  done
  if [ "${#targets[@]}" -gt 0 ] &&
     cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >"$work/fuzz-build.log" 2>&1; then
    echo "== fuzz: ${targets[*]}, $FUZZ_SECONDS s each"
    pids=()
    for name in "${targets[@]}"; do
      mkdir -p "$work/corpus-$name" "$ARTIFACTS/$name"
      big_seeds "$name" "$work/corpus-$name"
      # New finds go to the scratch folder, never into the committed corpus.
      # Inputs up to 1 MB: deep nesting and long strings need the room.
      build/fuzz/tests/fuzz/fuzz_"$name" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
        -max_len=1048576 \
        -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$name/" \
        "$work/corpus-$name" "tests/fuzz/corpus/$name" >"$work/fuzz-$name.log" 2>&1 &
      pids+=($!)
    done
    for i in "${!targets[@]}"; do
      name=${targets[$i]}
      if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz-$name.log")
        echo "fuzz_$name: ok, ${runs:-?} runs"
      else
        echo "reliability: FAILED fuzz_$name (input kept in $ARTIFACTS/$name/)"
        grep -v '^\(INFO\|#\)' "$work/fuzz-$name.log" | tail -40
        failures+=("fuzz_$name")
      fi
    done
  else
    echo "reliability: FAILED to build the fuzz targets"
    tail -40 "$work/fuzz-build.log"
    failures+=("fuzz build")
  fi
else
  echo "reliability: FAILED to configure build/fuzz"
  tail -20 "$work/fuzz-configure.log"
  failures+=("fuzz configure")
fi

echo "reliability: $(( $(date +%s) - start )) s"
if [ "${#failures[@]}" -gt 0 ]; then
  echo "reliability: failed: ${failures[*]}"
  exit 1
fi
echo "reliability: all passed"
