#!/usr/bin/env bash
# Builds the benchmarks (Release), runs them and rewrites the table of
# figures in bench/README.md (between its "figures" markers).
#   bench/table.sh [--quick]     --quick: fewer runs, for trying the script
set -euo pipefail
cd "$(dirname "$0")/.."
reps=3 runs=21 tour_runs=3
if [ "${1:-}" = "--quick" ]; then reps=2 runs=5 tour_runs=1; fi
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-8}" --target bench_scenes bench_render bench_startup >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
load_before=$(cut -d' ' -f1 /proc/loadavg)
gb=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json)
build/bench/bench/bench_scenes "${gb[@]}" >"$tmp/scenes.json" 2>/dev/null
build/bench/bench/bench_render --benchmark_filter='Save|Encode' "${gb[@]}" >"$tmp/save.json" 2>/dev/null
build/bench/bench/bench_startup --runs "$runs" --tour-runs "$tour_runs" >"$tmp/startup.jsonl"
load_after=$(cut -d' ' -f1 /proc/loadavg)

# Shared jq helpers: medians in milliseconds, rounding, yes/no.
lib='
def ms: if .time_unit == "ns" then .real_time / 1e6 elif .time_unit == "us" then .real_time / 1e3
        elif .time_unit == "s" then .real_time * 1e3 else .real_time end;
def cpu_ms: if .time_unit == "ns" then .cpu_time / 1e6 elif .time_unit == "us" then .cpu_time / 1e3
        elif .time_unit == "s" then .cpu_time * 1e3 else .cpu_time end;
def r(n): (. * pow(10; n) | round) / pow(10; n) | tostring;
def yes(c): if c then "yes" else "**no**" end;
def medians: [.benchmarks[] | select(.aggregate_name == "median")];
'

