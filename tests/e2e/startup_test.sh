#!/usr/bin/env bash
# The real program: its start-up log lines, one timed frame line per frame at about 30 a second,
# and exit code 1 when its log file cannot be created.
set -u
binary=${QM_BINARY:?QM_BINARY must name the quillmote binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$work"
"$binary" & pid=$!
sleep 2
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

grep -q '^\[[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\]: Started WM$' quillmote.log || fail "no Started WM line"
grep -q ': Started running game manager$' quillmote.log || fail "loop never started"
frames=$(grep -c ': Run time: [0-9]*$' quillmote.log)
[ "$frames" -ge 45 ] && [ "$frames" -le 70 ] || fail "expected about 60 frames in 2 s, got $frames"
echo "ok: $frames frames in 2 s"

rm -f quillmote.log
mkdir quillmote.log
"$binary"
status=$?
[ "$status" -eq 1 ] || fail "expected exit code 1 without a log file, got $status"
echo "ok: exit code 1 without a log file"
