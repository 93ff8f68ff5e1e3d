#!/bin/sh
# Makes the demonstration installation in ROOT (which must not exist or be empty) filled to
# 100,000 customers and 100,000 orders, with order 0200000 of 500 lines.
#
#   bench/views/make_big_installation.sh BUILD-DIR ROOT
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD-DIR ROOT" >&2
    exit 2
fi
"$1/bench/views/fill_installation" "$2"
