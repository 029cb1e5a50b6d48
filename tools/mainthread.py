#!/usr/bin/env python3
"""What a process's main thread does after keys are pressed, for the timing scripts under X.

    mainthread.py idle PID QUIET               waits until the main thread has stood idle (asleep,
                                               not on the disk) for QUIET seconds
    mainthread.py press-idle PID QUIET KEY...  presses the keys, then prints the seconds from the
                                               press to the last moment the main thread ran
                                               before it stood idle for QUIET seconds
    mainthread.py press-end PID KEY...         presses the keys, then prints the seconds from the
                                               press to the end of the process

Keys are X keysym names (Return, Alt_L, F4): pressed in turn, then released in reverse, through
the XTest extension as xdotool sends them, without starting a process.
"""
import ctypes
import sys
import time


def ran(pid):
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:  # gone, between the look and the read too
        return "X"


def press(keys):
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(k.encode())) for k in keys]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    start = time.time()
    x11.XSync(display, 0)
    return start


def last_run_before_idle(pid, quiet):
    last, last_at = ran(pid), time.time()
    while True:
        time.sleep(0.002)
        n, t = ran(pid), time.time()
        if n != last:
            last, last_at = n, t
        elif t - last_at > quiet and state(pid) == "S":
            return last_at


def main():
    command, pid = sys.argv[1], sys.argv[2]
    if command == "idle":
        last_run_before_idle(pid, float(sys.argv[3]))
    elif command == "press-idle":
        start = press(sys.argv[4:])
        print("%.3f" % (last_run_before_idle(pid, float(sys.argv[3])) - start))
    elif command == "press-end":
        start = press(sys.argv[3:])
        while state(pid) not in ("Z", "X"):
            time.sleep(0.001)
        print("%.3f" % (time.time() - start))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
