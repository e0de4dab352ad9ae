# shellcheck shell=bash
# Shared by the end-to-end scripts: runs programs with the engine's window in a scratch folder, drives them with
# xdotool and compares what the window shows with pictures drawn by tests/e2e/ReferencePicture.cpp.
# Sourced, not run. Needs QM_RUNTIME_DIR (the folder holding qm-font.ttf and Sprites/) and an X display.

QM_WINDOW_TITLE='Title - Quillmote'
QM_CELL_WIDTH=12.8
QM_CELL_HEIGHT=32
# The heads-up line, rows 21 to 23; the glyphs of the button row above end before this.
# shellcheck disable=SC2034 # used by the scripts
QM_HEADS_UP_AREA=1024x88+0+680
# The game-over picture, 65 by 11 cells centred on cell (40, 12): columns 8 to 72 and rows 7 to 17, whose cells are
# drawn 1.28 pixels left of and 6.4 pixels below their grid place.
# shellcheck disable=SC2034 # used by the scripts
QM_GAME_OVER_AREA=831x351+102+231

qm_runtime_dir=${QM_RUNTIME_DIR:?QM_RUNTIME_DIR must name the folder holding qm-font.ttf and Sprites}
for tool in xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

qm_work=$(mktemp -d)
qm_pids=()
qm_window=""
qm_game_pid=""
qm_game_dir=$qm_work/game # where the program under test runs and writes its log
qm_started=$SECONDS

qm_cleanup() {
    local pid
    for pid in "${qm_pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    [ -n "${QM_E2E_KEEP:-}" ] && qm_keep_artifacts
    rm -rf "$qm_work"
}
trap qm_cleanup EXIT

# An X server started without -noreset (as xvfb-run starts it) resets when its last client leaves and refuses
# connections meanwhile; holding one connection for the whole run keeps it from resetting between two programs.
xdotool sleep 3600 &
qm_pids+=($!)

