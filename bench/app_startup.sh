#!/usr/bin/env bash
# The desktop program's figures, each next to its goal: start-up time and
# peak memory of the window (with SDL's software renderer and with the GPU
# renderer, and their ratio), the CPU time and allocations of a match frame,
# and the Teen Patti table's speed beside its first evaluator.
#
#   bench/app_startup.sh [BUILD_DIR]
#
# Opens the match in a window (on a virtual display when there is none),
# reads the program's own log line "first frame presented N ms after start",
# lets it run a few seconds, closes it, and reads the peak resident memory
# from /usr/bin/time -v; RUNS times per renderer (default 5), medians. Then
# runs the Google Benchmarks of bench/app_frame.cpp and
# bench/teenpatti_bench.cpp (medians of three repetitions, CPU time). Use an
# optimised build (-DCMAKE_BUILD_TYPE=Release) for figures worth quoting.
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
for choice in software gpu; do
    : >"$work/ms.txt"
    : >"$work/kb.txt"
    for i in $(seq "$runs"); do
        /usr/bin/time -v -o "$work/time.txt" "$app" --scene match --seed 1 --data-dir "$work/data" \
            --renderer "$choice" 2>"$work/log.txt" &
        pid=$!
        for _ in $(seq 100); do
            grep -q "first frame presented" "$work/log.txt" && break
            sleep 0.1
        done
        sleep 3   # a few seconds of play, so the peak covers a running match
        # SIGTERM reaches the program as a window close; /usr/bin/time passes it on.
        pkill -TERM -P "$pid" 2>/dev/null || true
        wait "$pid" || true
        sed -n 's/.*first frame presented \([0-9]*\) ms.*/\1/p' "$work/log.txt" >>"$work/ms.txt"
        peak_kb "$work/time.txt" >>"$work/kb.txt"
    done
    first_ms[$choice]=$(median <"$work/ms.txt")
    peak_mb[$choice]=$(median <"$work/kb.txt" | awk '{ printf "%.0f", $1 / 1024 }')
    renderer_name[$choice]=$(sed -n 's/.*App: drawing with \(.*\)$/\1/p' "$work/log.txt" | head -1)
done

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
bench_figures "$build/bench/app_frame" >"$work/bench.txt"
bench_figures "$build/bench/teenpatti_bench" >>"$work/bench.txt"
figure() { awk -v n="$1" '$1 == n { printf "%.3g %s", $2, $3; found = 1 } END { if (!found) printf "?" }' "$work/bench.txt"; }
value() { awk -v n="$1" '$1 == n { printf "%.4g\n", $2; found = 1 } END { if (!found) print "" }' "$work/bench.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.1fx", a / b; else printf "?" }'; }

row() { printf '| %-58s | %-26s | %-22s |\n' "$1" "$2" "$3"; }
echo
echo "Build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)), medians of $runs window runs and 3 benchmark repetitions, CPU time"
echo "software renderer: ${renderer_name[software]:-?}"
echo "gpu renderer:      ${renderer_name[gpu]:-?}"
echo
row "figure" "measured" "goal"
row "---" "---" "---"
row "exec to first presented frame, window, software renderer" "${first_ms[software]} ms" "under 150 ms"
row "exec to first presented frame, window, gpu renderer" "${first_ms[gpu]} ms ($(ratio "${first_ms[gpu]}" "${first_ms[software]}") software)" "(auto picks the faster)"
row "peak memory, window, software renderer" "${peak_mb[software]} MB" "under 60 MB"
row "peak memory, window, gpu renderer" "${peak_mb[gpu]} MB ($(ratio "${peak_mb[gpu]}" "${peak_mb[software]}") software)" "(auto picks the smaller)"
row "CPU of one drawn match frame (offscreen software)" "$(figure BM_MatchFrameDrawnOffscreen)" "under 2 ms"
row "CPU of a match frame where nothing moved" "$(figure BM_MatchFrameUnchangedOffscreen)" "under 1 ms"
row "allocations per drawn frame (engine frame + drawing)" "$(value BM_MatchFrameDrawnOffscreen.allocs_per_frame)" "a handful"
row "  of them in drawing / in the engine's draw list" "$(value BM_MatchFrameDrawnOffscreen.allocs_drawing) / $(value BM_MatchFrameDrawnOffscreen.allocs_engine_draw_list)" ""
row "painting the title's first frame" "$(figure BM_TitleFirstFramePainted)" "(part of the first frame)"
row "Teen Patti: four-seat showdown, plain indices" "$(figure BM_TeenPattiShowdownPlain)" "under 20 ns"
row "Teen Patti: four-seat showdown, seat records" "$(figure BM_TeenPattiShowdownRecords) ($(ratio "$(value BM_TeenPattiShowdownRecordsFirstEvaluator)" "$(value BM_TeenPattiShowdownRecords)") faster than first)" ""
row "Teen Patti: deal plus showdown, plain indices" "$(figure BM_TeenPattiDealAndShowdownPlain) ($(ratio "$(value BM_TeenPattiDealAndShowdownFirstEvaluator)" "$(value BM_TeenPattiDealAndShowdownPlain)") faster than first)" "under 50 ns"
