#!/usr/bin/env bash
# The real game in a terminal smaller than 80 x 24 shows a message with both sizes and waits; growing the terminal
# brings the whole picture back, at the title and again during play. A huge terminal costs no more than 80 x 24.
set -u
source "$(dirname "$0")/terminal_lib.sh"
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}

tm_start 60 20 "$binary"
tm_wait_text "This game needs a terminal of 80 x 24."
tm_shows "This one is 60 x 20: please make it larger." || tm_fail "the message does not give the terminal's size"
# Centred: the two lines sit in the middle rows, the first starting (60 - 38) / 2 = 11 cells in.
[ "$(tm_screen | sed -n 10p)" = "           This game needs a terminal of 80 x 24." ] || tm_fail "the message is not centred"
tm_keys p # typed while the game waits: dropped
tm_pass "60 x 20 shows the sizes, centred"

tm resize-window -t qm -x 70 -y 24
tm_wait_text "This one is 70 x 24: please make it larger."
tm resize-window -t qm -x 80 -y 24
tm_wait_text "[I]   Instructions"
[ "$(tm_screen | head -n 1)" = "+==============================================================================+" ] ||
    tm_fail "the title is not whole after the resize"
tm_pass "growing to 80 x 24 brings the title back, and the key typed meanwhile did nothing"

tm_keys p
tm_wait_text "|Points 100|"
tm resize-window -t qm -x 79 -y 24
tm_wait_text "This one is 79 x 24: please make it larger."
tm resize-window -t qm -x 100 -y 30
tm_wait_text "|Points 100|"
tm_shows "[ ~@> SEND WAVE ]" || tm_fail "the buttons are missing after the resize"
tm_shows "This one is" && tm_fail "the message stays after the resize"
tm_pass "during play too, and a larger terminal shows the field in its top left corner"

tm_keys Escape
tm_click 65 20
tm_wait_text "|Wave 1|"
tm_pass "clicks still land on the buttons after the resizes"

# A terminal of 10000 x 10000: the work follows the picture, not the terminal. The title comes as soon as in 80 x 24
# give or take seconds, and the program's peak memory stays near what it is there.
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
tm kill-session -t qm
tm_start 80 24 "$binary"
tm_wait_text "[I]   Instructions"
bound=$(($(peak_kb "$(tm_program_pid "$binary")") * 2 + 16384))
tm kill-session -t qm

tm_start 10000 10000 "$binary"
title_shown() { tm capture-pane -p -t qm -S 0 -E 23 | grep -qF "[I]   Instructions"; }
pid=
deadline=$((SECONDS + 10))
until [ -n "$pid" ] && title_shown; do
    pid=${pid:-$(tm_program_pid "$binary")}
    # Stopped at once: it could take gigabytes.
    if [ "$SECONDS" -ge "$deadline" ]; then
        [ -n "$pid" ] && kill -s KILL "$pid"
        tm_fail "no title within 10 s in a 10000 x 10000 terminal"
    fi
    if [ -n "$pid" ] && [ "$(peak_kb "$pid")" -gt "$bound" ]; then
        peak=$(peak_kb "$pid")
        kill -s KILL "$pid"
        tm_fail "$peak kB in a 10000 x 10000 terminal, more than $bound kB"
    fi
    sleep 0.1
done
tm_pass "10000 x 10000: the title in $((SECONDS - deadline + 10)) s or less, peak $(peak_kb "$pid") kB (bound $bound kB)"
