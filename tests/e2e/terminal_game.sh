#!/usr/bin/env bash
# The real game in an 80 x 24 terminal with no X display, played as a player would: the title, the instructions and
# back, the play field; a glue trap bought and placed by clicks; waves sent by clicks, mice walking and the heads-up
# line changing; the game-over picture, and C, which ends the program with exit code 0 and leaves the terminal as
# it was found.
set -u
source "$(dirname "$0")/terminal_lib.sh"
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}

tm_start 80 24 "$binary"
tm_wait_text "[I]   Instructions"
tm_expect_terminal_taken
# The title is one colour: bold yellow on black.
tm_colour_screen | head -n 1 | grep -qF $'\e[1m\e[33m\e[40m+====' || tm_fail "the title is not bold yellow on black"
tm_pass "the title screen, bold yellow on black, on the alternate screen with mouse reports on"

tm_keys i
tm_wait_text "HOW TO PLAY"
tm_keys b
tm_wait_text "[P]   Play"
tm_keys p
tm_wait_text "|Points 100|"
tm_shows "|HP 100|" && tm_shows "|Wave 0|" || tm_fail "the heads-up line is not whole"
colours=$(tm_colour_screen | grep -o $'\e\\[3[0-7]m' | sort -u | wc -l)
[ "$colours" -ge 3 ] || tm_fail "the play field shows $colours colours"
tm_pass "I, B and P lead through the instructions to the play field"

# The glue-trap button is at columns 21 to 37 of rows 19 and 20; the trap follows the pointer to a free spot. Glue
# only slows the mice, so that enough of them escape to end the game.
tm_move 28 20
tm_click 28 20
tm_wait_text "|Points 80|"
# The reticle's middle and the dropped trap's middle are drawn in the pointer's cell (19, 6): line 7, column 20.
tm_move 20 7
tm_retry 5 bash -c "tmux -L $tm_socket capture-pane -p -t qm | sed -n 7p | grep -q '^.\{12\}-------+-------'" ||
    tm_fail "the held trap's reticle is not centred on the pointer's cell"
tm_click 20 7
tm_move 40 2 # the pointer's own cross away from the trap
tm_retry 5 bash -c "tmux -L $tm_socket capture-pane -p -t qm | sed -n 7p | grep -q '^.\{18\}(~)'" ||
    tm_fail "the trap was not dropped in the cell clicked"
tm_shows "-------+-------" && tm_fail "the reticle stays after the drop"
tm_pass "a glue trap bought and placed with clicks"

# The send-wave button, columns 61 to 78.
for _ in $(seq 12); do
    tm_click 65 20
    sleep 0.1
done
tm_wait_text "|Wave 12|" 10
tm_wait_text "~@>" 30
first=$(tm_screen | head -n 17)
sleep 1
[ "$(tm_screen | head -n 17)" != "$first" ] || tm_fail "the mice do not walk"
tm_pass "twelve clicks send twelve waves, and the mice walk"

heads_up=$(tm_screen | tail -n 2)
tm_retry 90 bash -c "[ \"\$(tmux -L $tm_socket capture-pane -p -t qm | tail -n 2)\" != '$heads_up' ]" ||
    tm_fail "the heads-up line never changed"
tm_pass "the heads-up line changes: $(tm_screen | tail -n 2 | head -n 1 | tr -s ' ')"

tm_wait_text "Press C to close" 150
tm_screen # for whoever reads the test's output
tm_keys x
sleep 0.5
tm_ended && tm_fail "a key other than C ended the game"
tm_keys c
tm_wait_end
[ "$(tm_status)" = 0 ] || tm_fail "exit code $(tm_status) after C"
tm_expect_terminal_given_back
tm_pass "the game-over picture, and C ends the program with 0 and the terminal as it was"
