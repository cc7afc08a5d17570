#!/usr/bin/env bash
# Builds the release of the repository's HEAD twice, in two folders, with two
# home folders (so raylib is built afresh in each), two umasks, at two times,
# the second as another user where the machine allows it, and compares every
# file byte for byte; diffoscope's summary for any that differ. Then checks
# the checksums, the Debian package with lintian, and that it installs.
#   release_test.sh REPOSITORY
set -euo pipefail
repo="$1"
top=$(mktemp -d /tmp/tappaloo-release-test-XXXXXX)
chmod 755 "$top"
trap 'rm -rf "$top"' EXIT
git clone -q "$repo" "$top/one"
git clone -q "$repo" "$top/two"
start=$(date +%s)

echo "release test: first build (umask 022, HOME $top/home-one)"
mkdir -p "$top/home-one"
( umask 022; cd "$top/one"
  HOME="$top/home-one" USER=builder-one LOGNAME=builder-one TMPDIR="$top" \
    TAPPALOO_RELEASE_OUT="$top/out-one" scripts/release >"$top/one.log" 2>&1 ) ||
  { tail -40 "$top/one.log"; exit 1; }

echo "release test: second build (umask 077, HOME $top/home-two, another user)"
mkdir -p "$top/home-two" "$top/tmp-two"
as_other=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  id tappaloo-build >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin tappaloo-build >/dev/null 2>&1 || true
  if id tappaloo-build >/dev/null 2>&1; then
    chown -R tappaloo-build: "$top/two" "$top/home-two" "$top/tmp-two"
    as_other=(setpriv --reuid=tappaloo-build --regid=tappaloo-build --clear-groups)
  fi
fi
( umask 077; cd "$top/two"
  "${as_other[@]}" env HOME="$top/home-two" USER=builder-two LOGNAME=builder-two TMPDIR="$top/tmp-two" \
    TAPPALOO_RELEASE_OUT="$top/tmp-two/out" scripts/release >"$top/two.log" 2>&1 ) ||
  { tail -40 "$top/two.log"; exit 1; }
cp -r "$top/tmp-two/out" "$top/out-two"

status=0
for f in $(cd "$top/out-one" && ls); do
  if cmp -s "$top/out-one/$f" "$top/out-two/$f"; then
    echo "same: $f ($(stat -c %s "$top/out-one/$f") bytes)"
  else
    echo "DIFFERENT: $f"
    status=1
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$top/out-one/$f" "$top/out-two/$f" 2>/dev/null | head -60 || true
    fi
  fi
done
[ "$(ls "$top/out-one" | wc -l)" = 6 ] || { echo "expected 6 files"; ls "$top/out-one"; status=1; }
( cd "$top/out-one" && sha256sum -c SHA256SUMS ) || status=1
lintian --tag-display-limit 0 "$top"/out-one/*.deb | grep '^E:' && status=1
if [ "$(id -u)" = 0 ]; then
  # It installs (and goes again), as a player would install it.
  apt-get install -y -qq "$top"/out-one/*.deb >/dev/null 2>&1 && [ -x /usr/games/tappaloo ] ||
    { echo "the package did not install"; status=1; }
  apt-get remove -y -qq tappaloo >/dev/null 2>&1 || true
fi
echo "release test: $(( $(date +%s) - start )) s"
[ $status = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
