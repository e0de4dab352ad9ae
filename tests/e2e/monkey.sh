#!/usr/bin/env bash
# A monkey on the real game's play field: random keys, pointer moves and clicks (on the buttons, on the field,
# outside the window) for QM_MONKEY_SECONDS (default 120). The game must not die, its sanitizers must report nothing,
# its memory must stay flat, and afterwards it must still answer the keys of the screen it is on and end with exit
# code 0. (The title and instructions screens and their keys are game_screens.sh's.)
# For the sanitizer build, run under qm_with_sanitizers (scripts/setup.sh); QM_MONKEY_SEED repeats a run's choices.
set -u
source "$(dirname "$0")/lib.sh"

seconds=${QM_MONKEY_SECONDS:-120}
seed=${QM_MONKEY_SEED:-$(date +%s)}
RANDOM=$seed
echo "monkey: $seconds s, seed $seed"

# Resident memory may grow this much from the first minute's peak to the last minute's. It grows with the field the
# monkey builds, up to the world's 1,000 objects (mice, traps and, once the hit points are gone, a game-over picture
# of 715 glyphs for every further escape, all piled at one place), and with it the glyphs drawn a frame: the software
# renderer holds their commands until the frame is shown, and the window keeps the glyphs of the last frames to draw
# again only what changed (up to 64 glyphs a cell, some 16 MB). Two-minute runs that sent waves fastest rose 23 and
# 29 MiB before the window kept frames, 49 and 51 MiB since (that seed's piles reach 72,000 glyphs a frame within
# two minutes), with LeakSanitizer silent; the same run in the normal build rose 26 MiB. A leak must outgrow 96 MiB in
# a two-minute run; leaks of unreachable blocks, however small, are LeakSanitizer's at the end, and the long-play
# test holds the game's own heap flat.
margin_kib=$((96 * 1024))
window=$((seconds / 2 < 60 ? seconds / 2 : 60))

qm_reference_pictures start hud=100,0,100 over sprite=Sprites/game-over-spr.txt

# Freed blocks wait in ASan's quarantine (256 MiB by default) before they are reused; the game would fill it for
# many minutes, which looks like growth. 4 MiB fills within the first minute and still catches a use soon after a free.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4 qm_start_play

died() {
    echo "--- the program's output:"
    tail -n 40 "$qm_game_dir/output"
    qm_fail "$@"
}

# C on the game-over screen would end the program: the memory check needs one process for the whole run, so C is
# pressed only at the end. The title's keys must do nothing here.
keys=(i b p q x space Return Escape Tab Left Up a z 1 F1)
# The columns of the buttons on row 20, the send-wave button twice: waves keep mice coming and escaping, so that
# the field fills and the hit points run out during the run.
buttons=(10 28 47 70 70)
actions=0

# The sanitizer run preloads Mesa's driver into every program, which then takes a second to start: the loop runs
# no program but xdotool, started without it, which also waits between actions.
send() { LD_PRELOAD='' xdotool "$@" sleep 0.05; }

random_key() { send key "${keys[RANDOM % ${#keys[@]}]}"; }

# Anywhere on the X screen, inside the window or not.
random_move() { send mousemove $((RANDOM % 1280)) $((RANDOM % 1024)); }

random_click() {
    local x y button=1
    case $((RANDOM % 4)) in
    0) x=$((buttons[RANDOM % ${#buttons[@]}] * 128 / 10)) y=$((20 * 32)) ;; # cells are 12.8 by 32 pixels
    1) x=$((RANDOM % 1024)) y=$((RANDOM % 600)) ;; # the field above the buttons
    2) x=$((1024 + RANDOM % 200)) y=$((RANDOM % 1000)) ;; # beyond the window's cells
    3) x=$((RANDOM % 1024)) y=$((768 + RANDOM % 200)) ;;
    esac
    if ((RANDOM % 8 == 0)); then
        button=$((2 + RANDOM % 2))
    fi
    send mousemove $((X + x)) $((Y + y)) click "$button"
}

rss_log=$qm_work/rss
last_sample=-1
started=$SECONDS

# Once a second: the run's age and the game's resident memory in kB.
sample_memory() {
    local age=$((SECONDS - started)) key value _
    [ "$age" -ne "$last_sample" ] || return 0
    last_sample=$age
    [ -r "/proc/$qm_game_pid/status" ] || return 0
    while read -r key value _; do
        [ "$key" = VmRSS: ] && echo "$age $value" >>"$rss_log"
    done <"/proc/$qm_game_pid/status"
}

while [ $((SECONDS - started)) -lt "$seconds" ]; do
    case $((RANDOM % 10)) in
    0 | 1 | 2) random_key ;;
    3 | 4 | 5) random_move ;;
    *) random_click ;;
    esac
    actions=$((actions + 1))
    sample_memory
    qm_still_running || died "the game ended or died after $actions actions"
done
qm_pass "$actions random actions in $seconds s, the game still running"

# Peaks in kB over the first and the last window of the run.
read -r first last <<<"$(awk -v window="$window" -v end="$seconds" '
    $1 < window && $2 > first { first = $2 }
    $1 >= end - window && $2 > last { last = $2 }
    END { print first + 0, last + 0 }' "$rss_log")"
echo "resident memory every 10 s, kB: $(awk '$1 % 10 == 0 { printf "%s ", $2 }' "$rss_log")"
if [ "$first" -eq 0 ] || [ "$last" -eq 0 ]; then
    qm_fail "no memory samples"
fi
[ "$last" -le $((first + margin_kib)) ] ||
    qm_fail "memory grew from $first kB (first $window s) to $last kB (last $window s), more than $margin_kib kB"
qm_pass "resident memory peaks at $first kB in the first $window s and $last kB in the last $window s"

# The play field must still ignore Q, and the game-over screen must end the game on C: waves are sent until the hit
# points run out, unless they already have. The game-over picture lights some 27,000 pixels of its area; mice that
# escape later walk over it and hide a few thousand. Traps the monkey placed well can hold ten waves for minutes
# (one run ended at wave 63 with every hit point left), so waves keep coming until the picture shows.
over_allowed=8000
qm_point_into_window
qm_point 8 8 # out of the game-over picture, where the pointer's reticle would be drawn
xdotool key q
sleep 0.5
qm_still_running || died "Q ended the game during play"
waves_then_look() {
    qm_point_cell 70 20
    xdotool click --repeat 3 --delay 100 1
    qm_point 8 8
    sleep 1
    qm_shows over "$QM_GAME_OVER_AREA" "$over_allowed"
}
if ! qm_shows over "$QM_GAME_OVER_AREA" "$over_allowed"; then
    qm_retry 240 waves_then_look ||
        qm_fail "the window does not show over in $QM_GAME_OVER_AREA after 240 s of waves:" \
            "$(qm_differing_pixels over over-seen "$QM_GAME_OVER_AREA") pixels differ"
fi
xdotool key c
qm_expect_exit 0 10
grep -q 'Sanitizer\|runtime error' "$qm_game_dir/output" && died "a sanitizer reported"
qm_pass "the game answered its screen's keys and ended with exit code 0, the sanitizers silent"
