#!/usr/bin/env bash
# End-to-end checks of the game as a user meets it, each on its own X server (so no other test's windows
# take the focus) with its own settings folder. Keys go in through xdotool, as from a keyboard. A small window
# manager (openbox, with no key bindings of its own, so every key reaches the game) gives full screen and focus
# the meaning they have on a desktop.
#
#   fraygrove_e2e.sh <case> <program>
#
# Cases: window-title, second-instance, alt-f4, f11-fullscreen, no-wm-fullscreen, startup-failure, boot-failure,
# no-data-folder, sigterm-running, sigterm-box, sigint-box, box-alt-f4, versus-computer (a fight against the
# computer from the intro on, with screenshots and its frame rate); focus (which
# runs <program>, an in-process test of the focus pause, under a window manager); own-display (runs the test
# program <program>, with any further arguments, on an X server of its own). Run from the repository root,
# where the game finds its data.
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

# A data folder in $work/game made of links to the real one, without the entries named in "$@".
data_without()
{
    mkdir -p "$work/game/data"
    local entry skip name
    for entry in "$PWD"/data/*; do
        name="$(basename "$entry")"
        skip=0
        for s in "$@"; do [ "$name" = "$s" ] && skip=1; done
        [ "$skip" = 1 ] || ln -s "$entry" "$work/game/data/"
    done
}

# The id of a top-level window whose title starts with $1 (message boxes have no class for xdotool to match),
# in $box.
find_box()
{
    box="$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | head -n 1 | awk '{print $1}')"
    [ -n "$box" ]
}

# One start whose boot shows a message box, then signal $1 to the game while the box is open. The game must
# end with its settings file as it was and no box left behind; $elapsed_ms says how long it took.
signal_once()
{
    # Real boxes this time, shown on the X server as a player sees them.
    (cd "$work/game" && unset KRO_TEST && exec timeout -s KILL 60 "$program" >"$work/first.out" 2>"$work/first.err") &
    game=$!
    pids+=($game)
    eventually find_box Error || fail "no message box appeared"
    sleep 0.5
    still_running || fail "the game ended while its box was open"
    local settings="$XDG_DATA_HOME/Fraygrove/gameModeManager.json"
    [ -s "$settings" ] || fail "no settings file was written"
    cp "$settings" "$work/settings.before"
    local started ended inner
    # The game itself, not the timeout wrapper around it.
    inner="$(pgrep -P "$game" | head -n 1)"
    [ -n "$inner" ] || fail "the game's process was not found"
    started=$(date +%s%N)
    kill "-$1" "$inner"
    # The game has ended for the player once its box and its window are gone; the process itself then still
    # waits for the system to take back its memory, which a loaded machine may take seconds over.
    for _ in $(seq 1000); do
        kill -0 "$game" 2>/dev/null || break
        find_box Error || find_box Fraygrove || break
        sleep 0.01
    done
    ended=$(date +%s%N)
    for _ in $(seq 1000); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.01
    done
    kill -0 "$game" 2>/dev/null && fail "the game ignored SIG$1 with its box open"
    elapsed_ms=$(((ended - started) / 1000000))
    wait "$game"
    cmp -s "$settings" "$work/settings.before" || fail "the settings file changed"
    python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if len(d) >= 9 else 1)' "$settings" ||
        fail "the settings file is not whole"
    sleep 0.2
    find_box Error && fail "the message box outlived the game"
    pgrep -f -- "--kro-message-box .* $inner\$" >/dev/null && fail "a message box helper outlived the game"
    return 0
}

# The game must end within a second of signal $1 while its boot's box is open. A game that ignores the
# signal never ends; one that ends but late is given a second start, so a moment's stall of a loaded machine
# is told from a slow shutdown.
signal_during_box()
{
    start_x
    data_without Scenes
    signal_once "$1"
    [ "$elapsed_ms" -lt 1000 ] && return 0
    echo "SIG$1 took $elapsed_ms ms; once more"
    signal_once "$1"
    [ "$elapsed_ms" -lt 1000 ] || fail "SIG$1 took $elapsed_ms ms"
    return 0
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

no-data-folder)
    # Started from a folder without data/: one message saying where it looked, status 1.
    mkdir -p "$work/elsewhere"
    start_x
    (cd "$work/elsewhere" && timeout -s KILL 20 "$program" >"$work/first.out" 2>"$work/first.err")
    status=$?
    [ "$status" = 1 ] || fail "a start without the data folder ended with status $status"
    grep -qF "data folder was not found at $work/elsewhere/data" "$work/first.err" ||
        fail "the message does not say where the data folder was looked for"
    [ "$(grep -c . "$work/first.err")" = 1 ] || fail "more than the one message"
    ;;

sigterm-running)
    # SIGTERM on a running game ends it within a second, as Alt+F4 does (a late end gets a second start, as
    # for the boxes below).
    start_x
    start_wm
    for attempt in 1 2; do
        start_game "run$attempt"
        wait_booted
        cp "$XDG_DATA_HOME/Fraygrove/gameModeManager.json" "$work/settings.before"
        started=$(date +%s%N)
        kill -TERM "$(pgrep -P "$game" | head -n 1)"
        # Ended for the player once the window is gone (see signal_once).
        for _ in $(seq 1000); do
            kill -0 "$game" 2>/dev/null || break
            find_box Fraygrove || break
            sleep 0.01
        done
        elapsed_ms=$((($(date +%s%N) - started) / 1000000))
        finish "$game" 10
        [ "$status" = 0 ] || fail "SIGTERM ended the game with status $status"
        cmp -s "$XDG_DATA_HOME/Fraygrove/gameModeManager.json" "$work/settings.before" || fail "the settings changed"
        [ "$elapsed_ms" -lt 1000 ] && break
        [ "$attempt" = 2 ] && fail "SIGTERM took $elapsed_ms ms"
        echo "SIGTERM took $elapsed_ms ms; once more"
    done
    ;;

sigterm-box)
    signal_during_box TERM
    ;;

sigint-box)
    signal_during_box INT
    ;;

box-alt-f4)
    # Alt+F4 on a message box (closed by the window manager, as on a desktop) ends the game as on its window:
    # the boot goes no further and shows no other box.
    start_x
    start_wm desktop
    data_without Shaders
    mkdir -p "$work/game/data/Shaders"
    for entry in "$PWD"/data/Shaders/*; do ln -s "$entry" "$work/game/data/Shaders/"; done
    rm "$work/game/data/Shaders/Line.frag"
    echo "this is not a shader" >"$work/game/data/Shaders/Line.frag"
    unset KRO_TEST
    (cd "$work/game" && exec timeout -s KILL 60 "$program" >"$work/first.out" 2>"$work/first.err") &
    game=$!
    pids+=($game)
    eventually find_box "Shader Compilation Error" || fail "no shader message box appeared"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || fail "could not activate the box"
    sleep 0.3
    for _ in 1 2 3; do
        xdotool key alt+F4
        for _ in $(seq 40); do find_box "Shader Compilation Error" || break; sleep 0.05; done
        find_box "Shader Compilation Error" || break
    done
    find_box "Shader Compilation Error" && fail "Alt+F4 did not close the box"
    finish "$game" 10
    [ "$status" = 0 ] || fail "the game ended with status $status"
    grep -q "Shader Linking Error" "$work/first.err" || fail "the next box was not reached"
    find_box "Shader Linking Error" && fail "another box opened after Alt+F4"
    ;;

own-display)
    # Any test program that needs the display's pointer and keyboard focus to itself.
    start_x
    # E2E_TIME_LIMIT (seconds, 240 when unset) for programs that play long stretches of the game.
    timeout -s KILL "${E2E_TIME_LIMIT:-240}" "$program" "${@:3}" >"$work/program.out" 2>"$work/program.err"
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
