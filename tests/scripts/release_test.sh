#!/usr/bin/env bash
# The release of the repository's HEAD: every download built once, from a
# copy of the commit, with the run's own caches (raylib and the toolchains
# are not built again), and what each holds checked; then the .deb, the
# tarball and the Windows downloads (the zip and the installer) built a
# second time with another home folder, umask, user, time zone and hour, and
# compared byte for byte (diffoscope's summary where they differ). The second
# build takes raylib from a copy of the run's cache in that home (the suite
# built it already); with --all-twice it builds raylib afresh there too.
# Then the checksums, the Debian package with lintian, and that it installs.
#   release_test.sh REPOSITORY               as above
#   release_test.sh REPOSITORY --first-from DIR
#                                             as above, the first build's Windows
#                                             and web downloads taken from DIR
#                                             when it holds them built from this
#                                             commit (the suite's own, made as the
#                                             release makes them: the release
#                                             ctest entry), else built
#   release_test.sh REPOSITORY --all-twice   every download built twice and
#                                             compared (scripts/release --check)
set -euo pipefail
repo="$1" mode="${2:-}" first_from="${3:-}"
top=$(mktemp -d /tmp/tappaloo-release-test-XXXXXX)
chmod 755 "$top"
trap 'rm -rf "$top"' EXIT
git clone -q "$repo" "$top/one"
git clone -q "$repo" "$top/two"
start=$(date +%s)
status=0
fail() { echo "FAIL: $*"; status=1; }

first_parts="package windows web" built=""
if [ "$mode" = --first-from ] && [ "$(cat "$first_from/COMMIT" 2>/dev/null)" = "$(git -C "$repo" rev-parse HEAD)" ]; then
  first_parts=package built="$first_from"
  echo "release test: the Windows and web downloads of the first build are the suite's own of this commit ($built)"
fi
echo "release test: $first_parts (umask 022)"
( umask 022; cd "$top/one"
  TMPDIR="$top" TAPPALOO_RELEASE_OUT="$top/out-one" TAPPALOO_RELEASE_PARTS="$first_parts" \
    TAPPALOO_RELEASE_BUILT="$built" scripts/release >"$top/one.log" 2>&1 ) ||
  { tail -40 "$top/one.log"; exit 1; }
echo "release test: first build $(( $(date +%s) - start )) s"

again="package windows"
[ "$mode" = --all-twice ] && again="package windows web"
echo "release test: $again again (umask 077, another HOME, user, time zone)"
mkdir -p "$top/home-two" "$top/tmp-two"
# The suite's run shares what it built already: raylib from the run's cache
# (copied into the other home, as that user's own), so the second build
# compiles the game alone. --all-twice builds raylib afresh too.
if [ "$mode" != --all-twice ]; then
  cache="${TAPPALOO_CACHE:-${HOME:-/root}/.cache/tappaloo}"
  mkdir -p "$top/home-two/.cache/tappaloo"
  for built in "$cache"/raylib*-p*/.built; do
    [ -f "$built" ] && cp -a "$(dirname "$built")" "$top/home-two/.cache/tappaloo/"
  done
fi
as_other=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  id tappaloo-build >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin tappaloo-build >/dev/null 2>&1 || true
  if id tappaloo-build >/dev/null 2>&1; then
    chown -R tappaloo-build: "$top/two" "$top/home-two" "$top/tmp-two"
    as_other=(setpriv --reuid=tappaloo-build --regid=tappaloo-build --clear-groups)
  fi
fi
( umask 077; cd "$top/two"
  "${as_other[@]}" env -u TAPPALOO_CACHE -u TAPPALOO_RELEASE_BUILT HOME="$top/home-two" USER=builder-two LOGNAME=builder-two TMPDIR="$top/tmp-two" \
    TZ=Asia/Tokyo TAPPALOO_RELEASE_PARTS="$again" TAPPALOO_RELEASE_OUT="$top/tmp-two/out" \
    scripts/release >"$top/two.log" 2>&1 ) ||
  { tail -40 "$top/two.log"; exit 1; }
cp -r "$top/tmp-two/out" "$top/out-two"

# The same bytes, whoever built them, wherever and whenever.
for f in $(cd "$top/out-two" && ls | grep -v '^SHA256SUMS$'); do
  if cmp -s "$top/out-one/$f" "$top/out-two/$f"; then
    echo "same: $f ($(stat -c %s "$top/out-one/$f") bytes)"
  else
    fail "$f differs between the two builds"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$top/out-one/$f" "$top/out-two/$f" 2>/dev/null | head -60 || true
    fi
  fi
