#!/usr/bin/env bash
# The real game in a terminal smaller than 80 x 24 shows a message with both sizes and waits; growing the terminal
# brings the whole picture back, at the title and again during play.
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
