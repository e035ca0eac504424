#!/usr/bin/env bash
# The screens around the menus as a player meets them: the real game on an X server of its own (with a window
# manager, as on a desktop), real key presses through xdotool, and what the screen shows read back with
# screen_probe (mean colour, colour count and checksum of boxes of the screen). Screenshots go to the artifact
# folder for people to look at.
#
#   screens_e2e.sh <case> <fraygrove> <screen_probe> <artifact folder>
#
# intro               the first logo shows, then the second, then the main menu comes on its own; a second start
#                     skipped with a real Space press during the first fade reaches the main menu at once,
#                     without the second logo
# character-previews  Space through the main menu and the game-mode menu into the two-player character screen,
#                     where each side's preview animates (two probes of its box differ) for all four fighters
# credits             the main menu's Credits button opens the credits, which scroll (the screen keeps
#                     changing) until Escape, let go, leads back to the main menu
set -uo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x

case_name="$1"
program="$2"
probe="$3"
artifacts="$4"

# shellcheck source=../../e2e/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/e2e_common.sh"
e2e_begin fraygrove-screens data
mkdir -p "$artifacts"

# Boxes of the 1920 x 1080 screen (x0,y0,x1,y1 from the top left).
FIRST_LOGO="824,334,904,374"   # inside the first logo's badge
SECOND_LOGO="978,413,984,419"  # the moon of the second logo's emblem (inside the badge's place too)
MENU_PLATE="680,540,700,570"   # the left end of the main menu's second plate
CREDITS_PLATE="680,790,700,820" # the left end of the main menu's fourth plate, "Credits"
LEFT_PREVIEW="280,380,480,800" # where the left side's fighter stands on the character screen
RIGHT_PREVIEW="1440,380,1640,800"

start_game()
{
    timeout -s KILL 120 "$program" >"$work/$1.out" 2>"$work/$1.err" &
    game=$!
    pids+=($game)
}

focus_game()
{
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || fail "could not activate the window"
}

press()
{
    xdotool keydown "$1"
    sleep 0.25
    xdotool keyup "$1"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# probe <file|-> <box>...: one "r g b colours checksum" line per box into the array `boxes`.
probe()
{
    local out
    out="$("$probe" "$@")" || fail "the screen could not be read"
    mapfile -t boxes < <(echo "$out" | sed -n 's/^box [0-9]* //p')
}

channel() { echo "$1" | cut -d' ' -f"$2"; }

# The first logo: its badge lit, and the moon of the second logo not there.
first_logo_shows()
{
    probe - "$FIRST_LOGO" "$SECOND_LOGO"
    local a="${boxes[0]}" b="${boxes[1]}"
    [ "$(channel "$a" 3)" -gt 80 ] && [ "$(channel "$b" 1)" -lt 150 ]
}

second_logo_shows()
{
    probe - "$SECOND_LOGO"
    local b="${boxes[0]}"
    [ "$(channel "$b" 1)" -gt 180 ] && [ "$(channel "$b" 2)" -gt 150 ]
}

main_menu_shows_not() { ! main_menu_shows; }

main_menu_shows()
{
    probe - "$MENU_PLATE"
    local p="${boxes[0]}"
    [ "$(channel "$p" 1)" -gt 180 ] && [ "$(channel "$p" 2)" -gt 170 ] && [ "$(channel "$p" 3)" -gt 150 ]
}

# The plain lower-left corner of character button k (1 Yokai, 2 Moth, 3 Cat, 4 Mafia), tinted by the cursors on it.
button_box()
{
    local cx=1075 cy=630
    [ $(($1 % 2)) = 1 ] && cx=845
    [ "$1" -le 2 ] && cy=390
    echo "$((cx - 78)),$((cy + 70)),$((cx - 52)),$((cy + 85))"
}

# cursor_on <button> <1|2|both>: that cursor's colour on the button (cyan, pink, or the grey of both).
cursor_on()
{
    probe - "$(button_box "$1")"
    local r g
    r="$(channel "${boxes[0]}" 1)"
    g="$(channel "${boxes[0]}" 2)"
    case "$2" in
    1) [ "$r" -lt 80 ] && [ "$g" -gt 150 ] ;;
    2) [ "$g" -lt 80 ] && [ "$r" -gt 150 ] ;;
    both) [ "$r" -gt 100 ] && [ "$r" -lt 200 ] && [ "$g" -gt 100 ] && [ "$g" -lt 200 ] ;;
    esac
}

