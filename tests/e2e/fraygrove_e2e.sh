#!/usr/bin/env bash
# End-to-end checks of the game as a user meets it, each on its own X server (so no other test's windows
# take the focus) with its own settings folder. Keys go in through xdotool, as from a keyboard. A small window
# manager (openbox, with no key bindings of its own, so every key reaches the game) gives full screen and focus
# the meaning they have on a desktop.
#
#   fraygrove_e2e.sh <case> <program>
#
# Cases: window-title, second-instance, alt-f4, f11-fullscreen, no-wm-fullscreen, startup-failure, boot-failure,
# versus-computer (a fight against the computer from the intro on, with screenshots and its frame rate); focus (which
# runs <program>, an in-process test of the focus pause, under a window manager); own-display (runs the test
# program <program> on an X server of its own). Run from the repository root, where the game finds its data.
set -uo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x

case_name="$1"
program="$2"

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_begin fraygrove-e2e data

# Starts the game in the background; its pid in $game, its exit status later through finish.
start_game()
{
    local tag="$1"
    timeout -s KILL 60 "$program" >"$work/$tag.out" 2>"$work/$tag.err" &
    game=$!
    pids+=($game)
}

still_running()
{
    kill -0 "$game" 2>/dev/null
}

is_fullscreen()
{
    xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}

geometry()
{
    xwininfo -id "$wid" 2>/dev/null | sed -n 's/^ *-geometry //p'
}

geometry_is()
{
    [ "$(geometry)" = "$1" ]
}

not() { ! "$@"; }

# A windowed geometry (not the whole screen) whose far corner is on the 1920x1080 screen.
fits_on_screen()
{
    local info x y w h
    info="$(xwininfo -id "$wid" 2>/dev/null)" || return 1
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [ -n "$x" ] && [ -n "$w" ] || return 1
    [ "$(geometry)" != "1920x1080+0+0" ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ]
}

# A key press as a hand makes it: down for a moment, then up. (The game reads its key table once a frame, so a
# press and release arriving within one frame, say while a loaded machine stalls it, would go unseen, as on
# any machine.)
press()
{
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
}

# Presses key $1 until `${@:2}` holds, at most three times: a press the game missed is repeated, as a player
# would; one it saw is never counted twice, so the check still catches a toggle too many.
press_until()
{
    local key="$1"
    shift
    for _ in 1 2 3; do
        press "$key"
        for _ in $(seq 60); do
            "$@" && return 0
            sleep 0.05
        done
    done
    return 1
}

game_ended()
{
    ! kill -0 "$game" 2>/dev/null
}

# The window, then the boot's switch to full screen: from then on the frame loop runs and reads the keys.
wait_booted()
{
    wait_window
    focus_game
    eventually is_fullscreen || fail "the game did not boot into full screen"
    sleep 0.5
}

focus_game()
{
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || fail "could not activate the window"
}

case "$case_name" in
window-title)
    start_x
    start_wm
    start_game first
    wait_booted
    [ "$(xdotool getwindowname "$wid")" = "Fraygrove" ] || fail "title is '$(xdotool getwindowname "$wid")'"
    eventually geometry_is "1920x1080+0+0" || fail "full screen geometry is '$(geometry)'"
    sleep 1
    still_running || fail "the game ended on its own"
    [ -s "$XDG_DATA_HOME/Fraygrove/gameModeManager.json" ] || fail "no settings file was written"
    grep -q '"GameMode": 1' "$XDG_DATA_HOME/Fraygrove/gameModeManager.json" || fail "settings lack the defaults"
    ;;

second-instance)
    start_x
    start_wm
    start_game first
    wait_booted
    started=$(date +%s%N)
    timeout -s KILL 20 "$program" >"$work/second.out" 2>"$work/second.err"
    second_status=$?
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    [ "$second_status" = 0 ] || fail "the second start ended with status $second_status"
    [ "$elapsed_ms" -lt 3000 ] || fail "the second start took ${elapsed_ms} ms"
    still_running || fail "the first game ended"
    count=$(xdotool search --name '^Fraygrove$' 2>/dev/null | wc -l)
    [ "$count" = 1 ] || fail "$count windows titled Fraygrove"
    # Once the first has ended, a new start runs again.
    focus_game
    press_until alt+F4 game_ended || fail "Alt+F4 did not end the first game"
    finish "$game" 10
    [ "$status" = 0 ] || fail "the first game ended with status $status"
    start_game third
    wait_window
    sleep 0.5
    still_running || fail "a start after the first ended did not run"
    ;;

