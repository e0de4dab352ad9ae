#!/usr/bin/env bash
# The real game with broken run-time files (sprites and font): in every case it must start, show its title screen,
# react to keys, end with exit code 0 on Q, and stay playable (a wave sent, a trap bought and dropped) without a crash.
# Needs an X display; keys go to the window under the pointer, so it runs alone.
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
runtime_dir=${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding qm-font.ttf and Sprites}
fixtures=${QM_SPRITE_FIXTURES:?QM_SPRITE_FIXTURES must name the folder of broken sprite files}
for tool in xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
fixtures_extra=$work/fixtures
mkdir "$fixtures_extra"
pid=""
# The X server resets itself whenever its last client leaves, and refuses connections meanwhile; a client held
# open for the whole run keeps a game started between two cases from meeting a server that is resetting.
xdotool sleep 86400 &
keeper=$!
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill "$keeper"; rm -rf "$work"' EXIT
failures=0
case_name=""
case_dir=""

fail() {
    echo "FAIL [$case_name]: $*"
    [ -f "$case_dir/output" ] && tail -n 20 "$case_dir/output"
    failures=$((failures + 1))
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    pid=""
    return 1
}

# Retries a command every 0.1 s until it succeeds or the given seconds are over.
retry() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# --- Broken run-time folders. Each case function fills the folder given and sets what the title screen shows:
# "lit" (glyphs), "black" (nothing drawn), "real" (exactly the picture of the intact files) or "any" (no promise);
# and whether text is drawn once play starts (glyphs "yes", "no" without a usable font, or "any").

font() { ln -s "$runtime_dir/qm-font.ttf" "$1/qm-font.ttf"; }

