# Shared by the end-to-end scripts (sourced, not run): a scratch folder removed on exit, a settings folder and
# runtime folder of the test's own, an X server of its own, a window manager and the waits on the game.
#
#   e2e_begin <scratch name> <settings folder name>
#     needs $case_name set; makes $work, exports XDG_DATA_HOME=$work/<settings folder name>, XDG_RUNTIME_DIR,
#     SDL_AUDIODRIVER=dummy, SDL_VIDEODRIVER=x11 and KRO_TEST=1, and arranges the clean-up.
# Every process a script starts in the background goes into pids, so the clean-up ends it.

e2e_begin()
{
    work="$(mktemp -d "/tmp/$1.XXXXXX")"
    pids=()
    trap e2e_cleanup EXIT
    export XDG_DATA_HOME="$work/$2"
    export XDG_RUNTIME_DIR="$work/run"
    export SDL_AUDIODRIVER=dummy
    export SDL_VIDEODRIVER=x11
    # Message boxes are answered at once and written to stderr, so a failing start never waits for a click.
    export KRO_TEST=1
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

e2e_cleanup()
{
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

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
    # -noreset: without it the server resets whenever its last client leaves, and a program connecting during
    # the reset is turned away.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
}

# Openbox with no key bindings of its own, so every key reaches the game; `start_wm desktop` keeps openbox's
# usual configuration instead (its Alt+F4 closes the window, as on a desktop).
start_wm()
{
    local config=(--config-file "$work/openbox.xml")
    [ "${1:-}" = desktop ] && config=()
    cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
    openbox "${config[@]}" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 400); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# The id of the window titled exactly "Fraygrove" in $wid, within 20 s.
wait_window()
{
    wid=""
    for _ in $(seq 400); do
        wid="$(xdotool search --name '^Fraygrove$' 2>/dev/null | head -n 1)"
        [ -n "$wid" ] && return 0
        sleep 0.05
    done
    fail "no window titled Fraygrove appeared"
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

# Polls `$@` for up to 10 s (a loaded machine may be slow to show a change).
eventually()
{
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
