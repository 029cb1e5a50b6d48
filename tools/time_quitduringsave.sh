#!/bin/bash
# Times a quit signal that comes while the organisation chart's first save runs, on the model of
# make_large_model, in the real program under a window manager, against File › Exit after the same
# save. Each round starts the program on a fresh copy, opens the pad (Ctrl+O), waits until it
# stands idle and saves (Alt+S); then, turn about:
#   quit:  SIGTERM DELAY seconds into the save (2 unless given); timed from the save's key press
#          to the end of the process (the rest of the save, its redraw and the exit)
#   exit:  the save left to end, then Alt+F4 (the window manager closes the main window, as
#          File › Exit does); the save's time (press to idle) plus the exit's (press to the end)
# A quit round still running CAP seconds (60 unless given) after its signal is killed and counted
# as CAP. Prints each round's seconds and their medians.
#
#   [DELAY=2] [CAP=60] tools/time_quitduringsave.sh [build folder] [rounds] [display number]
#
# Needs Xvfb, openbox, xdotool and python3. Writes its models and settings in a temporary folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-3}
DISPLAY_NO=${3:-95}
DELAY=${DELAY:-2}
CAP=${CAP:-60}
export DISPLAY=:$DISPLAY_NO
. "$(dirname "$0")/underx.sh"
setUpWork time-quitduringsave
startX
"$BUILD/tools/make_large_model" "$WORK/large.mdb" >/dev/null

# The program on a fresh copy, its pad open and drawn.
startWithPad()
{
    local folder
    folder=$(mktemp -d "$WORK/round.XXXXXX")
    cp "$WORK/large.mdb" "$folder/zerv_Large.mdb"
    startProgram "$BUILD/bin/zerv" "$folder/zerv_Large.mdb"
    mainThread idle "$ZERV" 1.0
    mainThread press-idle "$ZERV" 1.0 Control_L o >/dev/null
}
# Forgets the ended program and its copy.
endRound()
{
    local kept=() pid
    for pid in "${PIDS[@]}"; do [ "$pid" = "$ZERV" ] || kept+=("$pid"); done
    PIDS=("${kept[@]}")
    rm -rf "$WORK"/round.*
}

quitRound()
{
    local start signalled
    startWithPad
    start=$(now)
    xdotool key alt+s
    sleep "$DELAY"
    kill -TERM "$ZERV"
    signalled=$(now)
    while [ -d "/proc/$ZERV" ] && [ "$(cut -d' ' -f3 "/proc/$ZERV/stat" 2>/dev/null)" != Z ]; do
        if (($(echo "$(now) - $signalled > $CAP" | bc))); then
            kill -KILL "$ZERV"
            break
        fi
        sleep 0.01
    done
    wait "$ZERV" 2>/dev/null || true
    echo "$(now) - $start" | bc -l
    endRound
}
exitRound()
{
    local saved ended
    startWithPad
    saved=$(mainThread press-idle "$ZERV" 1.0 Alt_L s)
    xdotool windowactivate --sync "$MAIN"
    ended=$(mainThread press-end "$ZERV" Alt_L F4)
    wait "$ZERV" 2>/dev/null || true
    echo "$saved + $ended" | bc -l
    endRound
}

echo "round  quit s  exit s  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
QUITS="" EXITS=""
for ((i = 1; i <= ROUNDS; ++i)); do
    if ((i % 2)); then q=$(quitRound); e=$(exitRound); else e=$(exitRound); q=$(quitRound); fi
    printf '%5d  %6.2f  %6.2f  %5.2f\n' "$i" "$q" "$e" "$(echo "$q / $e" | bc -l)"
    QUITS+="$q " EXITS+="$e "
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'medians: quit %.2f s, exit %.2f s\n' "$(median "$QUITS")" "$(median "$EXITS")"
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
