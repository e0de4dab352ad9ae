#!/usr/bin/env bash
# Recording and replaying in an 80 x 24 terminal with no X display: a session played with keys and mouse reports is
# recorded, then replays headless and in the terminal with every frame's canvas as recorded, the terminal's replay
# showing the game as it goes.
set -u
source "$(dirname "$0")/terminal_lib.sh"
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
session=$tm_work/session.qmr

tm_start 80 24 "$binary" --terminal --record "$session"
tm_wait_text "[I]   Instructions"
tm_keys i
tm_wait_text "HOW TO PLAY"
sleep 1 # long enough for the replay to be seen showing it
tm_move 20 5
tm_click 30 6
tm_keys b
tm_wait_text "[P]   Play"
sleep 0.3
tm_keys q
tm_wait_end
[ "$(tm_status)" -eq 0 ] || tm_fail "the recorded session ended with $(tm_status)"
grep -q '^key-pressed 39$' "$session" && grep -q '^button-pressed 0 ' "$session" ||
    tm_fail "the recording lacks the keys or the click: $(head -c 400 "$session")"
tm_pass "a session in the terminal recorded: $(tail -n 1 "$session")"

output=$(cd "$tm_run_dir" && "$binary" --replay "$session" --headless --check 2>&1)
status=$?
[ "$status" -eq 0 ] || tm_fail "the headless replay ended with $status: $output"
tm_pass "replayed headless with every canvas as recorded"

tm kill-session -t qm
tm_start 80 24 "$binary" --terminal --replay "$session" --check
tm_wait_text "HOW TO PLAY"
tm_wait_end
[ "$(tm_status)" -eq 0 ] || tm_fail "the replay in the terminal ended with $(tm_status)"
tm_pass "replayed in the terminal, showing the instructions on the way, with every canvas as recorded"
