#!/usr/bin/env bash
# Key repeat as the game sets it, with the X server's own key repeat: a held key is one press with the setting off
# (the default) and a press per repeat with it on; separate taps are separate presses either way.
set -u
source "$(dirname "$0")/lib.sh"
echo_binary=${QM_INPUT_ECHO:?QM_INPUT_ECHO must name the InputEcho binary}

hold_q() { xdotool keydown q; sleep 1; xdotool keyup q; } # past the X server's repeat delay
tap_q_twice() { xdotool key q; sleep 0.2; xdotool key q; }

# sequence, setting (QM_KEY_REPEAT), least and most presses of Q
cases="hold_q 0 1 1
hold_q 1 3 1000
tap_q_twice 0 2 2
tap_q_twice 1 2 2"

run=0
while read -r sequence repeat least most; do
    run=$((run + 1))
    folder=$qm_work/echo$run
    mkdir "$folder"
    ln -s "$qm_runtime_dir/qm-font.ttf" "$folder/qm-font.ttf"
    QM_KEY_REPEAT=$repeat qm_launch "$folder" "$echo_binary"
    qm_retry 10 grep -qx ready "$folder/output" || qm_fail "$sequence: the frame loop never ran"
    qm_raise_window || qm_fail "$qm_problem"
    qm_point_into_window
    "$sequence"
    xdotool key Escape
    qm_expect_exit 0
    presses=$(grep -cx 'key 47 action 0' "$folder/output")
    if [ "$presses" -lt "$least" ] || [ "$presses" -gt "$most" ]; then
        qm_fail "$sequence with key repeat $repeat: $presses presses of Q, not $least to $most"
    fi
    echo "ok: $sequence with key repeat $repeat: $presses presses of Q"
done <<<"$cases"
