#!/usr/bin/env bash
# The real program exits with code 1, right after start-up, when its log file cannot be created.
# (Its start-up lines and frame pacing are checked by game_screens.sh.)
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$work" || exit 1
mkdir quillmote.log # a folder where the log file should go
timeout 20 "$binary"
status=$?
[ "$status" -eq 1 ] || fail "expected exit code 1 without a log file, got $status"
[ -d quillmote.log ] || fail "the folder in the log file's place was touched"
echo "ok: exit code 1 without a log file"
