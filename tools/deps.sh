#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config qt6-base-dev libsqlite3-dev libsqlitecpp-dev
      libhunspell-dev libxcb1-dev hunspell-en-gb libgtest-dev libgmock-dev libbenchmark-dev poppler-utils sqlite3
      clang clang-format fonts-dejavu-core fonts-noto-cjk)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
