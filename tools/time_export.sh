#!/bin/bash
# Times Maintain Current Model › Export data in the real program under a window manager, against
# its floor in the same minutes, turn about: the sqlite3 shell running the export's own statements
# with its own settings (journal_mode=off, synchronous=off), then one sync of its file, moved into
# place and the folder synced, as the program does with its export.
#
#   tools/time_export.sh [build folder] [rounds] [display number]
#   PROFILE="perf record -F 1999 -g -o /tmp/export.perf" tools/time_export.sh ...
#       (a command ending with its output file) also runs it on the program (given "-p <its pid>") over each of its rounds after
#       the first, its output file named with the round's number (perf report -i /tmp/export.perf.2);
#       PROFILE="strace -f -T -tt -o /tmp/export.strace" lists the round's system calls.
#
# The program's time runs from the Yes to "Are you sure ...?" to the message naming the export
# file: the last moment the program's main thread ran before it stood idle in that message for
# half a second (tools/mainthread.py). Beside each time, the processor time (user + system) and
# the page faults (minor + major) the program took over that time, and the shell's over its run;
# the time the program's main thread spent neither running nor waiting to run (blocked: on a sync,
# the window system, Qt's painting threads); and the X server's processor time over each side's
# round. Needs Xvfb, openbox, xdotool, python3 and sqlite3. Writes its model, settings and the
# floor's file in a temporary folder; the program's exports (in <build>/bin/ExportBU) are removed
# after each round.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-5}
DISPLAY_NO=${3:-96}
export DISPLAY=:$DISPLAY_NO
. "$(dirname "$0")/underx.sh"
setUpWork time-export
MODEL=$WORK/zerv_Large.mdb
EXPORTS=$BUILD/bin/ExportBU
startX

"$BUILD/tools/make_large_model" "$MODEL" >/dev/null
"$BUILD/tools/export_floor_script" "$MODEL" >"$WORK/floor.sql"

startProgram "$BUILD/bin/zerv" "$MODEL"
eval "$(xdotool getwindowgeometry --shell "$MAIN")" # X, Y of the main window's client area
xdotool key ctrl+m # Maintain Current Model
sleep 2
xdotool mousemove $((X + 106)) $((Y + 104)) click 1 # Export data
sleep 0.5

visibleBoxes() { xdotool search --onlyvisible --name "^The Travonel$" 2>/dev/null || true; }

programRound()
{
    mkdir -p "$EXPORTS"
    local before
    before=$(ls -A "$EXPORTS")
    xdotool mousemove $((X + 283)) $((Y + 234)) click 1 # Commit
    local question=""
    while [ -z "$question" ]; do question=$(visibleBoxes | head -1); sleep 0.05; done
    sleep 0.3
    local faults cpu sched xcpu
    faults=$(pageFaults "$ZERV")
    cpu=$(cpuTicks "$ZERV")
    xcpu=$(cpuTicks "$XSERVER")
    sched=$(mainThreadNs "$ZERV")
    # The end is watched for in the program's own figures, not by asking the X server (a search
    # of its windows many times a second costs the X server, and the machine, more than the
    # painting it waits for).
    local took wall
    wall=$(mainThread press-idle "$ZERV" 0.5 Return)
    if [ -z "$(visibleBoxes | grep -vx "$question" || true)" ]; then
        echo "the export ended without its message" >&2
        exit 1
    fi
    took="$wall $(echo "($(cpuTicks "$ZERV") - $cpu) / $(getconf CLK_TCK)" | bc -l) $(($(pageFaults "$ZERV") - faults))"
    took+=" $(echo "$wall - ($(mainThreadNs "$ZERV") - $sched) / 1000000000" | bc -l)"
    took+=" $(echo "($(cpuTicks "$XSERVER") - $xcpu) / $(getconf CLK_TCK)" | bc -l)"
    sleep 0.3
    xdotool key Return
    while [ -n "$(visibleBoxes)" ]; do sleep 0.05; done
    for f in $(ls -A "$EXPORTS"); do
        grep -qxF "$f" <<<"$before" || rm -f "$EXPORTS/$f"
    done
    echo "$took"
}

floorRound()
{
    rm -f "$WORK/floor.mdb" "$WORK/.floor.mdb.building"
    local xcpu
    xcpu=$(cpuTicks "$XSERVER")
    local start faults
    start=$(now)
    local used
    used=$(/usr/bin/time -f '%U %S %R %F' sqlite3 -bail "$WORK/.floor.mdb.building" ".read $WORK/floor.sql" 2>&1 >/dev/null)
    sync "$WORK/.floor.mdb.building"
    mv "$WORK/.floor.mdb.building" "$WORK/floor.mdb"
    sync "$WORK"
    read -r user system minor major <<<"$used"
    echo "$(echo "$(now) - $start" | bc) $(echo "$user + $system" | bc -l) $((minor + major)) $(echo "($(cpuTicks "$XSERVER") - $xcpu) / $(getconf CLK_TCK)" | bc -l)"
}

# The minor and major page faults of a process so far (fields 10 and 12 of its stat, counted
# after the command's closing parenthesis).
pageFaults() { awk '{ sub(/^.*\) /, ""); print $8 + $10 }' "/proc/$1/stat"; }
# Its user and system time so far, in clock ticks (fields 14 and 15).
cpuTicks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# Its main thread's time running and waiting to run so far, in nanoseconds.
mainThreadNs() { awk '{ printf "%.0f\n", $1 + $2 }' "/proc/$1/task/$1/schedstat"; }

# Profiles the rounds after the first.
profileRound() { if (($1 > 1)); then profileFrom "$1"; fi; }

echo "round  program s  floor s  ratio  program cpu s  floor cpu s  program faults  floor faults  program blocked s  X server cpu s, program  floor   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    if ((i % 2)); then
        profileRound "$i"
        read -r p pc pf pb px <<<"$(programRound)"
        profileTill
        read -r f fc ff fx <<<"$(floorRound)"
    else
        read -r f fc ff fx <<<"$(floorRound)"
        profileRound "$i"
        read -r p pc pf pb px <<<"$(programRound)"
        profileTill
    fi
    printf '%5d  %9.2f  %7.2f  %5.2f  %13.2f  %11.2f  %14d  %12d  %17.2f  %23.2f  %5.2f\n' "$i" "$p" "$f" \
        "$(echo "$p / $f" | bc -l)" "$pc" "$fc" "$pf" "$ff" "$pb" "$px" "$fx"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