done

# What each download holds.
out="$top/out-one"
version=$(sed -n 's/^project(tappaloo VERSION \([0-9.]*\) .*/\1/p' "$top/one/CMakeLists.txt")
arch=$(dpkg --print-architecture)
shipped=$(cd "$top/one/images" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$(ls "$out" | wc -l)" = 7 ] || { fail "expected 7 files"; ls "$out"; }
( cd "$out" && sha256sum --quiet -c SHA256SUMS ) || fail "SHA256SUMS does not match"
# The files under a folder of a listing (one path a line), folders left out.
files_under() { sed -n "s|^$1\(.*[^/]\)\$|\1|p" | LC_ALL=C sort; }
zipped() { python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1"; }
deb="$out/tappaloo_${version}_${arch}.deb"
in_deb=$(dpkg-deb -c "$deb" | awk '{print $6}')
[ "$(files_under '\./usr/share/games/tappaloo/images/' <<<"$in_deb")" = "$shipped" ] ||
  fail "the .deb does not hold every asset file"
for f in usr/games/tappaloo usr/bin/tappaloo-save usr/share/applications/org.example.tappaloo.desktop; do
  grep -qx "\./$f" <<<"$in_deb" || fail "the .deb lacks /$f"
done
tgz="$out/tappaloo-${version}-linux-${arch}.tar.gz"
[ "$(tar -tzf "$tgz" | files_under '[^/]*/')" = "$(files_under '\./usr/' <<<"$in_deb")" ] ||
  fail "the tarball does not hold the .deb's tree"
in_zip=$(zipped "$out/tappaloo-${version}-windows-x64.zip")
grep -qx "tappaloo-${version}-windows-x64/tappaloo.exe" <<<"$in_zip" || fail "the Windows zip lacks tappaloo.exe"
[ "$(files_under "tappaloo-${version}-windows-x64/images/" <<<"$in_zip")" = "$shipped" ] ||
  fail "the Windows zip does not hold every asset file"
setup="tappaloo-${version}-windows-x64-setup.exe"
grep -q "  $setup\$" "$out/SHA256SUMS" || fail "SHA256SUMS does not name the Windows installer"
file "$out/$setup" | grep -q 'PE32+ executable (GUI) x86-64' || fail "the Windows installer is not a 64-bit Windows program"
in_web=$(zipped "$out/tappaloo-${version}-web.zip")
# At its root the three files every version shares, and one folder named for
# the version, holding the rest.
for f in index.html sw.js manifest.webmanifest; do
  grep -qx "$f" <<<"$in_web" || fail "the web zip lacks $f at its root"
done
folder=$(grep -oE '^v-[0-9a-f]{16}/' <<<"$in_web" | sort -u)
[ "$(wc -l <<<"$folder")" = 1 ] || fail "the web zip holds not one version's folder: $folder"
[ "$(grep -vE "^(index\.html|sw\.js|manifest\.webmanifest|${folder}.*)\$" <<<"$in_web")" = "" ] ||
  fail "the web zip holds files outside the version's folder"
for f in index.js index.wasm index.data decoder.js decoder.wasm page/module.js icons/icon-192.png; do
  grep -qx "$folder$f" <<<"$in_web" || fail "the web zip lacks $folder$f"
done
# The songs that come after start-up, in the version's folder: every .mp3 of
# images/ but the default song and the scare sound.
later=$(grep '\.mp3$' <<<"$shipped" | grep -vx 'background.mp3' | grep -vx 'jk.mp3')
[ -n "$later" ] && [ "$(files_under "${folder}songs/" <<<"$in_web")" = "$later" ] ||
  fail "the web zip does not hold every song that comes after start-up in ${folder}songs/"
grep -q "^## $version" "$out/RELEASE-NOTES.md" || fail "RELEASE-NOTES.md is not this version's section"

if lintian --tag-display-limit 0 "$deb" | grep '^E:'; then fail "lintian reports errors"; fi
if [ "$(id -u)" = 0 ]; then
  # It installs (and goes again), as a player would install it.
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null 2>&1 && [ -x /usr/games/tappaloo ] ||
    fail "the package did not install"
  apt-get -o DPkg::Lock::Timeout=600 remove -y -qq tappaloo >/dev/null 2>&1 || true
fi
echo "release test: $(( $(date +%s) - start )) s"
[ $status = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