# Writes every one of the game's sprite files as what the command makes of the intact file on its standard input.
each_sprite() {
    local dir=$1 file
    shift
    mkdir -p "$dir/Sprites"
    for file in "$runtime_dir"/Sprites/*; do
        "$@" <"$file" >"$dir/Sprites/$(basename "$file")"
    done
}
fixture() { cat "$fixtures/$1"; }
intact() { cat; }
# Each sprite file in turn gets the next of the given fixtures.
cycle_fixtures() {
    local dir=$1 file index=0
    shift
    local names=("$@")
    mkdir -p "$dir/Sprites"
    for file in "$runtime_dir"/Sprites/*; do
        cp "$fixtures/${names[index % ${#names[@]}]}" "$dir/Sprites/$(basename "$file")"
        index=$((index + 1))
    done
}

case_intact() { font "$1"; each_sprite "$1" intact; title=lit; }
case_crlf_line_ends() { font "$1"; each_sprite "$1" sed 's/$/\r/'; title=real; }
case_short_and_long_lines() {
    font "$1"
    each_sprite "$1" awk 'NR <= 5 { print; next } NR % 2 { print substr($0, 1, length($0) / 2); next } { print $0 $0 }'
    title=lit
}
case_cut_mid_frame() { font "$1"; each_sprite "$1" head -n 12; title=lit; }
case_empty_files() { font "$1"; each_sprite "$1" true; title=black; }
case_binary_junk() {
    font "$1"
    printf '%s\n' -2147483648 1024 1024 -1 >"$fixtures_extra/junk-header.bin"
    head -c 3000 "$runtime_dir/qm-font.ttf" >>"$fixtures_extra/junk-header.bin"
    cycle_fixtures "$1" binary-junk.bin
    cp "$fixtures_extra/junk-header.bin" "$1/Sprites/game-over-spr.txt"
    cp "$runtime_dir/qm-font.ttf" "$1/Sprites/path-spr.txt"
    title=any
}
# Negative and oversized frame counts, widths and heights, and numbers past the int range.
case_refused_headers() {
    font "$1"
    cycle_fixtures "$1" negative-frames.txt negative-height.txt huge-width.txt too-many-frames.txt
    printf '2147483647\n99999999999999\n2147483647\n1\nred\nx\n' >"$1/Sprites/path-spr.txt"
    title=black
}
case_folders_for_files() {
    font "$1"
    local file
    for file in "$runtime_dir"/Sprites/*; do mkdir -p "$1/Sprites/$(basename "$file")"; done
    title=black
}
# A pipe would hold up a loader that opens it; a dangling link is a file that is not there.
case_pipes_and_dangling_links() {
    font "$1"
    local file index=0
    mkdir "$1/Sprites"
    for file in "$runtime_dir"/Sprites/*; do
        if [ $((index++ % 2)) -eq 0 ]; then
            mkfifo "$1/Sprites/$(basename "$file")"
        else
            ln -s "$1/nowhere" "$1/Sprites/$(basename "$file")"
        fi
    done
    title=black
}
case_no_sprites_folder() { font "$1"; title=black; }
case_sprites_is_a_file() { font "$1"; echo "not a folder" >"$1/Sprites"; title=black; }
case_no_font() { each_sprite "$1" intact; title=black glyphs=no; }
case_font_is_a_folder() { each_sprite "$1" intact; mkdir "$1/qm-font.ttf"; title=black glyphs=no; }
case_font_is_a_sprite_file() {
    each_sprite "$1" intact
    cp "$runtime_dir/Sprites/path-spr.txt" "$1/qm-font.ttf"
    title=black glyphs=no
}
case_font_cut_short() {
    each_sprite "$1" intact
    head -c 4096 "$runtime_dir/qm-font.ttf" >"$1/qm-font.ttf"
    title=black glyphs=no
}
case_font_unreadable() {
    each_sprite "$1" intact
    cp "$runtime_dir/qm-font.ttf" "$1/qm-font.ttf"
    chmod 000 "$1/qm-font.ttf"
    title=black glyphs=no
}

cases=(intact crlf_line_ends short_and_long_lines cut_mid_frame empty_files binary_junk refused_headers
    folders_for_files pipes_and_dangling_links no_sprites_folder sprites_is_a_file no_font font_is_a_folder
    font_is_a_sprite_file font_cut_short font_unreadable)

# --- Driving the game.

start_game() {
    (cd "$case_dir" && exec "$binary" >"$case_dir/output" 2>&1) &
    pid=$!
    find_window() { window=$(xdotool search --name '^Title - Quillmote$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
    retry 15 find_window || { fail "no window titled 'Title - Quillmote'"; return 1; }
    xdotool windowraise "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")" # sets X, Y, WIDTH, HEIGHT
    [ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || { fail "window is ${WIDTH}x$HEIGHT"; return 1; }
    xdotool mousemove 0 0 # a synced move waits for motion, so it must not start where it ends
    point 512 384
    retry 10 grep -q ': Run time: ' "$case_dir/quillmote.log" || { fail "no frame ran"; return 1; }
}

point() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
click() { point "$1" "$2" && xdotool click 1; }
capture() { import -window "$window" "$case_dir/$1.png"; }
# Pixels that are not black, in the whole window or in an area WxH+X+Y.
lit_pixels() {
    convert "$case_dir/$1.png${2:+[$2]}" -fill white +opaque black -fill black -opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | awk '{ printf "%d", $1 }'; }
log_count() { grep -c ": $1\$" "$case_dir/quillmote.log"; }
alive() { kill -0 "$pid" 2>/dev/null; }

# Captures until the picture meets the case's promise for the title screen, and is whole: the same twice in a row.
title_as_promised() {
    capture "$1-before" && capture "$1" || return 1
    [ "$(differing_pixels "$case_dir/$1-before.png" "$case_dir/$1.png")" -eq 0 ] || return 1
    case $title in
    lit) [ "$(lit_pixels "$1")" -gt 0 ] ;;
    black) [ "$(lit_pixels "$1")" -eq 0 ] ;;
    real) [ "$(differing_pixels "$work/intact-title.png" "$case_dir/$1.png")" -eq 0 ] ;;
    any) true ;;
    esac
}

# Title, instructions and back, then Q: exit code 0 and the window gone.
check_screens() {
    start_game || return 1
    retry 5 title_as_promised title || { fail "the title screen is not $title"; return 1; }
    [ "$case_name" = intact ] && cp "$case_dir/title.png" "$work/intact-title.png"
    xdotool key i
    if [ "$title" = lit ] || [ "$title" = real ]; then
        retry 5 eval 'capture instructions && [ "$(differing_pixels "$case_dir/title.png" "$case_dir/instructions.png")" -gt 0 ]' ||
            { fail "I did not change the screen"; return 1; }
    else
        sleep 0.3
    fi
    xdotool key b
    retry 5 eval 'capture title-again && [ "$(differing_pixels "$case_dir/title.png" "$case_dir/title-again.png")" -eq 0 ]' ||
        { fail "B did not bring the same title back"; return 1; }
    xdotool key q
    retry 5 eval '! alive' || { fail "Q did not end the game"; return 1; }
    wait "$pid"
    local status=$?
    pid=""
    [ "$status" -eq 0 ] || { fail "the game ended with exit code $status"; return 1; }
}

# P, a wave, a mouse trap bought (the starting 100 points) and dropped, then a few seconds of play. The buttons
# clicked have whole-pixel centres, which a click hits even when a broken sprite leaves the button no size.
check_play() {
    start_game || return 1
    xdotool key p
    case $glyphs in
    yes) retry 5 eval 'capture field && [ "$(lit_pixels field 1024x88+0+680)" -gt 0 ]' ||
        { fail "no heads-up line after P"; return 1; } ;;
    no) sleep 0.5 && capture field && [ "$(lit_pixels field)" -eq 0 ] || { fail "glyphs drawn without a font"; return 1; } ;;
    esac
    click 896 640 # send wave, cell (70, 20)
    retry 5 eval '[ "$(log_count "Generated wave")" -ge 1 ]' || { fail "the send-wave click sent no wave"; return 1; }
    click 128 640 # mouse trap, cell (10, 20)
    retry 5 eval '[ "$(log_count "Created mouse trap.")" -ge 1 ]' || { fail "no trap was bought"; return 1; }
    point 512 320 # cell (40, 10)
    retry 5 grep -q ': Grabbed, moving to: (40.000000, 10.000000)$' "$case_dir/quillmote.log" ||
        { fail "the trap does not follow the pointer"; return 1; }
    xdotool click 1
    sleep 0.3
    local held
    held=$(grep -c ': Grabbed, moving to: ' "$case_dir/quillmote.log")
    sleep 1
    [ "$(grep -c ': Grabbed, moving to: ' "$case_dir/quillmote.log")" -eq "$held" ] ||
        { fail "the trap was not dropped"; return 1; }
    [ "$(log_count "Spawned new mouse")" -ge 1 ] || { fail "no mouse came"; return 1; }
    alive || { fail "the game died while playing"; return 1; }
    kill "$pid" && wait "$pid" 2>/dev/null
    pid=""
}

for case_name in "${cases[@]}"; do
    if [ "$case_name" = font_unreadable ] && [ "$(id -u)" -eq 0 ]; then
        echo "skip [$case_name]: root reads a file whatever its mode"
        continue
    fi
    case_dir=$work/$case_name
    mkdir -p "$case_dir"
    glyphs=yes
    started=$SECONDS
    "case_$case_name" "$case_dir"
    check_screens && check_play &&
        echo "ok [$case_name]: title $title, keys, Q with exit code 0, playable ($((SECONDS - started)) s)"
done

[ "$failures" -eq 0 ] || { echo "$failures of ${#cases[@]} cases failed"; exit 1; }
echo "ok: ${#cases[@]} cases"
