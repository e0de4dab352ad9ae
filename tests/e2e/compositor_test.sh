#!/usr/bin/env bash
# The window under a second display stack: a compositor (weston, headless) with an X server inside it (Xwayland),
# where the window's pixels live in buffers the compositor hands back and forth. Every frame of the drawing sequences
# must be exactly its glyphs drawn from black, and the still title must show exactly through being covered and
# uncovered, hidden and shown again, and a change of screen while hidden. The compositor ignores requests to move or
# minimise an X window, and its X server has no pointer to warp (warping one stops it), so those are not driven here;
# keys are sent to the window itself. The reference pictures are drawn on the X server the script was given.
set -u
sequence_test=${QM_SEQUENCE_TEST:?QM_SEQUENCE_TEST must name the GlyphBatchTest binary}
for tool in weston Xwayland xmessage; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# Its runtime folder and socket are its own, and the X display is the first free one, which its log names. The output
# is large enough that wherever the window lands it is whole on screen, as the captures need.
runtime=$(mktemp -d)
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=quillmote-test --idle-time=0 \
    --width=2560 --height=2048 --log="$runtime/weston.log" &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    grep -q 'xserver listening on display' "$runtime/weston.log" 2>/dev/null && break
    sleep 0.1
done
inside=$(grep -o 'xserver listening on display :[0-9]*' "$runtime/weston.log" | grep -o ':[0-9]*$')
[ -n "$inside" ] || { echo "FAIL: the compositor started no X server"; cat "$runtime/weston.log"; exit 1; }
source "$(dirname "$0")/lib.sh"
trap 'qm_cleanup; kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
qm_reference_pictures title sprite=Sprites/game-name-spr.txt instructions sprite=Sprites/instructions-spr.txt
export DISPLAY=$inside

"$sequence_test" --gtest_filter='FrameSequenceTest.*' --gtest_brief=1 >"$qm_work/sequences.out" 2>&1 ||
    { cat "$qm_work/sequences.out"; qm_fail "a frame sequence under the compositor showed other pixels"; }
qm_pass "every frame of the drawing sequences is exactly its glyphs"

qm_launch "$(qm_scratch game)"
qm_take_window
qm_wait_picture title

qm_open_cover 900x700+0+0
sleep 0.5
qm_shows title || qm_fail "the title changed under a window covering it"
kill "$qm_cover"
sleep 0.5
qm_shows title || qm_fail "the title changed once uncovered"
qm_pass "covered and uncovered, the title shows exactly"

xdotool windowunmap --sync "$qm_window"
sleep 0.5
xdotool windowmap --sync "$qm_window"
qm_wait_picture title
qm_pass "hidden and shown again, the title shows exactly"

xdotool windowunmap --sync "$qm_window"
xdotool key --window "$qm_window" i 2>/dev/null
sleep 0.5
xdotool windowmap --sync "$qm_window"
qm_wait_picture instructions
qm_pass "a screen changed while hidden shows exactly once shown"

xdotool key --window "$qm_window" b 2>/dev/null
qm_wait_picture title
xdotool key --window "$qm_window" q 2>/dev/null
qm_expect_exit 0
qm_pass "Q ends the game under the compositor"
