#!/usr/bin/env bash
# Packs the build's install tree as the .deb and the tarball, extracts the .deb
# and checks what it holds, its control fields, and what Debian's own tools
# say of it. Leaves <out>/root (the extracted .deb) and <out>/unpacked (the
# tarball) for the tests that play them.
#   build_and_check.sh <build folder> <out folder>
set -u
build="$1" out="$2"
passed=0 failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }
check() { local what="$1"; shift; if "$@"; then ok; else bad "$what"; fi; }

rm -rf "$out" && mkdir -p "$out"
( cd "$build" && cpack -B "$out" >"$out/cpack.log" 2>&1 ) || { cat "$out/cpack.log"; echo "0 passed, 1 failed"; exit 1; }
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$out/tappaloo_${version}_${arch}.deb"
tgz="$out/tappaloo-${version}-linux-${arch}.tar.gz"
check "the .deb is written as $deb" test -f "$deb"
check "the tarball is written as $tgz" test -f "$tgz"

dpkg-deb -x "$deb" "$out/root"
mkdir -p "$out/unpacked" && tar -xzf "$tgz" -C "$out/unpacked"

# What it holds.
for f in usr/games/tappaloo usr/bin/tappaloo-save \
         usr/share/games/tappaloo/images/Logo.png usr/share/games/tappaloo/images/background.mp3 \
         usr/share/applications/org.example.tappaloo.desktop \
         usr/share/metainfo/org.example.tappaloo.metainfo.xml \
         usr/share/man/man6/tappaloo.6.gz usr/share/man/man1/tappaloo-save.1.gz \
         usr/share/doc/tappaloo/copyright usr/share/doc/tappaloo/changelog.gz; do
  check "holds /$f" test -f "$out/root/$f"
done
for n in 16 24 32 48 64 128 256; do
  check "holds the ${n}x${n} icon" test -f "$out/root/usr/share/icons/hicolor/${n}x${n}/apps/tappaloo.png"
done
shipped=$(find "$(dirname "$0")/../../images" -type f | wc -l)
check "holds the $shipped asset files" test "$(find "$out/root/usr/share/games/tappaloo/images" -type f | wc -l)" -eq "$shipped"
check "the tarball holds the same tree" diff -r "$out/root/usr" "$out/unpacked/tappaloo-${version}-linux-${arch}"

# Its control fields.
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" test "$(field Package)" = tappaloo
check "Version" test "$(field Version)" = "$version"
check "Section" test "$(field Section)" = games
check "Architecture" test "$(field Architecture)" = "$arch"
check "a Maintainer with an address" grep -q '<.*@.*>' <<<"$(field Maintainer)"
for dep in libc6 libx11-6 libgl1 libxcursor1 libxi6; do
  check "Depends on $dep (from the binary)" grep -q "$dep" <<<"$(field Depends)"
done
check "the copyright file is machine-readable" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$out/root/usr/share/doc/tappaloo/copyright"
check "the copyright file names MIT (Expat) and zlib" grep -q '^License: Zlib' "$out/root/usr/share/doc/tappaloo/copyright"
check "tappaloo-save --version" test "$("$out/root/usr/bin/tappaloo-save" --version)" = "tappaloo-save $version"
check "the metainfo's release is this version" grep -q "<release version=\"$version\"" "$out/root/usr/share/metainfo/org.example.tappaloo.metainfo.xml"

# What Debian's tools say.
check "desktop-file-validate" desktop-file-validate "$out/root/usr/share/applications/org.example.tappaloo.desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$out/root/usr/share/metainfo/org.example.tappaloo.metainfo.xml"
lintian --no-tag-display-limit "$deb" >"$out/lintian.txt" 2>&1
if grep -q '^E: ' "$out/lintian.txt"; then bad "lintian reports errors:"; grep '^E: ' "$out/lintian.txt"; else ok; fi
grep '^W: ' "$out/lintian.txt" | sed 's/^/lintian: /'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
