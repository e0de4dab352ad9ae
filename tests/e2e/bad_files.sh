#!/usr/bin/env bash
# The real game with broken run-time files (sprites and font): in every case it must start, show its title screen,
# react to keys, end with exit code 0 on Q, and stay playable (a wave sent, a trap bought and dropped) without a crash.
# Then a log it cannot write, which must end it at once with exit code 1 and the reason on standard error, and two
# copies started in one folder, which must each keep a log of their own.
# Needs an X display; keys go to the window under the pointer, so it runs alone.
set -u
source "$(dirname "$0")/lib.sh"
fixtures=${QM_SPRITE_FIXTURES:?QM_SPRITE_FIXTURES must name the folder of broken sprite files}
command -v convert >/dev/null || { echo "FAIL: convert is not installed"; exit 1; }

fixtures_extra=$qm_work/fixtures
mkdir "$fixtures_extra"
failures=0
case_name=""

# Unlike qm_fail, this ends the case, not the run, so that every case is tried.
fail() {
    echo "FAIL [$case_name]: $*"
    [ -f "$qm_game_dir/output" ] && tail -n 20 "$qm_game_dir/output"
    failures=$((failures + 1))
    stop_game
    return 1
}

stop_game() {
    [ -n "$qm_game_pid" ] && kill "$qm_game_pid" 2>/dev/null && wait "$qm_game_pid" 2>/dev/null
    qm_game_pid=""
}

# --- Broken run-time folders. Each case function fills the folder given and sets what the title screen shows:
# "lit" (glyphs), "black" (nothing drawn), "real" (exactly the picture of the intact files) or "any" (no promise);
# and whether text is drawn once play starts (glyphs "yes", "no" without a usable font, or "any").

font() { ln -s "$qm_runtime_dir/qm-font.ttf" "$1/qm-font.ttf"; }

