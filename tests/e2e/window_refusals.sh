#!/usr/bin/env bash
# X displays that cannot hold the game's window: a silent server (a socket where an X server would listen, which
# takes the connection and never answers; local, and over TCP for --window) and an X server without GLX. On each, --window exits 1 within a few
# seconds with one line on standard error saying why, and automatic mode plays in the terminal it runs in (a tmux
# pane), where Q ends it with exit code 0. Nothing waits for ever, aborts or crashes.
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
runtime=${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding qm-font.ttf and Sprites}
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
work=$(mktemp -d)
socket=qm-refusals-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
pids=()
silent_socket=""
cleanup() {
    tm kill-server 2>/dev/null
    kill "${pids[@]}" 2>/dev/null
    [ -n "$silent_socket" ] && rm -f "$silent_socket"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- standard error:"
    cat "$work/err" 2>/dev/null
    echo "--- last log lines other than frame times:"
    grep -v ': Run time: ' "$work/quillmote.log" 2>/dev/null | tail -n 10
    exit 1
}
retry() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
cd "$work" || exit 1
ln -s "$runtime/qm-font.ttf" qm-font.ttf
ln -s "$runtime/Sprites" Sprites

# --window: exit code 1 and the one line, within the seconds given.
expect_refusal() {
    local what=$1 line=$2 seconds=$3
    local started=$SECONDS
    timeout 20 "$binary" --window </dev/null >"$work/out" 2>"$work/err"
    local status=$? took=$((SECONDS - started))
    [ "$status" -eq 1 ] || fail "$what: --window ended with exit code $status, not 1"
    [ "$(cat "$work/err")" = "$line: the window asked for cannot be opened" ] ||
        fail "$what: standard error is not the one line \"$line: ...\""
    [ "$took" -le "$seconds" ] || fail "$what: --window took $took s"
    echo "ok: $what: --window says \"$line\" and exits 1 in $took s"
}

# Automatic mode in a tmux pane: the game starts there, and Q ends it with exit code 0.
expect_terminal() {
    local what=$1
    rm -f quillmote.log "$work/status"
    tm new-session -d -s qm -x 100 -y 30 \
        "cd $(printf %q "$work") && DISPLAY=$DISPLAY $(printf %q "$binary"); echo \$? >status; sleep 60"
    retry 15 game_running || fail "$what: the game never started in the terminal"
    tm send-keys -t qm q
    retry 10 test -s "$work/status" || fail "$what: Q did not end the game in the terminal"
    [ "$(cat "$work/status")" -eq 0 ] || fail "$what: the game in the terminal ended with $(cat "$work/status")"
    tm kill-session -t qm
    echo "ok: $what: automatic mode plays in the terminal, Q ends it with 0"
}
game_running() { grep -q ': Started running game manager$' quillmote.log 2>/dev/null; }

# A display number nothing listens at, for the silent server. Python starts without the sanitizer run's preloaded
# GL driver, which takes it seconds to load.
number=$((200 + $$ % 500))
while [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
done
silent_socket=/tmp/.X11-unix/X$number
mkdir -p /tmp/.X11-unix
env -u LD_PRELOAD python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
print("listening", flush=True)
time.sleep(3600)' "$silent_socket" >"$work/silent" &
pids+=($!)
retry 10 grep -q listening "$work/silent" || fail "the silent server did not start"
DISPLAY=:$number
export DISPLAY
expect_refusal "a silent server" "The X display does not answer within 2 s" 5
expect_terminal "a silent server"

# The same over TCP, at the first free port from 6100.
env -u LD_PRELOAD python3 -c '
import socket, time
server = socket.socket()
for number in range(100, 1000):
    try:
        server.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        pass
server.listen(64)
print("listening", number, flush=True)
time.sleep(3600)' >"$work/silent-tcp" &
pids+=($!)
retry 10 grep -q listening "$work/silent-tcp" || fail "the silent TCP server did not start"
DISPLAY=127.0.0.1:$(cut -d ' ' -f 2 "$work/silent-tcp")
expect_refusal "a silent server over TCP" "The X display does not answer within 2 s" 5

display_file=$work/display
Xvfb -displayfd 3 -extension GLX -nolisten tcp 3>"$display_file" 2>/dev/null &
pids+=($!)
retry 5 test -s "$display_file" || fail "no X server without GLX"
DISPLAY=:$(cat "$display_file")
expect_refusal "a server without GLX" "The X display has no GLX" 5
expect_terminal "a server without GLX"