alt-f4)
    start_x
    start_wm
    start_game first
    wait_booted
    # Neither key alone ends the game.
    press F4
    press alt
    sleep 0.5
    still_running || fail "F4 or Alt alone ended the game"
    press_until alt+F4 game_ended || fail "Alt+F4 did not end the game"
    finish "$game" 10
    [ "$status" = 0 ] || fail "Alt+F4 ended the game with status $status"
    ;;

f11-fullscreen)
    start_x
    start_wm
    start_game first
    wait_booted
    eventually geometry_is "1920x1080+0+0" || fail "full screen geometry is '$(geometry)'"
    press_until F11 not is_fullscreen || fail "F11 did not leave full screen"
    sleep 0.5
    not geometry_is "1920x1080+0+0" || fail "the framed window still covers the screen"
    press_until F11 is_fullscreen || fail "a second F11 did not switch to full screen again"
    sleep 0.5
    # Held for a second (the X server repeats the key meanwhile): one toggle only.
    xdotool keydown F11
    sleep 1
    xdotool keyup F11
    eventually not is_fullscreen || fail "holding F11 did not toggle"
    sleep 1
    is_fullscreen && fail "holding F11 toggled more than once"
    press_until alt+F4 game_ended || fail "Alt+F4 did not end the game"
    finish "$game" 10
    [ "$status" = 0 ] || fail "the game ended with status $status"
    ;;

no-wm-fullscreen)
    # A bare X server, as on a kiosk or a plain session: nothing honours the full-screen request, so the game
    # must cover the screen itself; F11's window must fit on the screen.
    start_x
    start_game first
    wait_window
    eventually geometry_is "1920x1080+0+0" || fail "full screen without a window manager is '$(geometry)'"
    xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || fail "could not focus the window"
    press_until F11 fits_on_screen || fail "F11's window does not fit on the screen: '$(geometry)'"
    press_until alt+F4 game_ended || fail "Alt+F4 did not end the game"
    finish "$game" 10
    [ "$status" = 0 ] || fail "the game ended with status $status"
    ;;

startup-failure)
    # SDL's dummy video driver has no OpenGL: the window cannot be made, and the game says so and stops.
    unset DISPLAY
    SDL_VIDEODRIVER=dummy timeout -s KILL 20 "$program" >"$work/first.out" 2>"$work/first.err"
    status=$?
    [ "$status" = 1 ] || fail "a failed start ended with status $status"
    grep -q "Call to CreateWindow failed!" "$work/first.err" || fail "no window failure message"
    ;;

