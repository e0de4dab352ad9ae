#!/usr/bin/env bash
# Every way out of the real game gives the terminal back as it was: Q on the title, and the signals SIGINT (Ctrl+C),
# SIGTERM, SIGHUP and a crash signal (SIGSEGV), each in a fresh terminal.
set -u
source "$(dirname "$0")/terminal_lib.sh"
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}

started() {
    tm_start 80 24 "$binary"
    tm_wait_text "[Q]   Quit"
    tm_expect_terminal_taken
}
ended_by() {
    tm_wait_end
    tm_expect_terminal_given_back
    tm_pass "$1: exit code $(tm_status), terminal given back"
    tm kill-session -t qm
}

started
tm_keys q
ended_by "Q on the title"
[ "$(tm_status)" = 0 ] || tm_fail "Q on the title ended with $(tm_status)"

started
tm_keys C-c
ended_by "Ctrl+C"

for signal in TERM HUP SEGV; do
    started
    kill -s "$signal" "$(tm_program_pid "$binary")" || tm_fail "no program to send SIG$signal to"
    ended_by "SIG$signal"
done
