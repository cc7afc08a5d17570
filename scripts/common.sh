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
# An audio output that plays in real time, for tests and benchmarks: a
# PulseAudio daemon of our own with a null sink (it paces like a sound card,
# so no audio thread spins a core and a sound plays for its real length),
# stopped when the calling script exits. The ALSA null output stays as the
# fallback for programs that cannot reach the daemon.
use_test_audio() {
  use_null_audio
  command -v pulseaudio >/dev/null || return 0
  local run="$build/pulse-run"
  mkdir -p "$run" && chmod 700 "$run"
  export XDG_RUNTIME_DIR="$run" PULSE_LATENCY_MSEC=20
  pulseaudio --kill >/dev/null 2>&1 || true
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
    --load=module-null-sink --load=module-native-protocol-unix >/dev/null 2>&1 || return 0
  trap 'pulseaudio --kill >/dev/null 2>&1 || true' EXIT
}
# Runs a command with a display: the current one, or a virtual one.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 2000x1200x24" "$@"; fi
}