{
  echo "Measured $(date -u +%Y-%m-%d) on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
       "$(nproc) cores, load average $load_before before and $load_after after; headless on Mesa's" \
       "software rasteriser (llvmpipe). Medians of $reps runs (start-up: $runs runs, interleaved)."
  echo
  echo "### Scenes (a frame at the busy moment; budget 16.7 ms)"
  echo
  echo "| scene | update µs | % of budget (goal < 2) | tour µs a frame | update + draw ms | raw GL ms | ratio (goal <= 1.5) | draw calls | texture changes | quads |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  jq -r "$lib"'
    medians | map(select(.run_name | split("/")[1] | IN("update", "draw"))) | group_by(.run_name | split("/")[0])[] |
    (map(select(.run_name | split("/")[1] == "update"))[0]) as $u |
    (map(select(.run_name | split("/")[1] == "draw"))[0]) as $d |
    ($u | ms) as $um | ($d | ms) as $dm | $d.raw_ms as $gm |
    "| \(.[0].run_name | split("/")[0]) | \($um * 1000 | r(2)) | \($um / 16.667 * 100 | r(3)) (\(yes($um / 16.667 < 0.02))) | \($u.tour_us_per_frame | r(1)) | \($dm | r(2)) | \($gm | r(2)) | \($d.ratio | r(2)) (\(yes($d.ratio <= 1.5))) | \($d.draw_calls) | \($d.texture_changes) | \($d.quads) |"
  ' "$tmp/scenes.json"
  echo
  echo "### More-apps screen opened over the level menu with 100 apps (budget 100 ms a frame)"
  echo
  echo "| figure | ms | frames to build every card | goal |"
  echo "|---|---|---|---|"
  jq -r "$lib"'
    medians | .[] | select(.run_name | startswith("more_apps_100/open")) |
    "| longest frame from the open, update and drawing (median of opens) | \(ms | r(1)) | \(.frames_to_build) | <= 100: \(yes(ms <= 100)) |",
    "| the same, first open of the run (fonts measure every word) | \(.first_open_longest_ms | r(1)) | | <= 100: \(yes(.first_open_longest_ms <= 100)) |"
  ' "$tmp/scenes.json"
  echo
  echo "### Start-up to the first rendered frame"
  echo
  echo "| program | wall s | CPU s | wall against bare context (goal <= 1.5) | wall against libraries + one quad | peak RSS MiB | against bare context (goal <= 1.3) | against libraries + one quad |"
  echo "|---|---|---|---|---|---|---|---|"
  jq -rs "$lib"'
    (map(select(.kind == "startup" and .program == "bare_context"))[0]) as $b |
    (map(select(.kind == "startup" and .program == "bare_context_with_game_libraries_one_quad"))[0]) as $q |
    .[] | select(.kind == "startup") | (.program == "game_first_frame") as $game |
    "| \(.program | gsub("_"; " ")) | \(.wall_s | r(3)) | \(.cpu_s | r(3)) | \(.wall_s / $b.wall_s | r(2))\(if $game then " (" + yes(.wall_s / $b.wall_s <= 1.5) + ")" else "" end) | \(.wall_s / $q.wall_s | r(2)) | \(.peak_rss_mib | r(1)) | \(.peak_rss_mib / $b.peak_rss_mib | r(2))\(if $game then " (" + yes(.peak_rss_mib / $b.peak_rss_mib <= 1.3) + ")" else "" end) | \(.peak_rss_mib / $q.peak_rss_mib | r(2)) |"
  ' "$tmp/startup.jsonl"
  echo
  echo "### Photo save of a 1366 x 768 picture"
  echo
  echo "| figure | ms | against | ratio | goal |"
  echo "|---|---|---|---|---|"
  jq -r "$lib"'
    medians |
    (map(select(.run_name | startswith("BM_EncodeEngine")))[0] | cpu_ms) as $e |
    (map(select(.run_name | startswith("BM_EncodeBareLibpng/level:1/")))[0] | cpu_ms) as $b |
    (map(select(.run_name | startswith("BM_EncodeBareLibpng/level:-1/")))[0] | cpu_ms) as $d |
    (map(select(.run_name | startswith("BM_SaveWorkerJob")))[0] | ms) as $w |
    (map(select(.run_name | startswith("BM_SaveDuringFrames")))[0]) as $f |
    "| engine encode (level 1, Sub filter; CPU time) | \($e | r(1)) | bare libpng, same settings: \($b | r(1)) ms | \($e / $b | r(2)) | <= 1.2: \(yes($e / $b <= 1.2)) |",
    "| bare libpng, default settings (CPU time) | \($d | r(1)) | the engine encode | \($d / $e | r(2)) | |",
    "| worker job (encode, write, rename) | \($w | r(1)) | | | off the engine thread |",
    "| frame that reads the picture back | \($f.first_frame_ms | r(1)) | two frames: 33.3 ms | \($f.first_frame_ms / 33.333 | r(2)) | |",
    "| longest frame during a save | \($f.max_frame_ms | r(1)) | two frames: 33.3 ms | \($f.max_frame_ms / 33.333 | r(2)) | <= 1: \(yes($f.max_frame_ms <= 33.333)) |",
    "| request to callback (\($f.frames_per_save | r(1)) frames) | \($f | ms | r(1)) | | | |"
  ' "$tmp/save.json"
  echo
  echo "### Memory"
  echo
  echo "| tour | peak RSS MiB | ratio to bare context |"
  echo "|---|---|---|"
  jq -rs "$lib"'
    (map(select(.kind == "startup" and .program == "bare_context"))[0]) as $b |
    .[] | select(.kind == "tour") |
    "| \(.tour) | \(.peak_rss_mib | r(1)) | \(.peak_rss_mib / $b.peak_rss_mib | r(2)) |"
  ' "$tmp/startup.jsonl"
  echo
  echo "| scene | texture cache in the level | after going back to the level menu | of which nothing holds |"
  echo "|---|---|---|---|"
  jq -r "$lib"'
    medians | .[] | select(.run_name | split("/")[1] == "memory") |
    "| \(.run_name | split("/")[0]) | \(.cached_textures_in_level) textures, \(.cached_kib_in_level | r(0)) KiB | \(.cached_textures_after_leaving) textures, \(.cached_kib_after_leaving | r(0)) KiB | \(.unused_kib_after_leaving | r(0)) KiB |"
  ' "$tmp/scenes.json"
} >"$tmp/table.md"

readme=bench/README.md
awk -v table="$tmp/table.md" '
  /<!-- figures:begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- figures:end -->/ { skip = 0 }
  !skip { print }
' "$readme" >"$tmp/README.md"
cp "$tmp/README.md" "$readme"
cat "$tmp/table.md"
