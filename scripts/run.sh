#!/usr/bin/env bash
# Builds the program and starts it on the demonstration installation, making that
# installation first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo="${ZENTU_DEMO_DIR:-$HOME/zentu-demo}"
exec build/src/app/zentu --demo "$demo"
