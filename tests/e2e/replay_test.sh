#!/usr/bin/env bash
# Recording and replaying the real game. A session played in the window with real keys, pointer moves and clicks
# replays headless and in the window with every frame's canvas as recorded; the same recording edited so that one key
# differs fails the check with exit code 1 and both frames as text; a cut-off recording is refused with exit code 2
# and the line at fault. Then a long game driven by a recording written here (ten waves sent, every mouse escapes,
# game over, C) runs headless in moments, is recorded on the way and replays checked.
set -u
source "$(dirname "$0")/lib.sh"

# Runs the game in the window from its own scratch folder with the given arguments, its output kept in the folder's
# "output".
launch() {
    local name=$1
    shift
    {
        printf '#!/bin/sh\nexec'
        printf ' %q' "${QM_BINARY:?QM_BINARY must name the quillmote binary}" "$@"
        printf '\n'
    } >"$qm_work/$name.sh"
    chmod +x "$qm_work/$name.sh"
    qm_launch "$(qm_scratch "$name")" "$qm_work/$name.sh"
}

# Replays headless in a scratch folder and sets status and output (standard error and output).
replay_headless() {
    local folder
    folder=$(qm_scratch "$1")
    shift
    output=$(cd "$folder" && "$QM_BINARY" "$@" 2>&1)
    status=$?
}

session=$qm_work/session.qmr
launch recorded --window --record "$session"
qm_take_window
qm_point_into_window
xdotool key i
sleep 0.5
qm_point 100 100
xdotool click 1
xdotool key b
sleep 0.5
qm_point 700 500
xdotool click 3 key q
qm_expect_exit 0
grep -q '^key-pressed 39$' "$session" ||
    qm_fail "the recording lacks the I key: $(head -c 300 "$session")"
frames=$(tail -n 1 "$session" | cut -d ' ' -f 2)
qm_pass "a session in the window recorded: $frames frames"

replay_headless headless --replay "$session" --headless --check
[ "$status" -eq 0 ] || qm_fail "the headless replay ended with $status: $output"
qm_pass "replayed headless with every canvas as recorded"

launch in-window --window --replay "$session" --check
qm_take_window
qm_expect_exit 0 $((frames / 20 + 10))
qm_pass "replayed in the window with every canvas as recorded"

# B instead of I on the title screen: the instructions never show.
sed '0,/^key-pressed 39$/s//key-pressed 32/' "$session" >"$qm_work/edited.qmr"
replay_headless edited --replay "$qm_work/edited.qmr" --headless --check
[ "$status" -eq 1 ] || qm_fail "the edited replay ended with $status, not 1: $output"
first_line=$(head -n 1 <<<"$output")
[[ "$first_line" =~ ^.*edited.qmr:\ frame\ [0-9]+\ differs\ from\ the\ recording$ ]] ||
    qm_fail "the difference is reported as '$first_line'"
grep -q '^|.*HOW TO PLAY.*|$' <<<"$output" || qm_fail "the recorded frame with the instructions is not shown: $output"
[ "$(grep -c '^|' <<<"$output")" -eq 48 ] || qm_fail "the two frames are not shown whole: $output"
qm_pass "an edited recording fails the check with 1: '$first_line'"

head -n 12 "$session" >"$qm_work/cut.qmr"
replay_headless cut --replay "$qm_work/cut.qmr" --headless
[ "$status" -eq 2 ] || qm_fail "a cut-off recording ended with $status, not 2: $output"
[[ "$output" =~ ^.*cut.qmr:\ line\ 13:\ .*cut\ off$ ]] || qm_fail "a cut-off recording is reported as '$output'"
qm_pass "a cut-off recording is refused with 2: '$output'"

# Ten waves sent at once from the field's send-wave button (cell 70, 19.5), then C every 100 frames once the mice
# could have reached the end: only the game-over screen takes it, and ends the game.
awk 'BEGIN {
    print "quillmote-recording 1"; print "engine any"; print "grid 80 24"; print "frame-time 33"
    print "key-releases off"; print "seed 0"
    for (f = 1; f <= 4000; f++) {
        print "frame " f
        if (f == 2) print "key-pressed 46"
        if (f == 10) print "pointer-moved 896 624"
        if (f > 10 && f <= 20) print "button-pressed 0 896 624"
        if (f >= 1500 && f % 100 == 0) print "key-pressed 33"
        print "canvas 0000000000000000"
    }
    print "end 4000"
}' >"$qm_work/drive.qmr"
started=$SECONDS
replay_headless driven --replay "$qm_work/drive.qmr" --headless --record "$qm_work/game-over.qmr"
[ "$status" -eq 0 ] || qm_fail "the driven game ended with $status: $output"
ended=$(tail -n 1 "$qm_work/game-over.qmr" | cut -d ' ' -f 2)
[ "$ended" -lt 4000 ] || qm_fail "the driven game did not end by itself"
escapes=$(grep -c ': Mouse killed$' "$qm_work/driven/quillmote.log")
[ "$escapes" -ge 10 ] || qm_fail "the driven game ended after $escapes escapes, not 10"
replay_headless checked --replay "$qm_work/game-over.qmr" --headless --check
[ "$status" -eq 0 ] || qm_fail "the game-over recording replayed with $status: $output"
qm_pass "ten waves to game over in $ended frames, driven, recorded and replayed checked in $((SECONDS - started)) s"
