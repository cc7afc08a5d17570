# Shared by scripts/run, scripts/test and scripts/bench: installs what is
# missing, then configures and builds into $build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${TAPPALOO_BUILD:-$root/build}"
prefix="$("$root/scripts/setup" | tail -n 1)"
configure_and_build() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    ${prefix:+-DCMAKE_PREFIX_PATH="$prefix" -Draylib_DIR="$prefix/lib/cmake/raylib"} "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" ${TARGETS:+--target $TARGETS}
}
# An ALSA configuration whose default output is a null device, for machines
# without a sound card (tests and benchmarks only).
use_null_audio() {
  local conf="$build/asound-null.conf"
  mkdir -p "$build"
  printf '</usr/share/alsa/alsa.conf>\npcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$conf"
  export ALSA_CONFIG_PATH="$conf"
}
# Runs a command with a display: the current one, or a virtual one.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 2000x1200x24" "$@"; fi
}
