#!/bin/bash
# Times the organisation chart's first save (which cleans and so renames every title holding ","
# or "&") in the real program under a window manager, on the model of make_large_model and on
# parts of it (every size divided by 4 and by 2: make_large_model --part), the sizes turn about,
# each beside its floor in the same minutes (tools/orgsave_floor first: the same renames as one
# UPDATE per table and field). Each round starts the program on a fresh copy, opens the pad
# (Ctrl+O), waits for its drawing and saves (Alt+S); the floor runs on another fresh copy. Prints
# each round's times, and at the end the medians with the whole model's save against four saves of
# a quarter of it: about 1 where the save grows with the data.
#
#   tools/time_firstsave.sh [build folder] [rounds] [display number]
#   DRAWN=20 tools/time_firstsave.sh ...   (seconds left for the pad's drawing of the whole model;
#                                           a part takes its share; 12 unless given)
#
# The program's time runs from the start of reading the chart off the pad to the end of the save's
# transaction, taken by uprobes on the program (tools/savetrace.sh): needs root and the kernel's
# tracing folder, Xvfb, openbox and xdotool. Models and settings are written in a temporary folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-3}
DISPLAY_NO=${3:-94}
export DISPLAY=:$DISPLAY_NO
PROGRAM=$BUILD/bin/zerv
WORK=$(mktemp -d /tmp/time-firstsave.XXXXXX)
export HOME=$WORK/home
mkdir -p "$HOME"
PIDS=()

. "$(dirname "$0")/savetrace.sh"
trap endSaveTiming EXIT
startSaveTrace

. "$(dirname "$0")/underx.sh"
startX

PARTS=(4 2 1)
for part in "${PARTS[@]}"; do
    "$BUILD/tools/make_large_model" --part "$part" "$WORK/part$part.mdb" >/dev/null
done

# A fresh copy of a part's model in a folder of its own (no lock or journal of an earlier run).
freshCopy()
{
    local folder
    folder=$(mktemp -d "$WORK/round.XXXXXX")
    cp "$WORK/part$1.mdb" "$folder/zerv_Large.mdb"
    echo "$folder/zerv_Large.mdb"
}

# The program's first save of a fresh copy of the part's model, in ms.
programRound()
{
    local model before ms
    model=$(freshCopy "$1")
    startProgram "$PROGRAM" "$model"
    xdotool key ctrl+o # Organisation Modelling Pad
    sleep $(((${DRAWN:-12} + $1 - 1) / $1))
    before=$(saves | wc -l)
    xdotool key alt+s
    ms=$(savedMs "$before" 5)
    # Ended at once: its exit and its questions are not what is timed, and its copy is thrown away.
    kill -KILL "$ZERV" 2>/dev/null || true
    wait "$ZERV" 2>/dev/null || true
    local kept=() pid
    for pid in "${PIDS[@]}"; do [ "$pid" = "$ZERV" ] || kept+=("$pid"); done
    PIDS=("${kept[@]}")
    rm -rf "$(dirname "$model")"
    echo "$ms"
}
floorRound()
{
    local model ms
    model=$(freshCopy "$1")
    ms=$("$BUILD/tools/orgsave_floor" first "$model")
    rm -rf "$(dirname "$model")"
    echo "$ms"
}

declare -A TIMES
echo "round  part  program ms  floor ms  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    for ((k = 0; k < ${#PARTS[@]}; ++k)); do
        part=${PARTS[$(((i + k) % ${#PARTS[@]}))]}
        if ((i % 2)); then p=$(programRound "$part"); f=$(floorRound "$part"); else f=$(floorRound "$part"); p=$(programRound "$part"); fi
        printf '%5d  1/%-2d  %10.1f  %8.1f  %5.2f\n' "$i" "$part" "$p" "$f" "$(echo "$p / $f" | bc -l)"
        TIMES[p$part]+="$p "
        TIMES[f$part]+="$f "
    done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "medians:"
for part in "${PARTS[@]}"; do
    printf '  1/%-2d program %10.1f ms  floor %10.1f ms\n' "$part" "$(median "${TIMES[p$part]}")" "$(median "${TIMES[f$part]}")"
done
q=$(median "${TIMES[p4]}")
w=$(median "${TIMES[p1]}")
qf=$(median "${TIMES[f4]}")
wf=$(median "${TIMES[f1]}")
printf 'the whole model against four quarters: program %.2f, floor %.2f\n' "$(echo "$w / (4 * $q)" | bc -l)" \
    "$(echo "$wf / (4 * $qf)" | bc -l)"
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
