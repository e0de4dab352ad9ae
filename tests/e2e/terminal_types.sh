#!/usr/bin/env bash
# The real game in terminals of other types, with no X display: one that cannot move its cursor (TERM=dumb) or that
# the terminal database does not know is refused with one line saying why, the terminal untouched; one without a
# mouse (TERM=vt100) is played without mouse reports asked for.
set -u
source "$(dirname "$0")/terminal_lib.sh"
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}

# TERM ("" for none), the one line expected on the pane (standard error) and in the log, and the arguments.
expect_refused() {
    local term=$1 line=$2
    shift 2
    if [ -n "$term" ]; then
        tm_start 80 24 env TERM="$term" "$binary" "$@"
    else
        tm_start 80 24 env -u TERM "$binary" "$@"
    fi
    tm_wait_end
    [ "$(tm_status)" = 1 ] || tm_fail "TERM=$term $*: exit code $(tm_status), expected 1"
    [ "$(tm capture-pane -p -J -t qm | grep -v "^$")" = "$line" ] || tm_fail "TERM=$term $*: the pane does not show just \"$line\""
    grep -qF "]: $line" "$tm_run_dir/quillmote.log" || tm_fail "TERM=$term $*: the log does not say \"$line\""
    cmp -s "$tm_work/stty-before" "$tm_work/stty-after" || tm_fail "TERM=$term $*: stty settings changed"
    tm_expect_flag alternate_on 0 "TERM=$term $*: the alternate screen is on"
    tm_expect_flag mouse_any_flag 0 "TERM=$term $*: mouse reports were asked for"
    tm_pass "TERM=$term $*: \"$line\", exit code 1"
    tm kill-session -t qm
}

expect_refused dumb "This terminal (TERM=dumb) cannot move its cursor: the terminal asked for cannot be used" \
    --terminal
expect_refused dumb \
    "Needs an X display or a terminal: no X display answers and this terminal (TERM=dumb) cannot move its cursor"
expect_refused no-such-terminal \
    "The terminal database does not know TERM=no-such-terminal: the terminal asked for cannot be used" --terminal
expect_refused "" "TERM is not set: the terminal asked for cannot be used" --terminal

tm_start 80 24 env TERM=vt100 "$binary"
tm_wait_text "[I]   Instructions"
tm_expect_flag mouse_any_flag 0 "TERM=vt100 has no mouse, yet pointer moves were asked for"
tm_expect_flag mouse_standard_flag 0 "TERM=vt100 has no mouse, yet mouse reports were asked for"
tm_keys q
tm_wait_end
tm_expect_terminal_given_back
tm_pass "TERM=vt100: played without mouse reports, and the terminal given back"
