#!/usr/bin/env bash
# Losing the real game: ten quick waves with no trap let mice escape until the hit points reach 0, the game-over
# picture appears in the middle over the field, keys other than C leave it, and C ends the program with exit code 0.
set -u
source "$(dirname "$0")/lib.sh"

qm_reference_pictures \
    start hud=100,0,100 \
    sent hud=100,10,100 \
    over sprite=Sprites/game-over-spr.txt

qm_start_play

qm_point_cell 70 19.5 # the send-wave button
xdotool click --repeat 10 --delay 100 1
qm_wait_log "Generated wave" 10
qm_wait_picture sent "$QM_HEADS_UP_AREA"
! qm_shows over "$QM_GAME_OVER_AREA" || qm_fail "the game-over picture shows before any mouse escaped"
qm_pass "ten clicks send ten waves"

# The first mice need about 1500 steps to walk the path; each escape costs 10 of the 100 hit points.
qm_wait_log "Mouse killed" 10 150
qm_wait_picture over "$QM_GAME_OVER_AREA"
qm_pass "the game-over picture shows after $(qm_log_count "Mouse killed") escapes"

# The heads-up line must show what the escapes so far did: take a picture between two escapes.
seen_escapes() {
    escapes=$(qm_log_count "Mouse killed")
    qm_capture final-seen
    [ "$(qm_log_count "Mouse killed")" -eq "$escapes" ]
}
qm_retry 5 seen_escapes || qm_fail "mice escape too fast to take a picture between two escapes"

xdotool key x space q Return
sleep 0.5
qm_still_running || qm_fail "a key other than C ended the game"
qm_shows over "$QM_GAME_OVER_AREA" || qm_fail "a key other than C removed the game-over picture"
qm_pass "keys other than C do nothing"

xdotool key c
qm_expect_exit 0
qm_pass "C ends the game with exit code 0"

qm_reference_pictures final "hud=$((100 + 10 * escapes)),10,$((100 - 10 * escapes))"
differing=$(qm_differing_pixels final final-seen "$QM_HEADS_UP_AREA")
[ "$differing" -eq 0 ] || qm_fail "after $escapes escapes the heads-up line differs from the expected in $differing pixels"
qm_pass "after $escapes escapes the heads-up line reads Points $((100 + 10 * escapes)), Wave 10, HP $((100 - 10 * escapes))"
