#!/usr/bin/env bash
# Builds vranker and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
if [ ! -x build/bin/vranker ]; then
  echo "vranker's main window is not built yet: the loop engine, views and tests are, but there is no program to start."
  exit 1
fi
exec build/bin/vranker "$@"
