#!/usr/bin/env bash
# Reliability checks, run by .ci/run after the sanitizer build (build/asan):
#   - the monkey for three fixed seeds, and one seed replayed to the same digest;
#   - every fuzz target for FUZZ_SECONDS on its corpus (build/fuzz, clang).
# Exit code non-zero on any crash, sanitizer report, hang or broken promise.
# MONKEY_EVENTS and FUZZ_SECONDS shorten or lengthen the run.
set -uo pipefail
cd "$(dirname "$0")/.."

MONKEY_EVENTS=${MONKEY_EVENTS:-3000}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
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
monkey() {  # seed, name
  local out="$work/$2"
  if "$BIN" --headless --monkey "$1" --events "$MONKEY_EVENTS" --out "$out" >"$out.stdout" 2>"$out.stderr"; then
    grep '^monkey:' "$out.stdout"
    return 0
  fi
  echo "reliability: FAILED monkey seed $1 (replay: $BIN --headless --monkey $1 --events $MONKEY_EVENTS)"
  grep '^monkey:' "$out.stdout" || true
  grep -v '^\[\(debug\|info\|warning\)\]' "$out.stderr" | tail -60
  [ -f "$out/monkey.log" ] && { echo "-- last events:"; tail -5 "$out/monkey.log"; }
  return 1
}
echo "== monkey: seeds ${SEEDS[*]}, $MONKEY_EVENTS events each"
for seed in "${SEEDS[@]}"; do
  monkey "$seed" "seed-$seed" || failures+=("monkey seed $seed")
done
if monkey "${SEEDS[0]}" "replay"; then
  first=$(grep '^monkey: replay digest' "$work/seed-${SEEDS[0]}.stdout" || true)
  again=$(grep '^monkey: replay digest' "$work/replay.stdout" || true)
  if [ -z "$first" ] || [ "$first" != "$again" ]; then
    echo "reliability: FAILED replay of seed ${SEEDS[0]}: '$first' then '$again'"
    failures+=("monkey replay")
  fi
else
  failures+=("monkey replay")
fi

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
