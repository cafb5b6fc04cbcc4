#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Mervolt and starts it. Run from the repository as root on a fresh
# Debian 12 machine: it installs whatever is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOLT_BUILD_TESTS=OFF -DMERVOLT_BUILD_BENCH=OFF
cmake --build build --target mervolt
exec build/app/mervolt "$@"
