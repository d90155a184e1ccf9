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

check "the description is the text, without list separators" \
  bash -c '! dpkg-deb -f "$0" Description | grep -q ";"' "$deb"

# The unpacked programs run from where they were unpacked: no path of the
# build's configured prefix may be needed.
home="$scratch/home"
mkdir -p "$home"
run_env=(env -u APPDATA -u XDG_CONFIG_HOME HOME="$home" WINEPREFIX="$home/prefix")
cli="$root/usr/bin/zestwick-cli"
check "the unpacked zestwick-cli --help runs" \
  bash -c '"$@" >"$HOME/help.out" 2>&1 && grep -q "^usage: zestwick-cli" "$HOME/help.out"' _ "${run_env[@]}" "$cli" --help
check "the unpacked zestwick-cli get_status runs" \
  bash -c '"$@" >"$HOME/status.out" 2>"$HOME/status.err" && grep -q "\"prefs\"" "$HOME/status.out"' _ "${run_env[@]}" "$cli" get_status
if ! "${run_env[@]}" "$cli" --help >/dev/null 2>&1; then "${run_env[@]}" "$cli" --help 2>&1 | head -n 3 >&2; fi
# read_profiles is the one command the small front program answers itself.
client="$home/prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_"
mkdir -p "$client/WTF/Account/MAIN/SavedVariables"
echo MZ >"$client/Wow.exe"
printf 'ZestwickDB = {\n\t["b"] = { 2, 1 },\n\t["a"] = "x",\n}\n' >"$client/WTF/Account/MAIN/SavedVariables/Zestwick.lua"
sv_args=$(printf '{"svPath":"%s/WTF/Account/MAIN/SavedVariables/Zestwick.lua"}' "$client")
check "the unpacked zestwick-cli read_profiles reads a detected file" \
  bash -c 'test "$("$@")" = "{\"a\":\"x\",\"b\":[2,1]}"' _ "${run_env[@]}" "$cli" read_profiles "$sv_args"

# Signed in against the guild stand-in (in a private session only: the
# sign-in goes to the session's Secret Service), watch starts its scheduler
# and ends with 0 on SIGTERM.
if [ -n "${ZW_PRIVATE_SESSION:-}" ] && [ -x "${ZW_DEVSERVER:-}" ] && [ -x "${ZW_TEST_BROWSER:-}" ]; then
  "$ZW_DEVSERVER" --auto-redirect --port-file "$scratch/port" >"$scratch/devserver.log" 2>&1 &
  devserver=$!
  trap 'kill "$devserver" 2>/dev/null; rm -rf "$scratch"' EXIT
  for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
  base="http://127.0.0.1:$(cat "$scratch/port")"
  check "the unpacked zestwick-cli pair signs in" \
    "${run_env[@]}" ZESTWICK_BASE_URL="$base" BROWSER="$ZW_TEST_BROWSER" "$cli" pair
  "${run_env[@]}" ZESTWICK_BASE_URL="$base" "$cli" watch 2>"$scratch/watch.err" &
  watch=$!
  started=no
  for _ in $(seq 300); do
    if grep -q "auto-sync started" "$scratch/watch.err"; then started=yes; break; fi
    kill -0 "$watch" 2>/dev/null || break
    sleep 0.1
  done
  check "the unpacked zestwick-cli watch starts" test "$started" = yes
  kill -TERM "$watch" 2>/dev/null || true
  watch_status=0
  wait "$watch" || watch_status=$?
  check "watch ends with 0 on SIGTERM" test "$watch_status" = 0
  [ "$started" = yes ] && [ "$watch_status" = 0 ] || cat "$scratch/watch.err" >&2
  "${run_env[@]}" ZESTWICK_BASE_URL="$base" "$cli" logout >/dev/null 2>&1 || true
else
  echo "watch not run: needs the private session, ZW_DEVSERVER and ZW_TEST_BROWSER"
fi
if command -v systemd-analyze >/dev/null 2>&1; then
  # The unit as installed, its ExecStart pointed at the unpacked program (a
  # user manager's check cannot take another root): no complaint, and a
  # program there to run.
  mkdir -p "$scratch/unit" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  sed "s#^ExecStart=/usr/bin/zestwick-cli#ExecStart=$root/usr/bin/zestwick-cli#" "$unit" >"$scratch/unit/zestwick-watch.service"
  verify_out=$(XDG_RUNTIME_DIR="$scratch/runtime" systemd-analyze verify --user "$scratch/unit/zestwick-watch.service" 2>&1) &&
    verified=yes || verified=no
  check "systemd-analyze verifies the unit" test "$verified" = yes -a -z "$verify_out"
  [ -z "$verify_out" ] || echo "$verify_out" >&2
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed: $(basename "$deb")"
