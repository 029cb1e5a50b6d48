# Sourced by the tools that time the real program under a window manager. Needs DISPLAY, PIDS (an
# array the caller's clean-up kills) and WORK set.

# Starts an X server on DISPLAY with openbox, its screen SCREEN (1600x1000 unless given).
startX()
{
    Xvfb "$DISPLAY" -screen 0 "${SCREEN:-1600x1000}x24" >/dev/null 2>&1 &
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
