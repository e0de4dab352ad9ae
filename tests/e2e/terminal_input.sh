#!/usr/bin/env bash
# What a program gets from the terminal, read off a probe's screen: every key sent is a press, however close the
# presses come; the pointer is in the cell clicked; Ctrl+S is a key like any other and freezes nothing.
set -u
source "$(dirname "$0")/terminal_lib.sh"
probe=${QM_PROBE:?QM_PROBE must name the TerminalProbe binary}

tm_start 80 24 "$probe"
tm_wait_text "presses 0"
tm_expect_terminal_taken

for _ in 1 2 3 4 5 6; do
    tm_keys -l .
    sleep 0.05
done
tm_wait_text "presses 6" 5
sleep 0.3
tm_shows "presses 6" || tm_fail "six presses of one key 50 ms apart are not six presses"
tm_pass "six presses of . 50 ms apart are six presses"

# Column c, row r from 1 is the cell (c - 1, r - 1): the probe's '+' must be drawn there, on line r at column c.
pointer_at() { [ "$(tm_screen | sed -n "$2p" | cut -c "$1")" = "+" ]; }
for cell in "20 7" "1 2" "80 24" "41 12"; do
    read -r column row <<<"$cell"
    tm_move "$column" "$row"
    tm_retry 5 pointer_at "$column" "$row" ||
        tm_fail "the pointer moved to column $column, row $row is not drawn there"
done
tm_click 33 9
tm_retry 5 pointer_at 33 9 || tm_fail "the pointer clicked at column 33, row 9 is not drawn there"
tm_pass "the pointer is drawn in the cell it was moved to or clicked in"

tm_keys C-s
tm_keys -l .
tm_wait_text "presses 8" 5
tm_pass "Ctrl+S is a key and stops no output"

tm_keys Escape
tm_wait_end
[ "$(tm_status)" = 0 ] || tm_fail "exit code $(tm_status) after Escape"
tm_expect_terminal_given_back
tm_pass "Escape ends the probe with 0 and the terminal given back"
