#!/usr/bin/env python3
"""Compiles every source of a build's compile_commands.json with clang, syntax only, and prints the
warnings it gives that the build's own compiler does not.

    tools/clang_check.py [build folder, default build] [-j jobs] [--werror] [--only part-of-a-path ...]

The build must have been configured (CMake writes compile_commands.json). Exits non-zero when a file
does not compile or, with --werror, when clang warns about any.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


COPIES = tempfile.mkdtemp(prefix="clang_check_")


def header_copy(path):
    copy = os.path.join(COPIES, hashlib.sha1(path.encode()).hexdigest() + ".hxx")
    if not os.path.exists(copy):
        shutil.copyfile(path, copy)
    return copy


def clang_command(entry, werror):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = ["clang++", "-fsyntax-only", "-Wno-unknown-warning-option"]
    skip = 0
    for i, a in enumerate(args[1:], 1):
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
            continue
        if a in ("-c", "-MD", "-MMD", "-Winvalid-pch") or a.endswith("ccache"):
            continue
        # The build's precompiled header is the other compiler's: clang reads a copy of the header
        # (beside the original it would take the other compiler's file for its own).
        if a == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            out += ["-include", header_copy(args[i + 1])]
            skip = 1
            continue
        if a == args[0]:
            continue
        out.append(a)
    if werror:
        out.append("-Werror")
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("-j", type=int, default=os.cpu_count())
    parser.add_argument("--werror", action="store_true")
    parser.add_argument("--only", action="append", default=[], help="check only the files whose path holds this")
    opts = parser.parse_args()
    with open(os.path.join(opts.build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if not e["file"].endswith("mocs_compilation.cpp")
                   and "/autogen/" not in e["file"] and "_autogen/" not in e["file"]
                   and (not opts.only or any(part in e["file"] for part in opts.only))]
    failed = 0
    warned = 0

    def run(entry):
        cmd = clang_command(entry, opts.werror)
        # ccache's launcher sits before the compiler in the command; drop the compiler itself too.
        cmd = [c for c in cmd if not c.endswith("/c++") and not c.endswith("/g++")]
        return entry["file"], subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.j) as pool:
        for name, result in pool.map(run, entries):
            if result.stderr.strip():
                sys.stdout.write(result.stderr)
                warned += 1
            if result.returncode != 0:
                failed += 1
    shutil.rmtree(COPIES, ignore_errors=True)
    print("clang, syntax only: %d files, %d with warnings, %d failed" % (len(entries), warned, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
