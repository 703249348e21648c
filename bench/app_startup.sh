#!/usr/bin/env bash
# Start-up time and peak memory of the desktop program.
#
#   bench/app_startup.sh [BUILD_DIR]
#
# Opens the match in a window (on a virtual display when there is none),
# reads the program's own log line "first frame presented N ms after start",
# lets it run a few seconds, closes it, and reports the peak resident memory
# from /usr/bin/time -v. Then does the same for a headless --screenshot run.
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

runs=${RUNS:-5}
echo "window, match scene, $runs runs:"
for i in $(seq "$runs"); do
    /usr/bin/time -v -o "$work/time.txt" "$app" --scene match --seed 1 --data-dir "$work/data" 2>"$work/log.txt" &
    pid=$!
    for _ in $(seq 100); do
        grep -q "first frame presented" "$work/log.txt" && break
        sleep 0.1
    done
    sleep 3   # a few seconds of play, so the peak covers a running match
    # SIGTERM reaches the program as a window close; /usr/bin/time passes it on.
    pkill -TERM -P "$pid" 2>/dev/null || true
    wait "$pid" || true
    ms=$(sed -n 's/.*first frame presented \([0-9]*\) ms.*/\1/p' "$work/log.txt")
    echo "  run $i: first frame after ${ms:-?} ms, peak memory $(peak_kb "$work/time.txt") kB"
done

echo "screenshot of the match after 3 s of game time:"
/usr/bin/time -v -o "$work/time.txt" "$app" --scene match --seed 1 --data-dir "$work/data" \
    --screenshot "$work/match.png" --after 3 2>/dev/null
echo "  wall $(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt"), peak memory $(peak_kb "$work/time.txt") kB"
