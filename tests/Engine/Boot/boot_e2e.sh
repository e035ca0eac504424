#!/usr/bin/env bash
# The game's boot as a player meets it, on an X server of its own (with a window manager, as on a desktop)
# and with its own settings folder.
#
#   boot_e2e.sh <case> <fraygrove> <screenshot tool> <artifact folder>
#
# intro   boots into the intro scene of data/, shows it full screen, draws a picture that is not blank (saved
#         as <artifact folder>/boot_intro.png), writes the settings file, and ends on Alt+F4 with status 0
set -uo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x

case_name="$1"
program="$2"
screenshot="$3"
artifacts="$4"

work="$(mktemp -d /tmp/fraygrove-boot.XXXXXX)"
pids=()
cleanup()
{
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_DATA_HOME="$work/xdg"
export XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=x11
# Message boxes are answered at once and written to stderr.
export KRO_TEST=1
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$artifacts"
chmod 700 "$XDG_RUNTIME_DIR"

fail()
{
    echo "FAIL ($case_name): $*"
    for f in "$work"/*.out "$work"/*.err; do
        [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; }
    done
    exit 1
}

start_x()
{
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    openbox >"$work/openbox.err" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# Waits up to $2 seconds for process $1 to end; its status in $status.
finish()
{
    local pid="$1" limit="$2"
    for _ in $(seq $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "the game is still running after ${limit}s"
    wait "$pid"
    status=$?
}

eventually()
{
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

game_window()
{
    wid="$(xdotool search --name '^Fraygrove$' 2>/dev/null | head -n 1)"
    [ -n "$wid" ]
}

full_screen()
{
    xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN &&
        xwininfo -id "$wid" 2>/dev/null | grep -q -- '-geometry 1920x1080+0+0'
}

case "$case_name" in
intro)
    start_x
    timeout -s KILL 60 "$program" >"$work/game.out" 2>"$work/game.err" &
    game=$!
    pids+=($game)
    eventually game_window || fail "no window titled Fraygrove appeared"
    eventually full_screen || fail "the boot did not switch to full screen ($(xwininfo -id "$wid" | grep geometry))"
    # A few frames after the switch, so the picture shows the scene at the full-screen size.
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "the game ended on its own"

    shot="$artifacts/boot_intro.png"
    # The intro camera clears to (0.114, 0.106, 0.18): 1d1b2e.
    report="$("$screenshot" "$shot" 1d1b2e)" || fail "no screenshot"
    echo "$report"
    colours=$(echo "$report" | sed -n 's/^colours //p')
    background=$(echo "$report" | sed -n 's/^has 1d1b2e //p')
    [ "${colours:-0}" -gt 1 ] || fail "the picture has ${colours:-0} colour(s)"
    total=$((1920 * 1080))
    # The intro camera's background fills most of the screen, and the logos and the warning cover part of it.
    [ "$((background * 100 / total))" -ge 30 ] || fail "the intro background covers only $background pixels"
    [ "$((background * 100 / total))" -le 98 ] || fail "nothing is drawn over the intro background"

    settings="$XDG_DATA_HOME/Fraygrove/gameModeManager.json"
    [ -s "$settings" ] || fail "no settings file was written"
    grep -q '"GameMode"' "$settings" || fail "the settings file lacks its keys"

    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || fail "could not activate the window"
    xdotool key alt+F4
    finish "$game" 10
    [ "$status" = 0 ] || fail "Alt+F4 ended the game with status $status"
    ;;

*)
    fail "unknown case"
    ;;
esac

echo "PASS ($case_name)"
exit 0
