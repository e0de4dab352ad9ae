# shellcheck shell=bash
# Shared by the terminal end-to-end scripts: runs a program in a detached tmux session on a tmux server of its own,
# with no X display, types keys and raw xterm mouse reports into it, and reads the pane back (characters, colours,
# and tmux's own view of the terminal's modes). Sourced, not run.

command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

tm_work=$(mktemp -d)
tm_socket=qm-terminal-$$
tm_run_dir=$tm_work/run # the program's working folder, where its log goes

tm() { tmux -L "$tm_socket" -f /dev/null "$@"; }

tm_cleanup() {
    tm kill-server 2>/dev/null
    rm -rf "$tm_work"
}
trap tm_cleanup EXIT

tm_screen() { tm capture-pane -p -t qm; }
tm_colour_screen() { tm capture-pane -p -e -t qm; }
# A tmux format of the pane: alternate_on, cursor_flag, mouse_any_flag, mouse_sgr_flag, pane_width...
tm_flag() { tm display-message -p -t qm "#{$1}"; }

tm_fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    tm_screen 2>/dev/null
    if [ -f "$tm_run_dir/quillmote.log" ]; then
        echo "--- last log lines other than frame times:"
        grep -v ': Run time: ' "$tm_run_dir/quillmote.log" | tail -n 15
    fi
    exit 1
}
tm_pass() { echo "ok: $*"; }

# Retries a command every 0.1 s until it succeeds or the given seconds are over.
tm_retry() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
tm_shows() { tm_screen | grep -qF -- "$1"; }
tm_wait_text() { tm_retry "${2:-20}" tm_shows "$1" || tm_fail "the pane never showed \"$1\""; }

# Starts the program in a session of WIDTH x HEIGHT cells, in tm_run_dir with the sprites beside it. The shell around
# it notes the terminal's settings (stty -g) before and after, and the exit code, and then stays, so that the pane
# can be read once the program has ended. Its trap (not an ignore, which the program would inherit) keeps it from
# ending with the program at Ctrl+C. tm_shell_first, if set, is run by that shell first.
tm_start() {
    local width=$1 height=$2
    shift 2
    mkdir -p "$tm_run_dir"
    ln -sfn "${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding Sprites}/Sprites" "$tm_run_dir/Sprites"
    rm -f "$tm_work/status" "$tm_work/stty-before" "$tm_work/stty-after"
    local command
    command=$(printf '%q ' "$@")
    tm new-session -d -s qm -x "$width" -y "$height" -c "$tm_run_dir" \
        "${tm_shell_first:-} trap : INT; stty -g >$tm_work/stty-before; env -u DISPLAY $command; code=\$?; stty -g >$tm_work/stty-after; echo \$code >$tm_work/status; exec sleep 3600"
}

tm_program_pid() { pgrep -P "$(tm_flag pane_pid)" -x "$(basename "$1")"; }
tm_ended() { [ -s "$tm_work/status" ]; }
tm_wait_end() { tm_retry "${1:-20}" tm_ended || tm_fail "the program did not end"; }
tm_status() { cat "$tm_work/status"; }

# Keys as tmux names them (i, Enter, Escape, Right, C-c ...).
tm_keys() { tm send-keys -t qm "$@"; }
# The pointer moved to cell COLUMN, ROW (from 1), and a left click there, as SGR mouse reports.
tm_move() { tm send-keys -t qm -l $'\e[<35;'"$1;$2M"; }
tm_click() { tm send-keys -t qm -l $'\e[<0;'"$1;$2M"$'\e[<0;'"$1;$2m"; }

tm_expect_flag() {
    local value
    value=$(tm_flag "$1")
    [ "$value" = "$2" ] || tm_fail "$3 (tmux's $1 is $value)"
}

# While the program runs: the alternate screen, no cursor, mouse reports in the SGR form.
tm_expect_terminal_taken() {
    tm_expect_flag alternate_on 1 "the program does not draw on the alternate screen"
    tm_expect_flag cursor_flag 0 "the cursor shows while the program runs"
    tm_expect_flag mouse_any_flag 1 "the terminal does not report pointer moves"
    tm_expect_flag mouse_sgr_flag 1 "mouse reports are not in the SGR form"
}

# After the program: the terminal as it was before, on the main screen with the cursor and no mouse reports.
tm_expect_terminal_given_back() {
    [ -s "$tm_work/stty-after" ] || tm_fail "the terminal's settings were not read after the program"
    cmp -s "$tm_work/stty-before" "$tm_work/stty-after" ||
        tm_fail "stty settings changed: $(cat "$tm_work/stty-before") -> $(cat "$tm_work/stty-after")"
    tm_expect_flag alternate_on 0 "the alternate screen was left on"
    tm_expect_flag cursor_flag 1 "the cursor was left hidden"
    tm_expect_flag mouse_any_flag 0 "mouse reporting was left on"
    tm_expect_flag mouse_sgr_flag 0 "SGR mouse reporting was left on"
}
