#!/usr/bin/env bash
# Every way out of the real game gives the terminal back as it was: Q on the title, and the signals SIGINT (Ctrl+C),
# SIGTERM, SIGHUP and a crash signal (SIGSEGV), each in a fresh terminal. A hang-up, or the terminal closing under a
# game that ignores SIGHUP (nohup), ends the game as a close request does, with 0.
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
tm_expect_ended_with 0 "Q on the title"

started
tm_keys C-c
ended_by "Ctrl+C"

tm_expect_ended_with() {
    [ "$(tm_status)" = "$1" ] || tm_fail "$2 ended with $(tm_status), expected $1"
}

started
kill -s HUP "$(tm_program_pid "$binary")" || tm_fail "no program to send SIGHUP to"
ended_by "SIGHUP"
tm_expect_ended_with 0 "SIGHUP"

for signal in TERM SEGV; do
    started
    kill -s "$signal" "$(tm_program_pid "$binary")" || tm_fail "no program to send SIG$signal to"
    ended_by "SIG$signal"
done

# A terminal that takes no more output (stopped, or a stalled connection) while the game draws: SIGTERM still ends
# it at once, with the terminal's modes restored; the screen sequences cannot go out then.
flow=${QM_FLOW:?QM_FLOW must name the TerminalFlow binary}
started
terminal=$(tm_flag pane_tty)
"$flow" "$terminal" stop || tm_fail "could not stop $terminal's output"
tm_keys i # the instructions to draw, into the stopped output
sleep 0.5
pid=$(tm_program_pid "$binary")
kill -s TERM "$pid" || tm_fail "no program to send SIGTERM to"
# The shell around it says "Terminated" into the stopped output too, so the program itself is watched.
tm_retry 5 bash -c "! kill -0 $pid 2>/dev/null"
ended_in_time=$?
"$flow" "$terminal" start
[ "$ended_in_time" = 0 ] || tm_fail "SIGTERM did not end the game while its output was stopped"
tm_wait_end
cmp -s "$tm_work/stty-before" "$tm_work/stty-after" || tm_fail "stty settings changed after SIGTERM with output stopped"
tm_pass "SIGTERM with the output stopped: exit code $(tm_status), terminal modes given back"
tm kill-session -t qm

# The terminal closes under a game started with SIGHUP ignored, as under nohup: its input ends, and so does the game.
tm_shell_first="trap '' HUP;"
started
pid=$(tm_program_pid "$binary")
tm kill-session -t qm
if ! tm_retry 5 bash -c "! kill -0 $pid 2>/dev/null"; then
    kill -s KILL "$pid"
    tm_fail "the game ran on after its terminal closed"
fi
tm_wait_end
tm_expect_ended_with 0 "the terminal closing"
tm_pass "the terminal closing under a game that ignores SIGHUP ends it with 0"
