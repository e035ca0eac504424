#!/usr/bin/env bash
# Boot timings on our data set, from the repository root:
#   boot_timing.sh <bench_boot_decode> <bench_boot_first_frame> [boots]
# The decode stage with one worker and with every core (the speed-up measured in one run), then the time from
# process start to the first presented frame over several fresh processes, each on a new settings folder
# (so every boot writes the default settings, as a first start does; the font is baked at every start): first
# on a bare X server, then with a window manager (openbox) answering the full-screen request, as on a desktop.
set -euo pipefail
decode="$1"
first="$2"
boots="${3:-5}"

work="$(mktemp -d /tmp/fraygrove-bench.XXXXXX)"
xvfb=""
wm=""
cleanup()
{
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "== texture decode stage ($(nproc) cores)"
"$decode" --benchmark_min_time=1 --benchmark_counters_tabular=true

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy
export KRO_TEST=1

boot_runs()
{
    for i in $(seq "$boots"); do
        export XDG_DATA_HOME="$work/xdg$1$i"
        export XDG_RUNTIME_DIR="$work/run$1$i"
        mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
        "$first" --benchmark_format=console --benchmark_counters_tabular=true 2>/dev/null | grep -E 'BM_|Benchmark'
    done
}

echo "== process start to first presented frame ($boots boots, no window manager)"
boot_runs bare

if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    echo "== process start to first presented frame ($boots boots, openbox)"
    boot_runs wm
fi
