#!/usr/bin/env bash
# The game built against raylib as Debian ships it, without the game's
# patches (the route of an installed raylib 6.x): it configures, says once
# that the window keeps its depth buffer, builds, and plays to its main
# screen, clicked and quit as the game tests play the game's own build.
#   unpatched_raylib_test.sh <source folder> <game_tests program> <build folder>
set -euo pipefail
src="$1" game_tests="$2" out="$3"
prefix="$("$src/scripts/lib/raylib-build" raylib-plain | tail -n 1)"
said="$(cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
          -Draylib_DIR="$prefix/lib/cmake/raylib" -DTAPPALOO_TESTS=OFF -DTAPPALOO_BENCH=OFF)"
if ! grep -q "keeps a depth buffer" <<<"$said"; then
  echo "FAIL: configuring against $prefix did not say that the window keeps its depth buffer"
  exit 1
fi
cmake --build "$out" -j"$(nproc)" --target tappaloo >/dev/null
TAPPALOO_GAME_BINARY="$out/tappaloo" "$game_tests" --gtest_filter=GameBinary.StartsPlaysAndQuitsOnEscape
