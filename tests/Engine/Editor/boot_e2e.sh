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

# shellcheck source=../../e2e/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/e2e_common.sh"
e2e_begin fraygrove-boot xdg
mkdir -p "$artifacts"

full_screen()
{
    xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN &&
        xwininfo -id "$wid" 2>/dev/null | grep -q -- '-geometry 1920x1080+0+0'
}

case "$case_name" in
intro)
    start_x
    start_wm desktop
    timeout -s KILL 60 "$program" >"$work/game.out" 2>"$work/game.err" &
    game=$!
    pids+=($game)
    wait_window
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
