#!/usr/bin/env bash
# Spending the real game's points on every kind of trap: glue traps and a repellent are bought and dropped beside the
# path, one cannot be dropped on another, the mouse trap is refused for want of points, and the repellent turns the
# first mouse back and lets it go again. The picture of that field, three waves on their way, is kept as play-field.png.
set -u
source "$(dirname "$0")/lib.sh"

qm_reference_pictures \
    start hud=100,0,100 \
    glued hud=60,0,100 \
    sent hud=10,3,100

qm_start_play

# Buys a trap with the button at the given column and checks the log tells of it.
buy() {
    local column=$1 clicked=$2
    local from bought
    from=$(qm_log_lines)
    bought=$(qm_log_count "Created mouse trap.")
    qm_click_cell "$column" 19.5
    qm_wait_log "Created mouse trap." $((bought + 1))
    qm_log_in_order_after "$from" "$clicked" "Subtracted points" "Created mouse trap."
}

# Glue traps beside the path's second leg (column 74.5, going down) and its third (row 12, going left).
buy 28 "Glue Trap Button was clicked"
qm_drop_trap_at 70 7
buy 28 "Glue Trap Button was clicked"
qm_move_trap_to 70 7
xdotool click 1
sleep 0.3
qm_trap_moves || qm_fail "a glue trap was dropped on the other"
qm_drop_trap_at 60 10.5
qm_pass "two glue traps bought for 20 points each; the second could not be dropped on the first"

from=$(qm_log_lines)
qm_click_cell 10 19.5 # the mouse-trap button, 100 points
qm_wait_log "not enough points"
qm_log_in_order_after "$from" "Mouse Trap Button was clicked" "not enough points"
sleep 0.3
[ "$(qm_log_count "Created mouse trap.")" -eq 2 ] || qm_fail "a trap was made without enough points"
qm_wait_picture glued "$QM_HEADS_UP_AREA"
qm_pass "the mouse trap is refused with 60 points"

# The repellent acts on its 201st step after being dropped; the first mouse, sent right after the drop, is then near
# column 45 on the first leg, within its reach of about 7 columns.
buy 47 "Mouse Repellent Button was clicked"
qm_drop_trap_at 45 3.5
qm_point_cell 70 19.5 # the send-wave button: three waves, their first mice 15 columns apart
xdotool click --repeat 3 --delay 2000 1
qm_wait_log "Generated wave" 3
qm_wait_log "Mouse direction reversed" 1 20
qm_pass "the repellent turns mice back"
sleep 0.3 # past the one frame of the range cross, which hides the repellent's own picture
qm_capture play-field
qm_wait_log "mouse repellent has worn off" 1 10
[ "$(qm_differing_pixels sent play-field "$QM_HEADS_UP_AREA")" -eq 0 ] ||
    qm_fail "the heads-up line did not read Points 10, Wave 3, HP 100 with the turned mice"
if [ -n "$qm_artifacts" ]; then
    mkdir -p "$qm_artifacts"
    cp "$qm_work/play-field.png" "$qm_artifacts/"
fi
qm_pass "the repellent wears off after a while; the field with three traps and walking mice was captured"
