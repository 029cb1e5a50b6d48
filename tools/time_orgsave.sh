#!/bin/bash
# Times the organisation chart's save with nothing changed, or after moving every symbol, in the
# real program under a window manager, against its floors in the same minutes, turn about, on a
# copy of the model as the program left it: tools/orgsave_floor finding the rows the chart draws
# itself (the line's floor), and the same handed the rows that save writes.
#
#   tools/time_orgsave.sh [build folder] [rounds] [display number]
#   SETTLE=4 tools/time_orgsave.sh ...   (seconds left after each save for the redraw and the
#                                         X server's painting of it; 1.5 unless given)
#   MOVED=1 tools/time_orgsave.sh ...    (the save after moving every symbol: before each save the
#                                         user zooms the pad right out, drags one rubber band from
#                                         the drawing's top left to the screen's far corner, which
#                                         takes in every symbol, and presses Up or Down, by turns;
#                                         SHOT=<file.png> keeps a picture of the screen then)
#
# The program's time runs from the start of reading the chart off the pad to the end of the save's
# transaction (the redraw after it is the drawing's, timed apart), taken by uprobes on the program
# (tools/savetrace.sh): needs root and the kernel's tracing folder, Xvfb, openbox and xdotool, and
# sqlite3 for the moves.
# The model is the chart's (make_large_model --chart), saved twice first so that the chart has
# settled; the model, settings and the floor's copy are written in a temporary folder. The floor's
# connection is warmed by one run, then stands idle as long as the program does between its saves,
# as the program's connection is warmed by the drawing and then stands idle.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-10}
DISPLAY_NO=${3:-95}
export DISPLAY=:$DISPLAY_NO
PROGRAM=$BUILD/bin/zerv
WORK=$(mktemp -d /tmp/time-orgsave.XXXXXX)
export HOME=$WORK/home
mkdir -p "$HOME"
MODEL=$WORK/zerv_Chart.mdb
FLOOR=$WORK/floor.mdb
ROWS=$WORK/rows.json
DRAWN=$WORK/drawn.json
PIDS=()

. "$(dirname "$0")/savetrace.sh"
trap endSaveTiming EXIT
startSaveTrace

MOVED=${MOVED:-}
# The rubber band reaches past the pad to the screen's corner: a screen tall enough for the whole
# drawing at the furthest zoom out.
[ -n "$MOVED" ] && export SCREEN=3840x2160
. "$(dirname "$0")/underx.sh"
startX

"$BUILD/tools/make_large_model" --chart "$MODEL" >/dev/null
startProgram "$PROGRAM" "$MODEL"
if [ -n "$MOVED" ]; then
    xdotool windowmove --sync "$MAIN" 0 0
    sleep 0.5
    read -r X0 Y0 < <(xdotool getwindowgeometry "$MAIN" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
fi
xdotool key ctrl+o # Organisation Modelling Pad
sleep 5

# The mouse at a point of the pad, from the main window's top left (the pad opens at its place).
at() { xdotool mousemove $((X0 + $1)) $((Y0 + $2)); }
# The live departments' places summed down the page, to see that a round moved every one.
placesDown() { sqlite3 "$MODEL" "SELECT count(*) || ' ' || CAST(total(intent_loc_y) AS INTEGER) FROM departments WHERE recstate <> 'D'"; }
# Selects every symbol and moves them all one step with the keyboard, up and down by turns (kept
# in a file: each round runs in a subshell).
moveEverySymbol()
{
    at 701 70 # Out, as far as it goes
    xdotool click --repeat 18 --delay 250 1
    sleep 2
    # The scroll bars' troughs at their start, until the drawing's top left shows.
    at 644 48
    xdotool click --repeat 10 --delay 100 1
    at 195 376
    xdotool click --repeat 10 --delay 100 1
    sleep 1
    at 184 36 # just inside the drawing
    xdotool mousedown 1
    at 300 200
    xdotool mousemove 3000 1500 mousemove 3839 2159 sleep 0.2 mouseup 1
    sleep 0.5
    [ -z "${SHOT:-}" ] || import -window root "$SHOT" # what the band took in
    local turn
    turn=$(cat "$WORK/turn" 2>/dev/null || echo 0)
    echo $((turn + 1)) >"$WORK/turn"
    if ((turn % 2)); then xdotool key Down; else xdotool key Up; fi
    sleep 1
}

# Saves the chart (Alt+S) and waits for the save and the redraw after it; prints its time in ms.
programRound()
{
    local before places ms
    [ -z "$MOVED" ] || { places=$(placesDown); moveEverySymbol; }
    before=$(saves | wc -l)
    xdotool key alt+s
    ms=$(savedMs "$before")
    sleep "${SETTLE:-1.5}" # the redraw, and the X server painting it
    echo "$ms"
    if [ -n "$MOVED" ]; then
        # Each move is of 10 points: the places moved, against the live departments (none are
        # placed before the first save).
        read -r live down <<<"$places"
        read -r _ after <<<"$(placesDown)"
        local moved=$(((after - down) / 10))
        ((down == 0 || moved == live || moved == -live)) || echo "the round moved $moved of $live departments" >&2
    fi
}
# The floors stand idle as long before their timed runs, so that all start alike.
idleMs() { echo "${SETTLE:-1.5} * 1000 / 1" | bc; }
floorRound() { IDLE_MS=$(idleMs) "$BUILD/tools/orgsave_floor" find "$FLOOR" "$ROWS" "$DRAWN" ${MOVED:+10}; }
handedRound() { IDLE_MS=$(idleMs) "$BUILD/tools/orgsave_floor" run "$FLOOR" "$ROWS" ${MOVED:+10}; }

echo "first saves: $(programRound) ms (renames every title), $(programRound) ms"
"$BUILD/tools/orgsave_floor" log-start "$MODEL"
echo "the save logged: $(programRound) ms"
echo "rows it writes: $("$BUILD/tools/orgsave_floor" log-stop "$MODEL" "$ROWS")"
cp "$MODEL" "$FLOOR"
"$BUILD/tools/orgsave_floor" drawn "$FLOOR" "$DRAWN"

echo "round  program ms  floor ms  ratio  handed its rows ms  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    case $((i % 3)) in
    1) p=$(programRound); f=$(floorRound); h=$(handedRound) ;;
    2) f=$(floorRound); h=$(handedRound); p=$(programRound) ;;
    0) h=$(handedRound); p=$(programRound); f=$(floorRound) ;;
    esac
    printf '%5d  %10.2f  %8.2f  %5.2f  %18.2f  %5.2f\n' "$i" "$p" "$f" "$(echo "$p / $f" | bc -l)" "$h" \
        "$(echo "$p / $h" | bc -l)"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
