#!/usr/bin/env bash
# Real keyboard and pointer input, made with xdotool on the X display, reaches an object in the world as events
# with window-relative pixel positions; a held key gives one event and releases give none.
set -u
source "$(dirname "$0")/lib.sh"
echo_binary=${QM_INPUT_ECHO:?QM_INPUT_ECHO must name the InputEcho binary}

folder=$qm_work/echo
mkdir "$folder"
ln -s "$qm_runtime_dir/qm-font.ttf" "$folder/qm-font.ttf"
cd "$folder" || exit 1
fail() { qm_fail "$*"$'\n'"--- received:"$'\n'"$(cat output)"; }

qm_launch "$folder" "$echo_binary"
qm_retry 10 grep -qx ready output || fail "the frame loop never ran"
qm_raise_window || fail "$qm_problem"
echo "window at $X,$Y"

xdotool mousemove 0 0
qm_point 1 1
qm_retry 10 grep -q 'pointer 1,1$' output || fail "the first pointer move never arrived"
cp output received.start # everything up to here is set-up

qm_point 640 96
xdotool click 3                # right
qm_point 100 50
xdotool click 1                # left
xdotool click 2                # middle
xdotool click 8                # first extra button
xdotool click 4                # wheel: dropped
xdotool key c
xdotool keydown q
sleep 1                        # long enough for the X server's own key repeat
xdotool keyup q
xdotool key KP_End              # the keypad's 1 with Num Lock off
xdotool key --delay 0 i p b grave minus Return 1 0 Tab
xdotool key Escape

qm_expect_exit 0 # on Escape

grep -qx 'input started yes' output || fail "the input manager did not start"
tail -n +"$(($(wc -l <received.start) + 1))" output >actions
expected="mouse action 1 button -1 at 640,96 pointer 640,96
mouse action 0 button 1 at 640,96 pointer 640,96
mouse action 1 button -1 at 100,50 pointer 100,50
mouse action 0 button 0 at 100,50 pointer 100,50
mouse action 0 button 2 at 100,50 pointer 100,50
mouse action 0 button -1 at 100,50 pointer 100,50
key 33 action 0
key 47 action 0
key -1 action 0
key 39 action 0
key 46 action 0
key 32 action 0
key 11 action 0
key 9 action 0
key 1 action 0
key 57 action 0
key 66 action 0
key 3 action 0
key 2 action 0"
if [ "$(cat actions)" != "$expected" ]; then
    diff <(echo "$expected") actions
    fail "the events differ from the input made"
fi
echo "ok: $(wc -l <actions) events, in order, with window-relative positions"
