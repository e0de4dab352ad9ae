#!/usr/bin/env bash
# Letterfall in an 80 x 24 terminal with no X display: the round shows, the basket moves while the right arrow keeps
# repeating and stops once it does not, the round ends, and Q quits with exit code 0 and the terminal as it was. The
# round, recorded, replays headless with every frame as it was, its letters falling from the recorded seed.
# Usage: letterfall_terminal_e2e.sh <letterfall binary>; the sprites lie beside it.
set -u
binary=${1:?usage: letterfall_terminal_e2e.sh <letterfall binary>}
QM_RUNTIME_DIR=$(dirname "$binary")
source "$(dirname "$0")/../../../tests/e2e/terminal_lib.sh"
log=$tm_run_dir/letterfall.log
logged() { grep -q "]: $1\$" "$log" 2>/dev/null; }

tm_start 80 24 "$binary" --record "$tm_work/round.qmr"
tm_wait_text '\___/'
tm_expect_terminal_taken
tm_pass "the round shows in the terminal"

# A held key, as a terminal sends it: the same key again every 40 ms.
for _ in $(seq 15); do
    tm_keys Right
    sleep 0.04
done
tm_retry 5 logged "Basket moves right" || tm_fail "the right arrow did not move the basket"
tm_retry 5 logged "Basket stops at [0-9]*" || tm_fail "the basket did not stop once the key stopped coming"
tm_pass "$(grep -o 'Basket stops at [0-9]*' "$log" | head -n 1) after the right arrow"

tm_retry 60 logged "Game over, score [0-9]*" || tm_fail "the round did not end"
tm_keys q
tm_wait_end
[ "$(tm_status)" = 0 ] || tm_fail "Q ended the game with exit code $(tm_status)"
tm_expect_terminal_given_back
tm_pass "Q quits with exit code 0 and the terminal as it was"

replayed=$(cd "$tm_run_dir" && "$binary" --replay "$tm_work/round.qmr" --headless --check 2>&1) ||
    tm_fail "the recorded round did not replay as recorded: $replayed"
tm_pass "the recorded round replays headless with every canvas as recorded"
