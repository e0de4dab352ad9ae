#!/usr/bin/env bash
# The real game's screens through real keys: the title picture, the instructions and back, keys that must do nothing
# there, and Q ending the program with exit code 0; the log's start-up lines and its frame rate.
set -u
source "$(dirname "$0")/lib.sh"

qm_reference_pictures title sprite=Sprites/game-name-spr.txt instructions sprite=Sprites/instructions-spr.txt

qm_start_game
qm_wait_picture title
qm_pass "the title picture fills the window"

xdotool key i
qm_wait_picture instructions
xdotool key p q
sleep 0.5
qm_still_running || qm_fail "Q on the instructions screen ended the game"
qm_shows instructions || qm_fail "P or Q on the instructions screen left it"
qm_pass "I shows the instructions, where P and Q do nothing"

xdotool key b
qm_wait_picture title
xdotool key b
sleep 0.3
qm_shows title || qm_fail "B on the title screen changed it"
qm_pass "B returns to the title, where B does nothing"

# The frame-rate check below needs whole seconds of frames; on a quick machine the steps above take only three.
sleep 3

xdotool key q
qm_expect_exit 0
qm_retry 5 qm_window_gone || qm_fail "the window stayed open after the game ended"
qm_pass "Q ends the game with exit code 0"

log=$(qm_game_log)
grep -qv '^\[[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\]: ' "$log" && qm_fail "a log line lacks the [hh:mm:ss] prefix"
expected_start="Started WM
Started DM
DM Started for IM
Window gotten
Window set key repeat enabled false
Should have finished starting IM
Started IM
Started running game manager"
start=$(head -n 8 "$log" | cut -c 13-)
[ "$start" = "$expected_start" ] || qm_fail "the log starts with
$start"
grep -v ': Run time: [0-9]*$' "$log" | tail -n +9 | grep -q . && qm_fail "lines other than frame times after start-up"

# The loop paces frames to 33 ms and never idles beyond that: over the whole seconds of the run (the first and last
# are only partly run) no second has more than about 30 frames, and the frames' paced times, 33 ms or the frame's
# work when that took longer (a busy machine), fill the seconds. When the work fits, that is 30 frames a second.
frames=$(grep ': Run time: [0-9]*$' "$log" | awk '{ print substr($1, 2, 8), $4 }')
first=$(echo "$frames" | head -n 1 | cut -d ' ' -f 1)
last=$(echo "$frames" | tail -n 1 | cut -d ' ' -f 1)
read -r seconds most average fill work <<<"$(echo "$frames" | awk -v first="$first" -v last="$last" '
    $1 != first && $1 != last {
        count[$1]++; paced += $2 > 33000 ? $2 : 33000; work += $2; n++
    }
    END {
        for (s in count) { seconds++; if (count[s] > most) most = count[s] }
        printf "%d %d %d %d %d", seconds, most, n / seconds, 100 * paced / (seconds * 1000000), work / n / 1000
    }')"
[ "$seconds" -ge 2 ] || qm_fail "the run had only $seconds whole seconds of frames"
[ "$most" -le 31 ] || qm_fail "a second had $most frames: the loop does not hold frames to 33 ms"
[ "$fill" -ge 80 ] && [ "$fill" -le 120 ] ||
    qm_fail "the frames' paced times fill $fill % of the $seconds whole seconds, not about 100 %"
qm_pass "the log starts in order; $average frame lines a second over $seconds seconds (work $work ms a frame)"
