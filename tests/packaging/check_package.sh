#!/usr/bin/env bash
# Builds the .deb of the build tree given as the only argument, unpacks it with
# dpkg-deb into a scratch root and checks what a player's machine would get:
# the programs, the desktop entry, the icons, valid AppStream metadata, the
# systemd user unit, Debian package names in Depends, and no stand-in.
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zw-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what" >&2
    failures=$((failures + 1))
  fi
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'zestwick-companion_*.deb' | head -n1)
[ -n "$deb" ] || { echo "FAIL: no .deb was built" >&2; cat "$scratch/cpack.log" >&2; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"

check "package name" test "$(dpkg-deb -f "$deb" Package)" = zestwick-companion
check "package version" test "$(dpkg-deb -f "$deb" Version)" = 0.18.2

for f in usr/bin/zestwick-companion usr/bin/zestwick-cli usr/libexec/zestwick-companion/zestwick-cli-full; do
  check "$f is an executable file" test -x "$root/$f" -a -f "$root/$f"
done
for size in 16 24 32 48 64 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/zestwick-companion.png"
  check "icon $size" test -f "$icon"
  # The PNG header's width and height (big-endian at bytes 16 and 20).
  [ -f "$icon" ] && check "icon $size is ${size}x${size}" \
    test "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
done
check "scalable icon" test -f "$root/usr/share/icons/hicolor/scalable/apps/zestwick-companion.svg"

desktop="$root/usr/share/applications/com.zestwick.companion.desktop"
check "desktop entry" test -f "$desktop"
check "desktop entry is valid" desktop-file-validate "$desktop"
check "desktop entry runs the program" grep -qx 'Exec=zestwick-companion' "$desktop"
check "desktop entry names the installed icon" grep -qx 'Icon=zestwick-companion' "$desktop"

metainfo="$root/usr/share/metainfo/com.zestwick.companion.metainfo.xml"
check "AppStream metadata" test -f "$metainfo"
check "AppStream metadata is valid" appstreamcli validate --no-net --pedantic "$metainfo"
check "AppStream launchable is the desktop entry" \
  grep -q '<launchable type="desktop-id">com.zestwick.companion.desktop</launchable>' "$metainfo"

unit="$root/usr/lib/systemd/user/zestwick-watch.service"
check "systemd user unit" test -f "$unit"
check "unit runs the installed command line" grep -qx 'ExecStart=/usr/bin/zestwick-cli watch' "$unit"
check "unit starts with the graphical session" grep -qx 'WantedBy=graphical-session.target' "$unit"

# Nothing else: no stand-in, no tests, no headers or static libraries.
listing=$(cd "$root" && find . -type f | sort)
expected=$(printf '%s\n' \
  ./usr/bin/zestwick-cli ./usr/bin/zestwick-companion ./usr/libexec/zestwick-companion/zestwick-cli-full \
  ./usr/lib/systemd/user/zestwick-watch.service \
  ./usr/share/applications/com.zestwick.companion.desktop \
  ./usr/share/icons/hicolor/scalable/apps/zestwick-companion.svg \
  ./usr/share/metainfo/com.zestwick.companion.metainfo.xml \
  $(for s in 16 24 32 48 64 256; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/zestwick-companion.png"; done) | sort)
if [ "$listing" != "$expected" ]; then
  echo "FAIL: the package holds other files than expected:" >&2
  diff <(echo "$expected") <(echo "$listing") >&2 || true
  failures=$((failures + 1))
fi
check "no stand-in in the package" test -z "$(dpkg-deb -c "$deb" | grep -i devserver || true)"

# Depends: Debian's names of the libraries the programs link, each a package
# this system knows.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libgtk-3-0 libwebkit2gtk-4.1-0 libayatana-appindicator3-1 libsecret-1-0 libcurl4 liblua5.4-0 \
           libsodium23 libc6; do
  check "Depends names $lib" grep -qE "(^|, )$lib( |,|$)" <<<"$depends"
done
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  for alternative in ${entry//|/ }; do
    case "$alternative" in (\(*|*\)|'>='|'<='|'='|'<<'|'>>') continue ;; esac
    check "Depends entry $alternative is a Debian package" dpkg-query -W "$alternative" >/dev/null 2>&1
  done
done
check "Recommends the keyring and the URL handler" \
  test "$(dpkg-deb -f "$deb" Recommends)" = "gnome-keyring, xdg-utils"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed: $(basename "$deb")"
