# Functions shared by the scripts and tools/make-assets. Sourcing this file
# defines them and does nothing else.

# The repository's root folder.
tappaloo_root() {
  (cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
}

# Installs those of the named Debian packages that are missing, as root or
# through sudo, waiting for another apt that holds the lock.
#   install_packages <who is asking> <package>...
install_packages() {
  local who="$1" p sudo="" missing=()
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "$who: installing ${missing[*]}" >&2
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}" >&2
}

# Makes ready a build for this machine: installs what is missing and sets
# root (and enters it), build ($TAPPALOO_BUILD, or build/) and prefix (the
# raylib to build against; empty for an installed one).
start_native_build() {
  root="$(tappaloo_root)"
  cd "$root"
  build="${TAPPALOO_BUILD:-$root/build}"
  prefix="$("$root/scripts/lib/setup" | tail -n 1)"
}

# Configures and builds the game's tree (Release) into a folder:
#   configure_and_build <folder> <raylib prefix, or ""> [cmake arguments]
#   TARGETS="a b"           build only these targets
#   CMAKE_WRAPPER=emcmake   run the configure step under this command
configure_and_build() {
  local dir="$1" raylib="$2"
  shift 2
  ${CMAKE_WRAPPER:-} cmake -S "$(tappaloo_root)" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    ${raylib:+-DCMAKE_PREFIX_PATH="$raylib" -Draylib_DIR="$raylib/lib/cmake/raylib"} "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" ${TARGETS:+--target $TARGETS}
}

# The project's version as a configured build folder has it.
built_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# An ALSA configuration whose default output is a null device, for machines
# without a sound card (tests and benchmarks only); kept in the given folder.
use_null_audio() {
  local conf="$1/asound-null.conf"
  mkdir -p "$1"
  printf '</usr/share/alsa/alsa.conf>\npcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$conf"
  export ALSA_CONFIG_PATH="$conf"
}

# An audio output that plays in real time, for tests and benchmarks: a
# PulseAudio daemon of our own with a null sink (it paces like a sound card,
# so no audio thread spins a core and a sound plays for its real length),
# stopped when the calling script exits. The ALSA null output stays as the
# fallback for programs that cannot reach the daemon.
#   use_test_audio <folder for its files>
use_test_audio() {
  use_null_audio "$1"
  command -v pulseaudio >/dev/null || return 0
  local run="$1/pulse-run"
  mkdir -p "$run" && chmod 700 "$run"
  export XDG_RUNTIME_DIR="$run" PULSE_LATENCY_MSEC=20
  pulseaudio --kill >/dev/null 2>&1 || true
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
    --load=module-null-sink --load=module-native-protocol-unix >/dev/null 2>&1 || return 0
  at_exit 'pulseaudio --kill >/dev/null 2>&1 || true'
}

# Runs a command when the calling script exits, after those given before.
at_exit() {
  _at_exit="${_at_exit:-}$1;"
  trap "$_at_exit" EXIT
}

# Runs a command with a display: the current one, or a virtual one. An X
# server resets when its last client leaves and drops a client that connects
# meanwhile: the tests' server never resets (-noreset), so a game restarted
# on it always gets its window.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 2000x1200x24 -noreset" "$@"; fi
}
