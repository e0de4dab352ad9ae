#!/usr/bin/env bash
# The game's window made another size by xdotool, on an X server with no window manager and then under openbox: shrunk
# to 800 x 600, grown to 1200 x 900 and made wider (1000 x 600), on the title screen and in play, the window shows
# the whole 1:1 picture scaled into it between black bars, as ImageMagick scales the 1:1 capture, with nothing
# stale or undefined; back at 1024 x 768 it shows the 1:1 picture exactly.
set -u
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
for tool in openbox wmctrl convert; do
    command -v "$tool" >/dev/null || qm_fail "$tool is not installed"
done

# The root mean square difference, as a fraction of full scale, between two pictures in the work folder. A scaled
# picture's glyph edges blend differently in OpenGL and in ImageMagick: measured 0.0005 to 0.012 between the two.
# The fault this looks for (drawn 1:1 and shifted over stale rows) measures 0.18.
QM_MOST_SCALING_DIFFERENCE=0.04
qm_difference() { compare -metric RMSE "$qm_work/$1.png" "$qm_work/$2.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }

qm_size_is() {
    eval "$(xdotool getwindowgeometry --shell "$qm_window" 2>/dev/null)" && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}

# The pointer on the picture's pixel (512, 384) wherever the picture is, so the reticle is drawn at the same cell.
qm_point_at_middle() {
    xdotool mousemove --window "$qm_window" "$(($1 / 2))" "$(($2 / 2))"
}

# The 1:1 capture NAME scaled as the window shows it at WIDTH x HEIGHT: as large as fits, centred, black around it.
qm_scale_reference() {
    local name=$1 width=$2 height=$3
    convert "$qm_work/$name.png" -filter Triangle -resize "${width}x$height" -background black -gravity center \
        -extent "${width}x$height" "$qm_work/$name-$width-$height-expected.png"
}

# Resizes the window, waits for it to show a scaled picture close to the 1:1 capture NAME scaled by ImageMagick.
qm_expect_scaled() {
    local name=$1 width=$2 height=$3 where=$4
    local seen="$name-$width-$height"
    xdotool windowsize "$qm_window" "$width" "$height"
    qm_retry 5 qm_size_is "$width" "$height" || qm_fail "$where: the window stayed at ${WIDTH}x$HEIGHT"
    qm_point_at_middle "$width" "$height"
    qm_scale_reference "$name" "$width" "$height"
    qm_retry 5 qm_shows_scaled "$seen" "$name-$width-$height-expected" ||
        qm_fail "$where: at ${width}x$height the window differs from the scaled $name by ${difference:-?} (see $seen.png)"
    qm_pass "$where: at ${width}x$height the window shows $name scaled (difference $difference)"
}
# A capture holds only what is on the screen: the window must be on it whole.
qm_shows_scaled() {
    qm_capture "$1" && [ "$(identify -format %wx%h "$qm_work/$1.png")" = "$(identify -format %wx%h "$qm_work/$2.png")" ] &&
        difference=$(qm_difference "$1" "$2") &&
        awk -v d="$difference" -v most="$QM_MOST_SCALING_DIFFERENCE" 'BEGIN { exit !(d <= most) }'
}

# Back at 1024 x 768 the window shows the 1:1 capture exactly.
qm_expect_whole() {
    local name=$1 where=$2
    xdotool windowsize "$qm_window" 1024 768
    qm_retry 5 qm_size_is 1024 768 || qm_fail "$where: the window stayed at ${WIDTH}x$HEIGHT"
    qm_point_at_middle 1024 768
    qm_wait_picture "$name"
    qm_pass "$where: back at 1024x768 the window shows $name exactly"
}

# The play field differs from the title, and shows still: nothing moves before a wave is sent.
qm_play_shown() {
    qm_capture "play-$1" && sleep 0.3 && qm_capture "play-$1-again" &&
        [ "$(qm_differing_pixels "play-$1" "play-$1-again")" -eq 0 ] &&
        [ "$(qm_differing_pixels "title-$1" "play-$1")" -gt 1000 ]
}

qm_sizes_on() {
    local name=$1 where=$2
    qm_expect_scaled "$name" 800 600 "$where"
    qm_expect_scaled "$name" 1200 900 "$where"
    qm_expect_scaled "$name" 1000 600 "$where"
    qm_expect_whole "$name" "$where"
}

qm_resizes_under() {
    local where=$1 # no spaces: it names the captures
    qm_start_game
    xdotool windowmove --sync "$qm_window" 0 0
    qm_point_at_middle 1024 768
    sleep 0.5 # the frame with the reticle
    qm_capture "title-$where"
    qm_sizes_on "title-$where" "$where, on the title"
    xdotool key p
    qm_retry 5 qm_play_shown "$where" || qm_fail "$where: P did not show a still play field"
    qm_sizes_on "play-$where" "$where, in play"
    kill "$qm_game_pid"
    wait "$qm_game_pid" 2>/dev/null
}

qm_resizes_under "no-wm"
openbox --sm-disable >"$qm_work/openbox.out" 2>&1 &
qm_pids+=($!)
qm_retry 10 wmctrl -m >/dev/null || qm_fail "the window manager did not start"
qm_resizes_under "openbox"
qm_keep_artifacts
