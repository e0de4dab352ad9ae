#!/usr/bin/env bash
# Real keyboard and pointer input, made with xdotool on the X display, reaches an object in the world as events
# with window-relative pixel positions; a held key gives one event and releases give none.
set -u
echo_binary=${QM_INPUT_ECHO:?QM_INPUT_ECHO must name the InputEcho binary}
runtime_dir=${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding qm-font.ttf}
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    echo "--- received:"
    cat "$work/received"
    exit 1
}

# Retries a command every 0.1 s for up to 10 s.
retry() {
    local attempt
    for attempt in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

cd "$work"
ln -s "$runtime_dir/qm-font.ttf" qm-font.ttf
"$echo_binary" >received & pid=$!

retry grep -qx ready received || fail "the frame loop never ran"
find_window() { window=$(xdotool search --name '^Title - Quillmote$' | head -n 1) && [ -n "$window" ]; }
retry find_window || fail "no window titled 'Title - Quillmote'"
# Other windows on the display must not take the pointer's events.
xdotool windowraise "$window"
eval "$(xdotool getwindowgeometry --shell "$window")" # sets X, Y, WIDTH, HEIGHT
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "window is ${WIDTH}x$HEIGHT, not 1024x768"
echo "window at $X,$Y"

# Moves the pointer to a pixel of the window's drawing area.
point() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }

point 1 1
retry grep -q 'pointer 1,1$' received || fail "the first pointer move never arrived"
cp received received.start # everything up to here is set-up

point 640 96
xdotool click 3                # right
point 100 50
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

for attempt in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "InputEcho ended with $status instead of on Escape"

grep -qx 'input started yes' received || fail "the input manager did not start"
tail -n +"$(($(wc -l <received.start) + 1))" received >actions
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