boot-failure)
    # The data folder without its scenes: every system starts, but the game has no first scene to boot into.
    start_x
    mkdir -p "$work/game/data"
    for entry in "$PWD"/data/*; do
        [ "$(basename "$entry")" = Scenes ] || ln -s "$entry" "$work/game/data/"
    done
    (cd "$work/game" && timeout -s KILL 30 "$program" >"$work/first.out" 2>"$work/first.err")
    status=$?
    [ "$status" = 1 ] || fail "a boot without its first scene ended with status $status"
    grep -q "IntroScene" "$work/first.err" || fail "no message about the missing first scene"
    ;;

own-display)
    # Any test program that needs the display's pointer and keyboard focus to itself.
    start_x
    # E2E_TIME_LIMIT (seconds, 240 when unset) for programs that play long stretches of the game.
    timeout -s KILL "${E2E_TIME_LIMIT:-240}" "$program" >"$work/program.out" 2>"$work/program.err"
    status=$?
    tail -n 5 "$work/program.out"
    [ "$status" = 0 ] || fail "the test program ended with status $status"
    ;;

focus)
    start_x
    start_wm
    timeout -s KILL 90 "$program" >"$work/focus.out" 2>"$work/focus.err"
    status=$?
    cat "$work/focus.out"
    [ "$status" = 0 ] || fail "the focus test ended with status $status"
    ;;

versus-computer)
    # From the intro through the menus into a fight against the computer, on key presses alone, as a player
    # plays it: fraygrove_e2e.sh versus-computer <program> <screen_probe> <frame counter library> <artifacts>.
    # The frames shown are counted from outside: the library, preloaded, counts the buffer swaps.
    probe="$3"
    counter="$4"
    artifacts="$5"
    mkdir -p "$artifacts"
    start_x
    start_wm
    FRAYGROVE_FRAME_COUNT="$work/frames" LD_PRELOAD="$counter" timeout -s KILL 500 "$program" \
        >"$work/game.out" 2>"$work/game.err" &
    game=$!
    pids+=($game)
    wait_window
    focus_game
    # The game's states announce themselves on its standard output, one name a line.
    said() { grep -qE "^$1\$" "$work/game.out"; }
    within() { local limit=$1; shift; for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done; return 1; }
    shot() { "$probe" "$artifacts/e2e_$1.png" >/dev/null || fail "no screenshot $1"; }
    box() { "$probe" - "$1" | sed -n 's/^box 0 //p'; }
    menu_plate_lit()
    {
        local b
        b="$(box 680,540,700,570)"
        [ "$(cut -d' ' -f1 <<<"$b")" -gt 180 ] && [ "$(cut -d' ' -f2 <<<"$b")" -gt 170 ]
    }

    within 30 said HVIntro || fail "the intro never started"
    sleep 1.2
    press space
    within 10 menu_plate_lit || fail "Space did not lead from the intro to the main menu"
    sleep 0.5
    shot main_menu
    press space # Play
    sleep 1.0
    press s # against the computer
    sleep 0.3
    press space
    within 10 said LeftChSelt || fail "no character screen after the game-mode menu"
    sleep 1.0
    shot character_screen
    press space # the Yokai for the player
    sleep 0.3
    press d # the Moth for the computer
    sleep 0.3
    press space
    sleep 0.5
    press space # the difficulty panel: easy
    sleep 0.5
    press space # go on
    sleep 1.5
    shot stage_screen
    press d # the Moth's stage
    sleep 0.3
    press space
    within 30 said FadingDialogue || fail "no dialogue screen after the stage screen"
    # The lobby fades in one step a frame, so a slow machine takes a while.
    within 120 said LeftDialogue || fail "no line on the dialogue screen before the fight"
    sleep 1.0
    press space # skips the lines
    within 90 said Counter || fail "the fight never began its countdown"
    sleep 0.5
    shot stage
    within 90 said GameLoop || fail "the round never started"
    read -r frames0 time0 <"$work/frames"
    # Walk in and attack for a while.
    xdotool keydown d
    sleep 1.5
    xdotool keyup d
    for _ in 1 2 3; do press f; sleep 0.2; done
    shot fight
    sleep 2
    read -r frames1 time1 <"$work/frames"
    fps="$(awk -v f="$((frames1 - frames0))" -v a="$time0" -v b="$time1" 'BEGIN { printf "%.1f", f / (b - a) }')"
    echo "frames per second over the fight: $fps ($((frames1 - frames0)) buffer swaps in $(awk -v a="$time0" \
        -v b="$time1" 'BEGIN { printf "%.2f", b - a }') s, counted by a preloaded counter of SDL_GL_SwapWindow)"
    # What the fight shows: the life bar's two halves across the top, the clock, two fighters on the stage.
    bar="$(box 350,50,1570,95)"
    [ "$(cut -d' ' -f4 <<<"$bar")" -gt 20 ] || fail "no life bar across the top: $bar"
    clock="$(box 880,80,1040,160)"
    [ "$(cut -d' ' -f4 <<<"$clock")" -gt 10 ] || fail "no clock under the life bar: $clock"
    still_running || fail "the game ended during the fight"
    focus_game
    press_until alt+F4 game_ended || fail "Alt+F4 did not end the game"
    finish "$game" 10
    [ "$status" = 0 ] || fail "the game ended with status $status"
    settings="$XDG_DATA_HOME/Fraygrove/gameModeManager.json"
    python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(0 if d["GameMode"] == 1 and d["Player1"] == 0 and d["Player2"] == 1 and d["Map"] == 1 and d["AI"] == 0 else 1)' "$settings" ||
        fail "the settings file is not the one the menus left: $(cat "$settings")"
    ;;

*)
    fail "unknown case"
    ;;
esac

echo "PASS ($case_name)"
exit 0
