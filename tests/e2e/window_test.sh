#!/usr/bin/env bash
# The game's window as a desktop treats it, under a window manager (openbox): moved, minimised and restored, covered and
# uncovered, it shows the frame exactly; resized by it, the picture is scaled with black bars and a click on SEND WAVE
# at its scaled place sends the wave; F11 takes it fullscreen, letterboxed, and back; closed through the window
# manager, the game ends from the play field with exit code 0.
set -u
# The window manager runs on an X server of its own: one that has run a window manager keeps its traces on the root
# window, which SFML reads whenever it opens a window, and the other tests share the server they were given.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
for _ in $(seq 50); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || { echo "FAIL: no X server of its own"; exit 1; }
DISPLAY=:$(cat "$display_file")
export DISPLAY
rm -f "$display_file"
source "$(dirname "$0")/lib.sh"
trap 'qm_cleanup; kill "$server" 2>/dev/null' EXIT
for tool in openbox wmctrl convert xmessage; do
    command -v "$tool" >/dev/null || qm_fail "$tool is not installed"
done

qm_reference_pictures start hud=100,0,100

openbox --sm-disable >"$qm_work/openbox.out" 2>&1 &
qm_pids+=($!)
qm_retry 10 wmctrl -m >/dev/null || qm_fail "the window manager did not start"

qm_start_play
qm_pass "P shows the play field under the window manager"

# Moved, minimised and restored, covered and uncovered: the picture is the frame each time. The heads-up line stays
# still until a wave is sent, so it is what is compared.
xdotool windowmove --sync "$qm_window" 60 40
qm_wait_picture start "$QM_HEADS_UP_AREA"
xdotool windowminimize --sync "$qm_window"
xdotool windowactivate --sync "$qm_window" 2>/dev/null
qm_wait_picture start "$QM_HEADS_UP_AREA"
qm_open_cover 900x300+100+600
kill "$qm_cover"
qm_retry 5 qm_find_window || qm_fail "the game's window went away"
xdotool windowactivate --sync "$qm_window" 2>/dev/null
qm_wait_picture start "$QM_HEADS_UP_AREA"
qm_pass "moved, minimised and restored, covered and uncovered, the heads-up line shows exactly"

# Switching fullscreen opens the window again, under another id: it is looked up by its title each time.
# Fullscreen opens the window again as a new X window, and for a moment the old one may still be there: the size
# counts only once the game shows exactly one window, which is then the one to send keys to.
qm_size_is() {
    local windows
    windows=$(xdotool search --onlyvisible --name "^$QM_WINDOW_TITLE\$" 2>/dev/null)
    [ -n "$windows" ] && [ "$(wc -l <<<"$windows")" -eq 1 ] || return 1
    qm_window=$windows
    eval "$(xdotool getwindowgeometry --shell "$qm_window" 2>/dev/null)" && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}

# Pressed as a player presses it, through the keyboard, once the window has the focus: a key event sent to the
# window of its own may reach a window just opened before it is ready for keys.
qm_press_in_window() {
    xdotool windowfocus --sync "$qm_window" 2>/dev/null
    xdotool key "$1"
}

# The brightest value of the area (WIDTHxHEIGHT+X+Y) of a capture, 0 when it is all black.
qm_brightest() { convert "$qm_work/$1.png" -crop "$2" +repage -colorspace Gray -format '%[max]' info:; }

# Where the game's pixel lies in a window of the given size: the 1024 x 768 picture as large as fits, centred.
qm_scaled_pixel() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" 'BEGIN {
        if (w * 768 <= h * 1024) { pw = w; ph = int((2 * w * 768 + 1024) / 2048) }
        else { ph = h; pw = int((2 * h * 1024 + 768) / 1536) }
        printf "%d %d", int((w - pw) / 2) + int(x * pw / 1024), int((h - ph) / 2) + int(y * ph / 768) }'
}

# Whether the bars around the picture in a capture of a window of the given size are black; a window of the
# picture's aspect has none.
qm_bars_black() {
    local capture=$1 width=$2 height=$3 left top
    read -r left top <<<"$(qm_scaled_pixel 0 0 "$width" "$height")"
    if [ "$left" -gt 0 ]; then
        [ "$(qm_brightest "$capture" "${left}x$height+0+0")" -eq 0 ] &&
            [ "$(qm_brightest "$capture" "${left}x$height+$((width - left))+0")" -eq 0 ]
    elif [ "$top" -gt 0 ]; then
        [ "$(qm_brightest "$capture" "${width}x$top+0+0")" -eq 0 ] &&
            [ "$(qm_brightest "$capture" "${width}x$top+0+$((height - top))")" -eq 0 ]
    fi
}

# 1200 x 600 holds the picture at 800 x 600, from x 200.
xdotool windowsize "$qm_window" 1200 600
qm_retry 5 qm_size_is 1200 600 || qm_fail "the window manager left the window at ${WIDTH}x$HEIGHT"
sleep 0.5 # a frame or two at the new size
qm_capture resized
qm_bars_black resized 1200 600 || qm_fail "the bars left and right of the picture are not black"
[ "$(qm_brightest resized 800x600+200+0)" -gt 0 ] || qm_fail "no picture between the bars"
qm_pass "resized to 1200x600, the picture is scaled between black bars"

from=$(qm_log_lines)
# shellcheck disable=SC2046
xdotool mousemove --window "$qm_window" --sync $(qm_scaled_pixel 896 624 1200 600) click 1 # SEND WAVE, cell (70, 19.5)
qm_wait_log "Generated wave"
qm_log_in_order_after "$from" "Generated wave" "Done sending wave"
qm_pass "a click on SEND WAVE at its scaled place sends the wave"

qm_press_in_window F11
screen=$(xdotool getdisplaygeometry)
# shellcheck disable=SC2086
qm_retry 5 qm_size_is $screen || qm_fail "F11 left the window at ${WIDTH}x$HEIGHT, not fullscreen ($screen)"
sleep 0.5
qm_capture fullscreen
# shellcheck disable=SC2086
qm_bars_black fullscreen $screen || qm_fail "the bars around the fullscreen picture are not black"
qm_press_in_window F11
qm_retry 5 qm_size_is 1024 768 || qm_fail "F11 again left the window at ${WIDTH}x$HEIGHT, not 1024x768"
qm_pass "F11 goes fullscreen ($screen), letterboxed, and back to 1024x768"

wmctrl -i -c "$qm_window"
qm_expect_exit 0
qm_pass "closing the window through the window manager ends the game with exit code 0"
