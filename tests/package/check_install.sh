#!/bin/sh
# Installs the library from the build tree into a scratch prefix and builds a
# consumer against it twice: through find_package(Ostrel) and through
# pkg-config. Usage: check_install.sh BUILD_DIR
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" --component dev >/dev/null
# Headers under one folder of the project's own name, nothing else at the top.
test -f "$scratch/prefix/include/ostrel/geodesy/utm.h"
test "$(ls "$scratch/prefix/include")" = "ostrel"

# The datum shift reads the grid the runtime package installs; here, the
# source tree's.
export OSTREL_DATA_DIR="$here/../../data"

cmake -S "$here/consumer" -B "$scratch/cmake-build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
by_cmake=$("$scratch/cmake-build/consumer")

pc=$(find "$scratch/prefix" -name ostrel.pc)
export PKG_CONFIG_PATH="$(dirname "$pc")"
# shellcheck disable=SC2046
c++ -std=c++20 "$here/consumer/main.cpp" -o "$scratch/by-pkg-config" \
  $(pkg-config --cflags --libs ostrel)
by_pkg_config=$("$scratch/by-pkg-config")

expected="11U | 5658123.120|  705368.870|0|   500000.00|51.000058 -114.000987"
for got in "$by_cmake" "$by_pkg_config"; do
  if [ "$got" != "$expected" ]; then
    echo "consumer printed '$got', expected '$expected'" >&2
    exit 1
  fi
done
echo "installed library works through find_package and pkg-config"
