# Sourced by the tools that time the chart's save in the real program: uprobes on the program's
# OrgChartSave::readChart (where a save starts) and on the return of OrgChartSave::save, traced in
# a tracing instance of their own, so that other tracers' buffers are left alone. Needs root and
# the kernel's tracing folder; PROGRAM set. startSaveTrace, then saves (one line per save so far:
# its start and end in seconds); stopSaveTrace undoes it all.

TRACING=/sys/kernel/tracing
GROUP=zerv_orgsave_$$
INSTANCE=$TRACING/instances/$GROUP

# The file offset of a function of the program (its text lies at the offset of its address).
offsetOf() { nm "$PROGRAM" | awk -v f="$1" '$2 == "T" && $3 == f { print $1 }'; }

startSaveTrace()
{
    local read save
    read=$(offsetOf _ZN4zerv12OrgChartSave9readChartERNS_14DiagramControlER5QListINS_11ChartSymbolEERS3_INS_9ChartLinkEE)
    save=$(offsetOf _ZN4zerv12OrgChartSave4saveERK5QListINS_11ChartSymbolEERKS1_INS_9ChartLinkEERK7QStringbRKNS_17ChartSaveProgressE)
    [ -n "$read" ] && [ -n "$save" ] || { echo "the program's save functions were not found" >&2; exit 1; }
    echo "p:$GROUP/chart_read $PROGRAM:0x$read" >>"$TRACING/uprobe_events"
    echo "r:$GROUP/chart_saved $PROGRAM:0x$save" >>"$TRACING/uprobe_events"
    mkdir "$INSTANCE"
    echo 1 >"$INSTANCE/events/$GROUP/enable"
}

stopSaveTrace()
{
    [ -d "$INSTANCE" ] || return 0
    echo 0 >"$INSTANCE/events/$GROUP/enable" || true
    rmdir "$INSTANCE" || true
    echo "-:$GROUP/chart_read" >>"$TRACING/uprobe_events" || true
    echo "-:$GROUP/chart_saved" >>"$TRACING/uprobe_events" || true
}

endSaveTiming()
{
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    stopSaveTrace
    rm -rf "$WORK"
}

saves()
{
    grep -E " $GROUP:chart_(read|saved):| chart_(read|saved):" "$INSTANCE/trace" | awk '
        / chart_read:/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+:$/) { sub(":", "", $i); start = $i } }
        / chart_saved:/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+:$/) { sub(":", "", $i); print start, $i } }'
}

# Waits for the save after the `before`th to end (a minute at most for each of `minutes`, 1 unless
# given), then prints its time in ms.
savedMs()
{
    local before=$1 waited=0
    while [ "$(saves | wc -l)" -le "$before" ]; do
        sleep 0.05
        waited=$((waited + 1))
        ((waited < 1200 * ${2:-1})) || { echo "the save did not end" >&2; exit 1; }
    done
    saves | sed -n "$((before + 1))p" | awk '{ printf "%.3f\n", ($2 - $1) * 1000 }'
}
