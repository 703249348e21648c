#!/usr/bin/env bash
# The desktop program's figures, each next to its goal: start-up time and
# peak memory of the window (with SDL's software renderer and with the GPU
# renderer, and their ratio), the CPU time and allocations of a match frame,
# the first frame's drawing, and the Teen Patti table's speed beside its
# first evaluator.
#
#   bench/app_startup.sh [BUILD_DIR]
#
# Starts the program in a window (on a virtual display when there is none)
# and takes the time from just before it is started (so the loader's work
# before main() counts) to its first presented frame, from the wall clock in
# its own log line "first frame presented N ms after start (wall clock T s)";
# lets it run a few seconds, closes it, and reads the peak resident memory
# from /usr/bin/time -v. A first start has an empty data folder; a later
# start finds the pictures the one before kept there. RUNS times each
# (default 5), medians. Then runs the Google Benchmarks of bench/app_frame.cpp
# and bench/teenpatti_bench.cpp (medians of three repetitions, CPU time);
# BENCHMARKS=0 leaves them out (for runs beside an artificial load).
# Use an optimised build (-DCMAKE_BUILD_TYPE=Release) for figures worth
# quoting; the machine's load average is printed with them.
set -euo pipefail

build=${1:-build}
app="$build/app/zandri"
[[ -x "$app" ]] || { echo "app_startup: $app does not exist; build first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "app_startup: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    command -v Xvfb >/dev/null || { echo "app_startup: no display and no Xvfb" >&2; exit 1; }
    Xvfb :97 -screen 0 1080x1920x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:97
    sleep 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

peak_kb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else print v[int((NR + 1) / 2)] }'; }

