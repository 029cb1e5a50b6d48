# Sourced by the tools that time the real program under a window manager. Needs DISPLAY, PIDS (an
# array the caller's clean-up kills) and WORK set, by setUpWork or the caller.

# A temporary folder WORK with the settings' HOME inside, removed at the end with the processes in
# PIDS: setUpWork <name>.
setUpWork()
{
    WORK=$(mktemp -d "/tmp/$1.XXXXXX")
    export HOME=$WORK/home
    mkdir -p "$HOME"
    PIDS=()
    trap cleanUpWork EXIT
}
cleanUpWork()
{
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}

now() { date +%s.%N; }

# With PROFILE set (a command ending with its output file), runs it on the program, ZERV, from
# profileFrom <label> to profileTill, its output file named with the label.
PERF=""
profileFrom()
{
    if [ -n "${PROFILE:-}" ]; then
        ${PROFILE}."$1" -p "$ZERV" >/dev/null 2>&1 &
        PERF=$!
        sleep 0.5
    fi
}
profileTill()
{
    if [ -n "$PERF" ]; then
        kill -INT "$PERF" 2>/dev/null || true
        wait "$PERF" || true
        PERF=""
    fi
}

# What the program's main thread does after keys are pressed (tools/mainthread.py).
mainThread() { python3 "$(dirname "${BASH_SOURCE[0]}")/mainthread.py" "$@"; }

# Starts an X server on DISPLAY with openbox, its screen SCREEN (1600x1000 unless given); XSERVER
# is its process.
startX()
{
    Xvfb "$DISPLAY" -screen 0 "${SCREEN:-1600x1000}x24" >/dev/null 2>&1 &
    XSERVER=$!
    PIDS+=($!)
    sleep 1
    openbox >/dev/null 2>&1 &
    PIDS+=($!)
}

# Starts the program on a model (startProgram <program> <model>), its output in $WORK/zerv.log,
# and waits for its main window: sets ZERV (its process) and MAIN (the window), active.
startProgram()
{
    "$1" "$2" >"$WORK/zerv.log" 2>&1 &
    ZERV=$!
    PIDS=("$ZERV" "${PIDS[@]}")
    # Windows come and go while it starts: a search that meets one going is asked again.
    MAIN=""
    while [ -z "$MAIN" ]; do
        MAIN=$(xdotool search --onlyvisible --name "^Travonel for" 2>/dev/null | head -1 || true)
        sleep 0.2
    done
    sleep 2
    xdotool windowactivate --sync "$MAIN"
}
