#!/usr/bin/env bash
# A first round of the real game with real pointer input: the heads-up line at the start, buying a mouse trap,
# carrying it with the pointer and dropping it beside the path, sending a wave, and the trap killing the first mouse.
set -u
source "$(dirname "$0")/lib.sh"

qm_reference_pictures \
    start hud=100,0,100 \
    bought hud=0,0,100 \
    sent hud=0,1,100 \
    killed hud=10,1,100

qm_start_play
qm_pass "P shows the play field with Points 100, Wave 0, HP 100 in yellow"

from=$(qm_log_lines)
qm_click_cell 10 19.5 # the mouse-trap button
qm_wait_log "Created mouse trap."
qm_log_in_order_after "$from" "Mouse Trap Button was clicked" "Subtracted points" "Created mouse trap."

# The held trap follows the pointer, cell by cell, until a click drops it on a free spot: two rows below the path's
# first leg, within the trap's reach of it. Over the buttons its range cross reaches into the heads-up line.
qm_move_trap_to 20 10
qm_wait_picture bought "$QM_HEADS_UP_AREA"
qm_pass "the mouse-trap button buys a trap for all 100 points"
qm_drop_trap_at 40 4
qm_pass "the trap follows the pointer and stays where it was clicked down"

from=$(qm_log_lines)
qm_click_cell 70 19.5 # the send-wave button
qm_wait_log "Updated wave count"
qm_log_in_order_after "$from" "Generated wave" "Spawnining initial attack" "Spawned new mouse" "Done sending wave" \
    "Updated wave count"
qm_wait_picture sent "$QM_HEADS_UP_AREA"
qm_pass "the send-wave button sends wave 1"

# The first mouse walks 0.25 columns a step and reaches the trap's reach after about 150 steps; escaping would take
# some 1500 steps and cost hit points.
qm_wait_log "Mouse killed" 1 15
qm_wait_picture killed "$QM_HEADS_UP_AREA"
[ "$(qm_log_count "Mouse killed")" -eq 1 ] || qm_fail "more than one mouse died"
qm_pass "the trap kills the first mouse, for 10 points"