runs=${RUNS:-5}
declare -A first_ms peak_mb renderer_name
# One set of runs: NAME RENDERER first|later [program options...]
measure() {
    local name=$1 choice=$2 start=$3
    shift 3
    : >"$work/ms.txt"
    : >"$work/kb.txt"
    rm -rf "$work/data"
    for i in $(seq "$runs"); do
        if [[ $start == first ]]; then
            rm -rf "$work/data"
        elif [[ $i == 1 ]]; then
            # A start before the measured ones leaves what later starts find.
            "$app" --seed 1 --data-dir "$work/data" --renderer "$choice" "$@" 2>/dev/null &
            local warm=$!
            sleep 2
            kill -TERM "$warm" 2>/dev/null || true
            wait "$warm" || true
        fi
        local t0=$EPOCHREALTIME
        /usr/bin/time -v -o "$work/time.txt" "$app" --seed 1 --data-dir "$work/data" --renderer "$choice" "$@" \
            2>"$work/log.txt" &
        local pid=$!
        for _ in $(seq 100); do
            grep -q "first frame presented" "$work/log.txt" && break
            sleep 0.1
        done
        sleep 3   # a few seconds of play, so the peak covers a running scene
        # SIGTERM reaches the program as a window close; /usr/bin/time passes it on.
        pkill -TERM -P "$pid" 2>/dev/null || true
        wait "$pid" || true
        sed -n 's/.*first frame presented .*(wall clock \([0-9.]*\) s).*/\1/p' "$work/log.txt" |
            awk -v t0="$t0" '{ printf "%.0f\n", ($1 - t0) * 1000 }' >>"$work/ms.txt"
        peak_kb "$work/time.txt" >>"$work/kb.txt"
    done
    first_ms[$name]=$(median <"$work/ms.txt")
    peak_mb[$name]=$(median <"$work/kb.txt" | awk '{ printf "%.0f", $1 / 1024 }')
    renderer_name[$name]=$(sed -n 's/.*App: drawing with \(.*\)$/\1/p' "$work/log.txt" | head -1)
}
# The shared libraries the loader maps before main() (each one costs the
# start its finding, mapping and relocation).
libraries_at_start=$(ldd "$app" | grep -c '=>\|ld-linux' || true)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
measure title-first software first
measure title-later software later
measure match-later software later --scene match
measure gpu-title-later gpu later
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# "NAME VALUE UNIT" lines from a Google Benchmark JSON report: the median CPU
# time of each benchmark and its counters.
bench_figures() {
    "$1" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.3 \
        --benchmark_format=json 2>/dev/null |
        awk '
            /^ *"name":/ { gsub(/[",]/, "", $2); name = $2; keep = name ~ /_median$/; sub(/_median$/, "", name) }
            keep && /"cpu_time":/ { gsub(/,/, "", $2); cpu = $2 }
            keep && /"time_unit":/ { gsub(/[",]/, "", $2); print name, cpu, $2 }
            keep && /"(allocs_[a-z_]+|drawn)":/ { gsub(/[",:]/, "", $1); gsub(/,/, "", $2); print name "." $1, $2, "count" }
        '
}
: >"$work/bench.txt"
if [[ ${BENCHMARKS:-1} != 0 ]]; then
    bench_figures "$build/bench/app_frame" >"$work/bench.txt"
    bench_figures "$build/bench/teenpatti_bench" >>"$work/bench.txt"
fi
figure() { awk -v n="$1" '$1 == n { printf "%.3g %s", $2, $3; found = 1 } END { if (!found) printf "?" }' "$work/bench.txt"; }
value() { awk -v n="$1" '$1 == n { printf "%.4g\n", $2; found = 1 } END { if (!found) print "" }' "$work/bench.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.1fx", a / b; else printf "?" }'; }

row() { printf '| %-68s | %-34s | %-24s |\n' "$1" "$2" "$3"; }
echo
echo "Build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)), medians of $runs window runs and 3 benchmark repetitions, CPU time"
echo "Load average before and after the window runs: $load_before / $load_after ($(nproc) cores)"
echo "software renderer: ${renderer_name[title-later]:-?}"
echo "gpu renderer:      ${renderer_name[gpu-title-later]:-?}"
echo
row "figure" "measured" "goal"
row "---" "---" "---"
row "exec to first presented frame, window, software, title, later start" "${first_ms[title-later]} ms" "under 150 ms"
row "  the same, first start (empty data folder)" "${first_ms[title-first]} ms" ""
row "  the same, the match (--scene match), later start" "${first_ms[match-later]} ms" ""
row "exec to first presented frame, window, gpu, title, later start" "${first_ms[gpu-title-later]} ms ($(ratio "${first_ms[gpu-title-later]}" "${first_ms[title-later]}") software)" "(auto picks the faster)"
row "shared libraries loaded before main()" "$libraries_at_start" ""
row "peak memory, window, software renderer, match" "${peak_mb[match-later]} MB" "under 60 MB"
row "  the same, title" "${peak_mb[title-later]} MB" ""
row "peak memory, window, gpu renderer, title" "${peak_mb[gpu-title-later]} MB ($(ratio "${peak_mb[gpu-title-later]}" "${peak_mb[title-later]}") software)" "(auto picks the smaller)"
row "CPU of one drawn match frame (offscreen software)" "$(figure BM_MatchFrameDrawnOffscreen)" "under 2 ms"
row "CPU of a match frame where nothing moved" "$(figure BM_MatchFrameUnchangedOffscreen)" "under 1 ms"
row "allocations per drawn frame (engine frame + drawing)" "$(value BM_MatchFrameDrawnOffscreen.allocs_per_frame)" "a handful"
row "  of them in drawing / in the engine's draw list" "$(value BM_MatchFrameDrawnOffscreen.allocs_drawing) / $(value BM_MatchFrameDrawnOffscreen.allocs_engine_draw_list)" ""
row "the title's first frame: painted / from the art cache (CPU)" "$(figure BM_TitleFirstFramePainted) / $(figure BM_TitleFirstFrameFromArtCache)" "(part of the first frame)"
row "the match's first frame: painted / from the art cache (CPU)" "$(figure BM_MatchFirstFramePainted) / $(figure BM_MatchFirstFrameFromArtCache)" ""
row "Teen Patti: four-seat showdown, plain indices" "$(figure BM_TeenPattiShowdownPlain)" "under 20 ns"
row "Teen Patti: four-seat showdown, seat records" "$(figure BM_TeenPattiShowdownRecords) ($(ratio "$(value BM_TeenPattiShowdownRecordsFirstEvaluator)" "$(value BM_TeenPattiShowdownRecords)") faster than first)" ""
row "Teen Patti: deal plus showdown, plain indices" "$(figure BM_TeenPattiDealAndShowdownPlain) ($(ratio "$(value BM_TeenPattiDealAndShowdownFirstEvaluator)" "$(value BM_TeenPattiDealAndShowdownPlain)") faster than first)" "under 50 ns"