# Writes every one of the game's sprite files as what the command makes of the intact file on its standard input.
each_sprite() {
    local dir=$1 file
    shift
    mkdir -p "$dir/Sprites"
    for file in "$qm_runtime_dir"/Sprites/*; do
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
    for file in "$qm_runtime_dir"/Sprites/*; do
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
    head -c 3000 "$qm_runtime_dir/qm-font.ttf" >>"$fixtures_extra/junk-header.bin"
    cycle_fixtures "$1" binary-junk.bin
    cp "$fixtures_extra/junk-header.bin" "$1/Sprites/game-over-spr.txt"
    cp "$qm_runtime_dir/qm-font.ttf" "$1/Sprites/path-spr.txt"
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
    for file in "$qm_runtime_dir"/Sprites/*; do mkdir -p "$1/Sprites/$(basename "$file")"; done
    title=black
}
# A pipe would hold up a loader that opens it; a dangling link is a file that is not there.
case_pipes_and_dangling_links() {
    font "$1"
    local file index=0
    mkdir "$1/Sprites"
    for file in "$qm_runtime_dir"/Sprites/*; do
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
    cp "$qm_runtime_dir/Sprites/path-spr.txt" "$1/qm-font.ttf"
    title=black glyphs=no
}
case_font_cut_short() {
    each_sprite "$1" intact
    head -c 4096 "$qm_runtime_dir/qm-font.ttf" >"$1/qm-font.ttf"
    title=black glyphs=no
}
case_font_cut_in_half() {
    each_sprite "$1" intact
    head -c $(($(stat -L -c %s "$qm_runtime_dir/qm-font.ttf") / 2)) "$qm_runtime_dir/qm-font.ttf" >"$1/qm-font.ttf"
    title=black glyphs=no
}
case_font_is_a_pipe() { each_sprite "$1" intact; mkfifo "$1/qm-font.ttf"; title=black glyphs=no; }
case_font_unreadable() {
    each_sprite "$1" intact
    cp "$qm_runtime_dir/qm-font.ttf" "$1/qm-font.ttf"
    chmod 000 "$1/qm-font.ttf"
    title=black glyphs=no
}

cases=(intact crlf_line_ends short_and_long_lines cut_mid_frame empty_files binary_junk refused_headers
    folders_for_files pipes_and_dangling_links no_sprites_folder sprites_is_a_file no_font font_is_a_folder
    font_is_a_sprite_file font_cut_short font_cut_in_half font_is_a_pipe font_unreadable)

# --- Driving the game.

start_game() {
    qm_launch "$1"
    qm_raise_window 15 || { fail "$qm_problem"; return 1; }
    qm_point_into_window
    qm_retry 10 grep -q ': Run time: ' "$(qm_game_log)" || { fail "no frame ran"; return 1; }
}

# Pixels that are not black in a capture, in the whole window or in an area WxH+X+Y.
lit_pixels() {
    convert "$qm_work/$1.png${2:+[$2]}" -fill white +opaque black -fill black -opaque black \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
held_lines() { qm_log_count_prefix "Grabbed, moving to: "; }

# Captures until the picture meets the case's promise for the title screen, and is whole: the same twice in a row.
title_as_promised() {
    qm_capture "$1-before" && qm_capture "$1" || return 1
    [ "$(qm_differing_pixels "$1-before" "$1")" -eq 0 ] || return 1
    case $title in
    lit) [ "$(lit_pixels "$1")" -gt 0 ] ;;
    black) [ "$(lit_pixels "$1")" -eq 0 ] ;;
    real) [ "$(qm_differing_pixels intact-title "$1")" -eq 0 ] ;;
    any) true ;;
    esac
}

# Title, instructions and back, then Q: exit code 0 and the window gone.
check_screens() {
    local title_shot=$case_name-title
    start_game "$1" || return 1
    qm_retry 5 title_as_promised "$title_shot" || { fail "the title screen is not $title"; return 1; }
    if [ "$glyphs" = no ]; then
        [ "$(qm_log_count "Failed to open font file")" -eq 1 ] || { fail "no 'Failed to open font file' in the log"; return 1; }
    fi
    xdotool key i
    if [ "$title" = lit ] || [ "$title" = real ]; then
        qm_retry 5 eval 'qm_capture "$case_name-instructions" &&
            [ "$(qm_differing_pixels "$title_shot" "$case_name-instructions")" -gt 0 ]' ||
            { fail "I did not change the screen"; return 1; }
    else
        sleep 0.3
    fi
    xdotool key b
    qm_retry 5 eval 'qm_capture "$case_name-title-again" &&
        [ "$(qm_differing_pixels "$title_shot" "$case_name-title-again")" -eq 0 ]' ||
        { fail "B did not bring the same title back"; return 1; }
    xdotool key q
    qm_retry 5 qm_game_ended || { fail "Q did not end the game"; return 1; }
    wait "$qm_game_pid"
    local status=$?
    qm_game_pid=""
    [ "$status" -eq 0 ] || { fail "the game ended with exit code $status"; return 1; }
}

# P, a wave, a mouse trap bought (the starting 100 points) and dropped, then a few seconds of play. The buttons
# clicked have whole-pixel centres, which a click hits even when a broken sprite leaves the button no size.
check_play() {
    start_game "$1" || return 1
    xdotool key p
    case $glyphs in
    yes) qm_retry 5 eval 'qm_capture "$case_name-field" && [ "$(lit_pixels "$case_name-field" "$QM_HEADS_UP_AREA")" -gt 0 ]' ||
        { fail "no heads-up line after P"; return 1; } ;;
    no) sleep 0.5 && qm_capture "$case_name-field" && [ "$(lit_pixels "$case_name-field")" -eq 0 ] ||
        { fail "glyphs drawn without a font"; return 1; } ;;
    esac
    qm_click_cell 70 20 # send wave
    qm_retry 5 qm_log_reaches "Generated wave" 1 || { fail "the send-wave click sent no wave"; return 1; }
    qm_click_cell 10 20 # mouse trap
    qm_retry 5 qm_log_reaches "Created mouse trap." 1 || { fail "no trap was bought"; return 1; }
    qm_point_cell 40 10
    qm_retry 5 qm_log_reaches "$(qm_held_line 40 10)" 1 || { fail "the trap does not follow the pointer"; return 1; }
    xdotool click 1
    sleep 0.3
    local held
    held=$(held_lines)
    sleep 1
    [ "$(held_lines)" -eq "$held" ] || { fail "the trap was not dropped"; return 1; }
    qm_log_reaches "Spawned new mouse" 1 || { fail "no mouse came"; return 1; }
    qm_still_running || { fail "the game died while playing"; return 1; }
    stop_game
}

for case_name in "${cases[@]}"; do
    if [ "$case_name" = font_unreadable ] && [ "$(id -u)" -eq 0 ]; then
        echo "skip [$case_name]: root reads a file whatever its mode"
        continue
    fi
    case_dir=$qm_work/$case_name
    mkdir -p "$case_dir"
    glyphs=yes
    started=$SECONDS
    "case_$case_name" "$case_dir"
    check_screens "$case_dir" && check_play "$case_dir" &&
        echo "ok [$case_name]: title $title, keys, Q with exit code 0, playable ($((SECONDS - started)) s)"
done

# --- The log. A folder with intact run-time files, and the log file the case makes of it.

game_folder() {
    mkdir -p "$1"
    font "$1"
    each_sprite "$1" intact
}

# The program must end by itself, soon, with exit code 1 and the one line on standard error that says why.
check_log_refused() {
    local dir=$1 reason=$2
    qm_launch "$dir"
    qm_retry 10 qm_game_ended || { fail "the game did not end"; return 1; }
    wait "$qm_game_pid"
    local status=$?
    qm_game_pid=""
    [ "$status" -eq 1 ] || { fail "the game ended with exit code $status, not 1"; return 1; }
    grep -qxF "Cannot write the log file quillmote.log: $reason" "$dir/output" ||
        { fail "standard error does not say 'Cannot write the log file quillmote.log: $reason'"; return 1; }
}

log_case_is_a_folder() { mkdir "$1/quillmote.log"; check_log_refused "$1" "Is a directory"; }
# Opening a pipe to write waits for a reader.
log_case_is_a_pipe() { mkfifo "$1/quillmote.log"; check_log_refused "$1" "not a regular file"; }
log_case_read_only_folder() {
    chmod a-w "$1"
    check_log_refused "$1" "Permission denied"
    chmod u+w "$1"
}

running_frames() { cat "$1" 2>/dev/null | grep -c ': Run time: '; }

# The second copy logs to quillmote.2.log and says so; the first one's log goes on whole, the run before it kept.
log_case_two_copies() {
    local dir=$1 first second
    printf '[09:05:03]: An earlier run\n' >"$dir/quillmote.log"
    qm_launch "$dir"
    first=$qm_game_pid
    qm_retry 15 eval '[ "$(running_frames "$dir/quillmote.log")" -gt 0 ]' || { fail "the first copy ran no frame"; return 1; }
    (cd "$dir" && exec "$QM_BINARY" >"$dir/output-2" 2>&1) &
    second=$!
    qm_pids+=("$second")
    local second_ran=yes frames
    qm_retry 15 eval '[ "$(running_frames "$dir/quillmote.2.log")" -gt 0 ]' || second_ran=no
    frames=$(running_frames "$dir/quillmote.log")
    sleep 1
    kill "$second" "$first" 2>/dev/null
    wait "$second" "$first" 2>/dev/null
    qm_game_pid=""
    [ "$second_ran" = yes ] || { fail "the second copy wrote no quillmote.2.log"; return 1; }
    grep -qxF "The log quillmote.log is in use by another program; this one logs to quillmote.2.log" "$dir/output-2" ||
        { fail "the second copy did not say where its log went"; return 1; }
    [ "$(running_frames "$dir/quillmote.log")" -gt "$frames" ] || { fail "the first copy's log stopped"; return 1; }
    [ "$(head -n 1 "$dir/quillmote.log" | cut -d ' ' -f 2-)" = "Started WM" ] ||
        { fail "the first copy's log does not begin with its first line"; return 1; }
    [ "$(tr -d '\000' <"$dir/quillmote.log" | wc -c)" -eq "$(wc -c <"$dir/quillmote.log")" ] ||
        { fail "the first copy's log holds NUL bytes"; return 1; }
    [ "$(cat "$dir/quillmote.log.1")" = "[09:05:03]: An earlier run" ] ||
        { fail "the earlier run's log was not kept as quillmote.log.1"; return 1; }
}

log_cases=(is_a_folder is_a_pipe read_only_folder two_copies)
for case_name in "${log_cases[@]}"; do
    if [ "$case_name" = read_only_folder ] && [ "$(id -u)" -eq 0 ]; then
        echo "skip [log $case_name]: root writes in a folder whatever its mode"
        continue
    fi
    case_dir=$qm_work/log_$case_name
    game_folder "$case_dir"
    "log_case_$case_name" "$case_dir" && echo "ok [log $case_name]"
done

total=$((${#cases[@]} + ${#log_cases[@]}))
[ "$failures" -eq 0 ] || { echo "$failures of $total cases failed"; exit 1; }
echo "ok: $total cases"
