#!/usr/bin/env bash
# How the real program starts where it cannot be shown, and its command line: with no X display and no terminal it
# says so in one line on standard error and in the log and exits 1, as it does when the window or the terminal
# asked for is not there; --help prints the usage and exits 0; an unknown argument prints it and exits 2. Nothing
# aborts.
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    echo "--- standard error:"
    cat "$work/err" 2>/dev/null
    exit 1
}
cd "$work" || exit 1
ln -s "${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding Sprites}/Sprites" Sprites

# Runs the program with no terminal: standard input from /dev/null, the output into files; the rest of the
# arguments are environment settings and then the program's arguments.
run() {
    rm -f quillmote.log
    timeout 20 env "$@" <"/dev/null" >"$work/out" 2>"$work/err"
}

# One line on standard error, the same line in the log after "Started WM", exit code 1.
expect_refusal() {
    local status=$1 line=$2 what=$3
    [ "$status" -eq 1 ] || fail "$what: exit code $status, expected 1"
    [ "$(cat "$work/err")" = "$line" ] || fail "$what: standard error is not the one line \"$line\""
    sed -n 2p quillmote.log | grep -qF "]: $line" || fail "$what: the log does not say it after \"Started WM\""
    echo "ok: $what: \"$line\", exit code 1"
}

run -u DISPLAY "$binary"
expect_refusal $? "Needs an X display or a terminal: no X display answers and standard input and output are not a terminal" \
    "no display and no terminal"

run DISPLAY=:97 "$binary" --window
expect_refusal $? "No X display answers: the window asked for cannot be opened" "--window where no display answers"

run -u DISPLAY "$binary" --terminal
expect_refusal $? "Standard input and output are not a terminal: the terminal asked for cannot be used" \
    "--terminal with no terminal"

run -u DISPLAY "$binary" --help
status=$?
[ "$status" -eq 0 ] || fail "--help: exit code $status"
grep -q '^Usage: quillmote \[--window | --terminal\]$' "$work/out" || fail "--help prints no usage"
[ ! -e quillmote.log ] || fail "--help started the engine"
echo "ok: --help prints the usage and exits 0"

run -u DISPLAY "$binary" --fullscreen
status=$?
[ "$status" -eq 2 ] || fail "an unknown argument: exit code $status, expected 2"
[ "$(head -n 1 "$work/err")" = "Unknown argument: --fullscreen" ] || fail "an unknown argument is not named"
grep -q '^Usage: quillmote' "$work/err" || fail "an unknown argument prints no usage"
echo "ok: an unknown argument is named with the usage, exit code 2"
