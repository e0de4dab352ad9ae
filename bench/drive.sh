#!/usr/bin/env bash
# A player's long drive of the real game: play starts, a wave is sent every 1.5 s and nothing else is done, so the
# hit points run out and game-over pictures pile up. Prints, for each minute, how many frames the log timed and the
# median, 99th-percentile and longest frame work, and how many frames took longer than their 33 ms. Run it from the
# build folder under an X server, e.g.:
#   QM_BINARY=$PWD/quillmote QM_RUNTIME_DIR=$PWD QM_REFERENCE_PICTURE=$PWD/tests/ReferencePicture \
#       xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash ../bench/drive.sh
# QM_DRIVE_SECONDS sets the length (default 600).
set -u
source "$(dirname "$0")/../tests/e2e/lib.sh"

seconds=${QM_DRIVE_SECONDS:-600}
qm_reference_pictures start hud=100,0,100
qm_start_play
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    qm_click_cell 70 19.5 # the send-wave button
    sleep 1.5
done
qm_still_running || qm_fail "the game ended during the drive"
kill "$qm_game_pid"

# "[hh:mm:ss]: Run time: MICROSECONDS" a frame, grouped by the minute of the drive, each minute's frames in order of
# their work.
grep ': Run time: [0-9]*$' "$(qm_game_log)" | awk '
    function clock(t) { split(substr(t, 2, 8), p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
    NR == 1 { start = clock($1) }
    { print int((clock($1) - start) / 60) + 1, $4 }' | sort -k1,1n -k2,2n | awk '
    function report() {
        if (n == 0) return
        p99 = int(n * 0.99); if (p99 < 1) p99 = 1
        printf "%6d %7d %10.1f %10.1f %10.1f %8d\n", minute, n, w[int((n + 1) / 2)] / 1000, w[p99] / 1000,
            w[n] / 1000, over
    }
    BEGIN { printf "%6s %7s %10s %10s %10s %8s\n", "minute", "frames", "median ms", "p99 ms", "max ms", "> 33 ms" }
    $1 != minute { report(); minute = $1; n = 0; over = 0 }
    { w[++n] = $2; if ($2 > 33000) over++ }
    END { report() }'