# Keeps what a run saw, for a person to look at, in a folder named after the script under QM_E2E_ARTIFACTS.
qm_artifacts=${QM_E2E_ARTIFACTS:+$QM_E2E_ARTIFACTS/$(basename "$0" .sh)}
qm_keep_artifacts() {
    [ -n "$qm_artifacts" ] || return 0
    mkdir -p "$qm_artifacts"
    cp "$qm_work"/*.png "$qm_game_dir"/quillmote.log "$qm_game_dir"/output "$qm_artifacts"/ 2>/dev/null
    echo "pictures and log kept in $qm_artifacts"
}

qm_fail() {
    echo "FAIL: $*"
    if [ -f "$(qm_game_log)" ]; then
        echo "--- last log lines other than frame times:"
        grep -v ': Run time: \|: Waiting on counter$' "$(qm_game_log)" | tail -n 15
    fi
    qm_keep_artifacts
    exit 1
}

qm_pass() { echo "ok: $* ($((SECONDS - qm_started)) s so far)"; }

# Retries a command every 0.1 s until it succeeds or the given seconds are over.
qm_retry() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A folder holding the program's run-time files, as the build lays them out beside the binary.
qm_scratch() {
    local folder=$qm_work/$1
    mkdir -p "$folder"
    ln -sfn "$qm_runtime_dir/qm-font.ttf" "$folder/qm-font.ttf"
    ln -sfn "$qm_runtime_dir/Sprites" "$folder/Sprites"
    echo "$folder"
}

qm_find_window() {
    qm_window=$(xdotool search --name "^$QM_WINDOW_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$qm_window" ]
}

# Waits up to the given seconds for the one window of the engine, raises it and sets X and Y to its corner on the
# screen. Without such a window it sets qm_problem and returns 1, for scripts that go on to their next case.
# shellcheck disable=SC2120 # bad_files.sh waits longer
qm_raise_window() {
    qm_retry "${1:-10}" qm_find_window || { qm_problem="no window titled '$QM_WINDOW_TITLE'"; return 1; }
    xdotool windowraise "$qm_window"
    eval "$(xdotool getwindowgeometry --shell "$qm_window")"
    [ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || { qm_problem="window is ${WIDTH}x$HEIGHT, not 1024x768"; return 1; }
}

qm_take_window() { qm_raise_window || qm_fail "$qm_problem"; }

# Puts the pointer in the middle of the window, where keys reach it. The pointer leaves its last place first, since
# the window may have opened around it and a synced move needs motion.
qm_point_into_window() {
    xdotool mousemove 0 0
    qm_point 512 384
}

# Opens another window (xmessage) at the geometry WIDTHxHEIGHT+X+Y, over the game's, and sets qm_cover to its pid.
qm_open_cover() {
    xmessage -geometry "$1" "a window over the game" &
    qm_cover=$!
    qm_pids+=("$qm_cover")
    qm_retry 5 xdotool search --name '^xmessage$' >/dev/null || qm_fail "the covering window did not open"
}

qm_window_gone() { ! xdotool search --name "^$QM_WINDOW_TITLE\$" >/dev/null 2>&1; }

# Moves the pointer to a pixel of the window's drawing area; keys go to the window under it. A synced move to where
# the pointer already is would wait some 15 s for a movement that never comes.
qm_point() {
    local x=$((X + $1)) y=$((Y + $2))
    [ "$(xdotool getmouselocation | cut -d ' ' -f 1-2)" = "x:$x y:$y" ] || xdotool mousemove --sync "$x" "$y"
}

# The pixel of a cell position (columns and rows may have fractions), as "x y".
qm_cell_pixel() { awk -v c="$1" -v r="$2" -v w="$QM_CELL_WIDTH" -v h="$QM_CELL_HEIGHT" 'BEGIN { printf "%d %d", c * w, r * h }'; }

qm_point_cell() {
    # shellcheck disable=SC2046
    qm_point $(qm_cell_pixel "$1" "$2")
}

qm_click_cell() {
    qm_point_cell "$1" "$2"
    xdotool click 1
}

qm_capture() { import -window "$qm_window" "$qm_work/$1.png"; }

# How many pixels of the area differ between two pictures in the work folder (the whole window without an area).
qm_differing_pixels() {
    local area=${3:+[$3]}
    compare -metric AE "$qm_work/$1.png$area" "$qm_work/$2.png$area" null: 2>&1 >/dev/null | awk '{ printf "%d", $1 }'
}

# Captures the window until the area looks like the reference picture, at most the given number of differing
# pixels; the last capture is kept under the reference's name with "-seen" added.
qm_shows() {
    local reference=$1 area=${2:-} allowed=${3:-0}
    qm_capture "$reference-seen" && [ "$(qm_differing_pixels "$reference" "$reference-seen" "$area")" -le "$allowed" ]
}

qm_wait_picture() {
    local reference=$1 area=${2:-} allowed=${3:-0} seconds=${4:-5}
    qm_retry "$seconds" qm_shows "$reference" "$area" "$allowed" ||
        qm_fail "the window does not show $reference${area:+ in $area}:" \
            "$(qm_differing_pixels "$reference" "$reference-seen" "$area") pixels differ"
}

# Draws the given pictures (see ReferencePicture.cpp) with the engine and keeps them as NAME.png in the work folder;
# arguments come in pairs, NAME and the picture. Run it while no other window of the engine is open.
qm_reference_pictures() {
    local tool=${QM_REFERENCE_PICTURE:?QM_REFERENCE_PICTURE must name the ReferencePicture binary}
    local folder names=() pictures=()
    folder=$(qm_scratch references)
    while [ $# -gt 0 ]; do
        names+=("$1")
        pictures+=("$2")
        shift 2
    done
    (cd "$folder" && exec "$tool" "${pictures[@]}" >"$folder/shown" 2>"$folder/errors") &
    local pid=$!
    qm_pids+=("$pid")
    qm_take_window
    qm_point_into_window
    local index
    for index in "${!names[@]}"; do
        qm_retry 10 grep -qx "showing $((index + 1))" "$folder/shown" || qm_fail "the reference ${names[$index]} never showed"
        qm_capture "${names[$index]}"
        xdotool key space
    done
    wait "$pid" || qm_fail "the reference pictures ended with $?"
    qm_retry 5 qm_window_gone || qm_fail "the reference window stayed open"
}

qm_game_log() { echo "$qm_game_dir/quillmote.log"; }

# Starts a program (the game binary by default) in the given folder, which must hold its run-time files; its
# output goes to the folder's "output".
qm_launch() {
    local binary=${2:-${QM_BINARY:?QM_BINARY must name the quillmote binary}}
    qm_game_dir=$1
    (cd "$qm_game_dir" && exec "$binary" >"$qm_game_dir/output" 2>&1) &
    qm_game_pid=$!
    qm_pids+=("$qm_game_pid")
}

# Starts the game binary in its own scratch folder and takes its window.
qm_start_game() {
    qm_launch "$(qm_scratch game)"
    qm_take_window
    qm_point_into_window
}

# Starts the game and presses P; the heads-up line must then look like the reference picture "start".
qm_start_play() {
    qm_start_game
    xdotool key p
    qm_wait_picture start "$QM_HEADS_UP_AREA"
}

# Log lines are "[hh:mm:ss]: text"; these look at the text only, which must match whole.
qm_log_count() { awk -v text="$1" 'substr($0, index($0, "]: ") + 3) == text { n++ } END { print n + 0 }' "$(qm_game_log)"; }

qm_log_count_prefix() {
    awk -v text="$1" 'index(substr($0, index($0, "]: ") + 3), text) == 1 { n++ } END { print n + 0 }' "$(qm_game_log)"
}

qm_log_reaches() { [ "$(qm_log_count "$1")" -ge "$2" ]; }

# Waits until the log holds at least the given number of lines of the text.
qm_wait_log() {
    local text=$1 count=${2:-1} seconds=${3:-5}
    qm_retry "$seconds" qm_log_reaches "$text" "$count" ||
        qm_fail "waited $seconds s for $count log lines '$text'; there are $(qm_log_count "$text")"
}

# The log lines after the given line number must contain the given lines in that order, other lines between them.
qm_log_in_order_after() {
    local from=$1
    shift
    local expected
    for expected in "$@"; do
        from=$(awk -v from="$from" -v text="$expected" 'NR > from && substr($0, index($0, "]: ") + 3) == text \
            { print NR; exit }' "$(qm_game_log)")
        [ -n "$from" ] || qm_fail "no log line '$expected' where expected"
    done
}

qm_log_lines() { wc -l <"$(qm_game_log)"; }

# A bought trap hangs on the pointer and logs the cell it is moved to at every step.
qm_held_line() { printf 'Grabbed, moving to: (%.6f, %.6f)' "$1" "$2"; }

# Moves the pointer and waits until the held trap has followed it there; a click before that would find the trap
# still where the pointer was at the last step.
qm_move_trap_to() {
    local line seen
    line=$(qm_held_line "$1" "$2")
    seen=$(qm_log_count "$line")
    qm_point_cell "$1" "$2"
    qm_wait_log "$line" $((seen + 1))
}

qm_trap_moves() {
    local before
    before=$(qm_log_count_prefix "Grabbed, moving to: ")
    sleep 0.5
    [ "$(qm_log_count_prefix "Grabbed, moving to: ")" -gt "$before" ]
}

# Clicks where the held trap is and checks that it stays there.
qm_drop_trap_at() {
    qm_move_trap_to "$1" "$2"
    xdotool click 1
    sleep 0.3 # a frame or two, to take the click
    ! qm_trap_moves || qm_fail "the trap still follows the pointer after a click at ($1, $2)"
    local last
    last=$(grep ': Grabbed, moving to: ' "$(qm_game_log)" | tail -n 1 | cut -d ' ' -f 2-)
    [ "$last" = "$(qm_held_line "$1" "$2")" ] || qm_fail "the trap was last held at '$last', not at ($1, $2)"
}

qm_still_running() { kill -0 "$qm_game_pid" 2>/dev/null; }

qm_game_ended() { ! qm_still_running; }

# Waits for the game to end by itself and checks its exit code.
qm_expect_exit() {
    local code=$1 seconds=${2:-5}
    qm_retry "$seconds" qm_game_ended || qm_fail "the program did not end"
    wait "$qm_game_pid"
    local status=$?
    [ "$status" -eq "$code" ] || qm_fail "the program ended with exit code $status, not $code"
}

