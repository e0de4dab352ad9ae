#!/usr/bin/env bash
# Letterfall as a player meets it, on an X display: the window opens with glyphs on it, the basket moves while the
# right arrow is held and stops when it is let go or when the focus leaves the window, missed letters end the round
# on the game-over picture, and Q quits with exit code 0. Usage: letterfall_e2e.sh <letterfall binary>; the font
# and Sprites/ lie beside it. LETTERFALL_E2E_ARTIFACTS names a folder to keep the screenshots and the log in.
set -u
binary=${1:?usage: letterfall_e2e.sh <letterfall binary>}
title='Letterfall - Quillmote'
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    if [ -n "${LETTERFALL_E2E_ARTIFACTS:-}" ]; then
        mkdir -p "$LETTERFALL_E2E_ARTIFACTS" && cp "$work"/*.png "$work"/letterfall.log "$LETTERFALL_E2E_ARTIFACTS"/
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/letterfall.log" ] && grep -v ': Run time: ' "$work/letterfall.log" | tail -n 10
    exit 1
}

# Retries a command every 0.1 s until it succeeds or the given seconds are over.
retry() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

find_window() { window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
logged() { grep -q "]: $1\$" "$work/letterfall.log" 2>/dev/null; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Pixels of the screenshot (or of an area of it, WIDTHxHEIGHT+X+Y) with a colour channel above a quarter.
lit_pixels() {
    convert "$work/$1.png" ${2:+-crop "$2"} -colorspace HSB -channel B -separate -threshold 25% \
        -format '%[fx:round(mean*w*h)]' info:
}
screenshot() { import -window root "$work/$1.png"; }

ln -s "$(dirname "$binary")/qm-font.ttf" "$work/qm-font.ttf"
ln -s "$(dirname "$binary")/Sprites" "$work/Sprites"
(cd "$work" && exec "$binary" >"$work/output" 2>&1) &
pid=$!

retry 10 find_window || fail "no window titled '$title'"
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" -ne 1024 ] || [ "$HEIGHT" -ne 768 ]; then
    fail "the window is ${WIDTH}x$HEIGHT, not 1024x768"
fi
# Keys go to the window under the pointer.
xdotool mousemove 0 0 mousemove --sync $((X + 512)) $((Y + 384))
sleep 0.5
screenshot opened
# Some 1,500 pixels: the basket and the two views, 23 glyphs and 18 dashes.
[ "$(lit_pixels opened)" -gt 1000 ] || fail "hardly a glyph on the screen: $(lit_pixels opened) lit pixels"
echo "ok: the window shows the round"

basket_row="1024x32+$X+$((Y + 22 * 32))"
xdotool keydown Right
retry 5 logged "Basket moves right" || fail "holding the right arrow did not move the basket"
sleep 0.5
xdotool keyup Right
retry 5 logged "Basket stops at [0-9]*" || fail "letting go of the right arrow did not stop the basket"
column=$(grep -o 'Basket stops at [0-9]*' "$work/letterfall.log" | head -n 1 | grep -o '[0-9]*$')
[ "$column" -gt 45 ] || fail "the basket stopped at column $column after half a second to the right"
screenshot moved
[ "$(lit_pixels moved "$basket_row")" -gt 0 ] || fail "no basket on its row"
echo "ok: the basket moved right to column $column and stopped"

# Held while the focus moves to another window and let go there: the window never hears of the release, so losing
# the focus lets go of every key. The focus is given to the window and then to the screen's root, as a window
# manager gives it; the pointer stays outside the window meanwhile, or the root would pass the keys on to it.
stops=$(grep -c 'Basket stops at' "$work/letterfall.log")
root=$(xdotool search --maxdepth 0 --name '')
xdotool windowfocus --sync "$window"
xdotool keydown Left
retry 5 logged "Basket moves left" || fail "holding the left arrow did not move the basket"
xdotool mousemove --sync 1279 1023 windowfocus --sync "$root"
stopped_again() { [ "$(grep -c 'Basket stops at' "$work/letterfall.log")" -gt "$stops" ]; }
retry 5 stopped_again || fail "the basket kept moving left after the focus left the window"
xdotool keyup Left
xdotool mousemove --sync $((X + 512)) $((Y + 384)) windowfocus --sync "$window"
# A basket still moving runs to the edge, at column 2, in some two seconds.
column=$(grep -o 'Basket stops at [0-9]*' "$work/letterfall.log" | tail -n 1 | grep -o '[0-9]*$')
[ "$column" -gt 10 ] || fail "the basket ran on to column $column after the focus left the window"
echo "ok: the basket stopped at column $column when the focus left with the left arrow held"

retry 40 logged "Game over, score [0-9]*" || fail "the round did not end"
sleep 0.3
screenshot over
# The picture's middle row, where "|  GAME OVER  |" stands.
[ "$(lit_pixels over "192x32+$((X + 422))+$((Y + 10 * 32))")" -gt 300 ] || fail "no game-over picture"
echo "ok: $(grep -o 'Game over, score [0-9]*' "$work/letterfall.log")"

xdotool key q
retry 5 ended || fail "Q did not end the game"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game ended with exit code $status"
echo "ok: Q quit with exit code 0"
