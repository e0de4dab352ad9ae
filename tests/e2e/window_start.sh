#!/usr/bin/env bash
# The game started on a bare X server of its own: started without -noreset, with no window manager and no other
# client, so that the server resets whenever its last client leaves. Twenty starts with --window and twenty in
# automatic mode each reach the title screen in the window, and Q ends each with exit code 0: the engine's look at
# the display before SFML opens its own connection must not leave the server empty for a moment, or SFML lands in
# the reset and aborts.
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
runtime=${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding qm-font.ttf and Sprites}
starts=${QM_BARE_STARTS:-20}
work=$(mktemp -d)
fail() {
    echo "FAIL: $*"
    echo "--- standard error:"
    cat "$work/err" 2>/dev/null
    echo "--- last log lines other than frame times:"
    grep -v ': Run time: ' "$work/quillmote.log" 2>/dev/null | tail -n 10
    exit 1
}

display_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill "$game" "$server" 2>/dev/null; rm -rf "$work"' EXIT
game=""
for _ in $(seq 50); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || fail "no X server of its own"
DISPLAY=:$(cat "$display_file")
export DISPLAY
cd "$work" || exit 1
ln -s "$runtime/qm-font.ttf" qm-font.ttf
ln -s "$runtime/Sprites" Sprites

retry() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
window_shown() { window=$(xdotool search --onlyvisible --name '^Title - Quillmote$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
title_running() { grep -q ': Started running game manager$' quillmote.log 2>/dev/null; }
game_ended() { ! kill -0 "$game" 2>/dev/null; }
title_or_end() { title_running || game_ended; }

# Nothing but the game is connected when it starts: xdotool connects only once the game's window is there, and the
# server may still be resetting from the start before.
start_once() {
    local what=$1
    shift
    rm -f quillmote.log
    "$binary" "$@" </dev/null >"$work/out" 2>"$work/err" &
    game=$!
    retry 10 title_or_end
    title_running || { wait "$game"; fail "$what: the title was not reached (exit code $?)"; }
    retry 10 window_shown || fail "$what: no window"
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key q
    retry 10 game_ended || fail "$what: Q did not end the game"
    wait "$game"
    local status=$?
    [ "$status" -eq 0 ] || fail "$what: exit code $status, not 0"
}

started=$SECONDS
for mode in --window automatic; do
    for start in $(seq "$starts"); do
        if [ "$mode" = automatic ]; then
            start_once "automatic start $start"
        else
            start_once "$mode start $start" "$mode"
        fi
    done
    echo "ok: $starts starts ($mode) on a bare X server reached the title and Q ended each with 0"
done
echo "($((SECONDS - started)) s)"