# move <key> <button> <cursor state>: presses the key until the button shows it (a press a busy machine let
# slip is made again; one it saw moves the cursor away, which the check then catches).
move()
{
    for _ in 1 2 3; do
        press "$1"
        sleep 0.3
        cursor_on "$2" "$3" && return 0
    done
    fail "after $1 button $2 does not show cursor $3"
}

# The cursor's magenta on the main menu's Credits plate.
credits_selected()
{
    probe - "$CREDITS_PLATE"
    local p="${boxes[0]}"
    [ "$(channel "$p" 1)" -gt 150 ] && [ "$(channel "$p" 2)" -lt 100 ]
}

# The whole screen changes within 4 s (the credits' camera is moving).
screen_moves()
{
    probe - "0,0,1920,1080"
    local before="${boxes[0]}"
    for _ in $(seq 20); do
        sleep 0.2
        probe - "0,0,1920,1080"
        [ "$(channel "$before" 5)" != "$(channel "${boxes[0]}" 5)" ] && return 0
    done
    return 1
}

# Polls `$1` every 0.1 s for up to $2 seconds.
within()
{
    local check="$1" limit="$2" end=$(($(now_ms) + $2 * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        "$check" && return 0
        sleep 0.1
    done
    return 1
}

end_game()
{
    focus_game
    xdotool key alt+F4
    finish "$game" 10
    [ "$status" = 0 ] || fail "Alt+F4 ended the game with status $status"
}

# A side's preview: drawn (many colours) and moving (two probes 0.4 s apart differ).
preview_animates()
{
    local box="$1" name="$2"
    probe "$artifacts/screens_$name.png" "$box"
    local first="${boxes[0]}"
    sleep 0.4
    probe - "$box"
    local second="${boxes[0]}"
    [ "$(channel "$first" 4)" -gt 200 ] || fail "$name: the preview's box shows $(channel "$first" 4) colours"
    [ "$(channel "$first" 5)" != "$(channel "$second" 5)" ] || fail "$name: the preview did not move in 0.4 s"
    echo "$name animates ($(channel "$first" 4) colours)"
}

case "$case_name" in
intro)
    start_x
    start_wm
    start_game natural
    wait_window
    focus_game
    within first_logo_shows 30 || fail "the first logo never showed"
    first_at=$(now_ms)
    "$probe" "$artifacts/screens_intro_first_logo.png" >/dev/null
    second_logo_shows && fail "the second logo shows together with the first"
    within second_logo_shows 15 || fail "the second logo never showed"
    second_at=$(now_ms)
    "$probe" "$artifacts/screens_intro_second_logo.png" >/dev/null
    first_logo_shows && fail "the first logo still shows with the second"
    # The first logo holds 0.75 s, fades and holds 1 s more before the second begins to fade in.
    [ $((second_at - first_at)) -gt 1500 ] || fail "the second logo came $((second_at - first_at)) ms after the first"
    within main_menu_shows 15 || fail "the intro did not end in the main menu"
    "$probe" "$artifacts/screens_intro_main_menu.png" >/dev/null
    states="$(grep -E 'Intro$' "$work/natural.out" | tr '\n' ' ')"
    [ "$states" = "HVIntro FadingHVIntro FadingTeamIntro LogoIntro ExitIntro " ] ||
        fail "the intro went through: $states"
    echo "first logo, then the second $((second_at - first_at)) ms later, then the main menu ($states)"
    end_game

    start_game skipped
    wait_window
    focus_game
    within first_logo_shows 30 || fail "the first logo never showed in the second start"
    # Space during the first 0.75 s does nothing; into the fade it skips. A press a busy machine let slip is
    # made again, still long before the second logo could come.
    sleep 1.2
    skipped=""
    for _ in 1 2 3; do
        second_logo_shows && fail "the second logo came before the skip"
        pressed_at=$(now_ms)
        press space
        within main_menu_shows 4 && { skipped=1; break; }
    done
    [ -n "$skipped" ] || fail "Space did not skip to the main menu"
    menu_at=$(now_ms)
    "$probe" "$artifacts/screens_intro_skipped.png" >/dev/null
    # Without the skip the second logo's fade-in and its 2 s hold would still lie ahead.
    [ $((menu_at - pressed_at)) -lt 3000 ] || fail "the main menu came $((menu_at - pressed_at)) ms after Space"
    # The intro's own record of its states (standard output): straight from the first fade to the exit.
    states="$(grep -E 'Intro$' "$work/skipped.out" | tr '\n' ' ')"
    [ "$states" = "HVIntro FadingHVIntro ExitIntro " ] || fail "the intro went through: $states"
    echo "Space skipped to the main menu in $((menu_at - pressed_at)) ms ($states)"
    end_game
    ;;

character-previews)
    start_x
    start_wm
    start_game previews
    wait_window
    focus_game
    within first_logo_shows 30 || fail "the first logo never showed"
    sleep 1.2
    press space
    within main_menu_shows 3 || fail "Space did not reach the main menu"
    sleep 0.5
    press space # Play
    sleep 1.0
    press space # player against player
    sleep 1.5
    "$probe" "$artifacts/screens_character_screen.png" >/dev/null
    main_menu_shows && fail "still on the main menu"
    # Player 1 on Yokai, Moth, Mafia and Cat (W A S D), player 2 following with the arrows.
    cursor_on 1 both || fail "the two cursors do not start on the Yokai"
    preview_animates "$LEFT_PREVIEW" left_yokai
    preview_animates "$RIGHT_PREVIEW" right_yokai
    move d 2 1
    move Right 2 both
    preview_animates "$LEFT_PREVIEW" left_moth
    preview_animates "$RIGHT_PREVIEW" right_moth
    move s 4 1
    move Down 4 both
    preview_animates "$LEFT_PREVIEW" left_mafia
    preview_animates "$RIGHT_PREVIEW" right_mafia
    move a 3 1
    move Left 3 both
    preview_animates "$LEFT_PREVIEW" left_cat
    preview_animates "$RIGHT_PREVIEW" right_cat
    end_game
    ;;

credits)
    start_x
    start_wm
    start_game credits
    wait_window
    focus_game
    within first_logo_shows 30 || fail "the first logo never showed"
    sleep 1.2
    press space
    within main_menu_shows 3 || fail "Space did not reach the main menu"
    sleep 0.5
    # Down to the fourth plate, one press at a time: a press a busy machine let slip is made again.
    for _ in $(seq 6); do
        credits_selected && break
        press s
        sleep 0.3
    done
    credits_selected || fail "the cursor never reached the Credits plate"
    press space # Credits
    within main_menu_shows_not 5 || fail "the Credits button left the main menu showing"
    sleep 0.5
    probe "$artifacts/screens_credits_first.png" "0,0,1920,1080"
    [ "$(channel "${boxes[0]}" 4)" -gt 50 ] || fail "the credits show $(channel "${boxes[0]}" 4) colours"
    screen_moves || fail "the credits did not move"
    "$probe" "$artifacts/screens_credits_later.png" >/dev/null
    press Escape
    within main_menu_shows 3 || fail "Escape did not lead back to the main menu"
    "$probe" "$artifacts/screens_credits_back.png" >/dev/null
    end_game
    ;;

*)
    fail "unknown case"
    ;;
esac

echo "PASS ($case_name)"
exit 0
