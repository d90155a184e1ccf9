#!/usr/bin/env bash
# zestwick-cli.exe under Wine answers as the Linux zestwick-cli does on the
# same folders: set_prefs (a custom root), detect_installs and read_profiles
# (a detected file, an empty one and one outside every client), each program
# with a preferences folder of its own. Then each program, against a fresh
# guild stand-in of its own so both meet the same answers, signs in (pair,
# with a browser program of its own system that follows the stand-in's
# redirect to the loopback callback), syncs the demo client (sync_now) and
# signs out (logout); compared are the answers, what the sync wrote into the
# client (data.lua and the data addon's files, the raid maps' slot index and
# textures), the preferences the window shows, and what the stand-in received
# (the upload body, the requests in order, the sign-ins left).
# Run one at a time (the Windows program's preferences and sign-in live in the
# Wine prefix), inside scripts/session (the Linux program keeps its sign-in in
# the Secret Service).
# Usage: cli_matches_linux.sh WINDOWS_CLI LINUX_CLI WINE_RUN GUILD_DEVSERVER
#          LINUX_BROWSER WINDOWS_BROWSER DEMO_CLIENT TEXTURE_DIFF
set -euo pipefail
windows_cli="$1" linux_cli="$2" wine_run="$3" guild_devserver="$4" linux_browser="$5" windows_browser="$6"
demo_client="$7" texture_diff="$8"
for program in "$linux_cli" "$guild_devserver" "$linux_browser" "$texture_diff"; do
  if [ ! -x "$program" ]; then
    echo "missing from the Linux build: $program (build the dev preset first)" >&2
    exit 1
  fi
done
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "no D-Bus session for the Linux program's Secret Service: run this under scripts/session" >&2
  exit 1
fi

# Wine gives its programs the prefix's own APPDATA whatever the caller sets:
# the Windows program's preferences start empty by removing its folder there.
appdata_windows="$("$wine_run" --prefix)/drive_c/users/$(id -un)/AppData/Roaming/ZestwickCompanion"
rm -rf "$appdata_windows"

# The maps' text asks for sans-serif: fontconfig gives the Linux program DejaVu
# Sans; the Windows program reads the user's font folder for "Segoe UI". The
# same font files under that name make the two textures comparable.
user_fonts="$("$wine_run" --prefix)/drive_c/users/$(id -un)/AppData/Local/Microsoft/Windows/Fonts"
mkdir -p "$user_fonts"
for face in DejaVuSans DejaVuSans-Bold; do
  "$(dirname "$texture_diff")/zw-test-renamed-font" "/usr/share/fonts/truetype/dejavu/$face.ttf" \
    "$user_fonts/zw-test-segoe-ui-$face.ttf" "Segoe UI"
done

work=$(mktemp -d)
# Both programs keep their sign-in in the system's store (the Secret Service;
# the Credential Manager of the Wine prefix), which this test shares with
# nothing that runs beside it: each program signs out with no service to reach
# (logout forgets the stored entry whatever the service says) before and after.
forget_sign_ins() {
  base_url=$no_service
  run_linux logout >/dev/null
  run_windows logout >/dev/null
}
standin_pid=""
cleanup() {
  [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true
  forget_sign_ins
  rm -rf "$work" "$appdata_windows"
}
trap cleanup EXIT
games="$work/games"
client="$games/_forever_"
mkdir -p "$work/home" "$client/WTF/Account/Fresh/SavedVariables" "$client/WTF/Account/Main/SavedVariables" \
         "$client/WTF/Account/Alt/SavedVariables" "$work/elsewhere"
printf 'MZ' >"$client/Wow.exe"
printf 'print("noise")\nZestwickDB = {\n\t["characters"] = {\n\t\t["Ann-Firemaw"] = {\n\t\t\t["name"] = "Ann",\n\t\t\t["level"] = 60,\n\t\t},\n\t},\n\t["note"] = "caf\xc3\xa9 \\226\\152\\131",\n}\n' \
  >"$client/WTF/Account/Main/SavedVariables/Zestwick.lua"
printf 'ZestwickDB = { schemaVersion = 2, acks = { a1 = 1717268700 } }\n' \
  >"$client/WTF/Account/Alt/SavedVariables/Zestwick.lua"
printf 'ZestwickDB = { stolen = true }\n' >"$work/elsewhere/Zestwick.lua"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
json_string() { local s="${1//\\/\\\\}"; printf '"%s"' "$s"; }

# The guild service the programs talk to; nothing listens on port 9 (the
# discard port), so the commands that need no service fail fast there.
no_service=http://127.0.0.1:9
base_url=$no_service

# run_linux / run_windows COMMAND [JSON-ARGS]: one command in one program;
# prints its answers (standard error first, as written) and "exit N" on failure,
# Windows paths rewritten.
run_linux() {
  env -u WINEPREFIX HOME="$work/home" APPDATA="$work/appdata-linux" ZESTWICK_BASE_URL="$base_url" \
    BROWSER="$linux_browser" "$linux_cli" "$@" 2>&1 || echo "exit $?"
}
run_windows() {
  env -u WINEPREFIX ZESTWICK_BASE_URL="$base_url" BROWSER="$(windows_path "$windows_browser")" \
    "$wine_run" "$windows_cli" "$@" 2>&1 | tr -d '\r' | linux_paths || echo "exit $?"
}
# Windows paths as JSON writes them (Z:\\tmp\\x) back to the Linux paths they name.
linux_paths() { sed -e 's#Z:\\\\#/#g' -e 's#\\\\#/#g'; }

# Wine's services keep the standard error of the program that started them;
# started inside $(...) they would hold the capture open for ever. The wine
# fixture starts them (scripts/wine-run --start); this does it when run alone.
"$wine_run" "$windows_cli" --help </dev/null >/dev/null 2>&1

failures=0
compare() {  # compare LABEL LINUX-ANSWER WINDOWS-ANSWER
  if [ "$2" == "$3" ]; then
    echo "same: $1: $2"
  else
    echo "DIFFERENT: $1" >&2
    echo "  linux:   $2" >&2
    echo "  windows: $3" >&2
    failures=$((failures + 1))
  fi
}

compare set_prefs \
  "$(run_linux set_prefs "{\"fields\":{\"roots\":[$(json_string "$games")]}}")" \
  "$(run_windows set_prefs "{\"fields\":{\"roots\":[$(json_string "$(windows_path "$games")")]}}")"
compare detect_installs "$(run_linux detect_installs)" "$(run_windows detect_installs)"
for sv in "$client/WTF/Account/Main/SavedVariables/Zestwick.lua" "$client/WTF/Account/Alt/SavedVariables/Zestwick.lua" \
          "$client/WTF/Account/Fresh/SavedVariables/Zestwick.lua" "$work/elsewhere/Zestwick.lua"; do
  compare "read_profiles ${sv#"$work"/}" \
    "$(run_linux read_profiles "{\"svPath\":$(json_string "$sv")}")" \
    "$(run_windows read_profiles "{\"svPath\":$(json_string "$(windows_path "$sv")")}")"
done
compare "unknown command" "$(run_linux no_such_command)" "$(run_windows no_such_command)"

# pair and sync_now: each program's sign-in starts and ends forgotten.
forget_sign_ins

sync_games="$work/sync-games"
demo="$sync_games/_forever_"

# start_standin FOLDER: a fresh stand-in that redirects the sign-in page to the
# callback at once (no one to click), on a port the system chooses.
start_standin() {
  rm -f "$1/port"
  "$guild_devserver" --auto-redirect --port-file "$1/port" >"$1/standin.log" 2>&1 </dev/null &
  standin_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$1/port" ] && break
    kill -0 "$standin_pid" 2>/dev/null || { cat "$1/standin.log" >&2; exit 1; }
    sleep 0.05
  done
  [ -s "$1/port" ] || { echo "the guild stand-in did not start listening" >&2; exit 1; }
  base_url="http://127.0.0.1:$(cat "$1/port")"
}
# standin_get PATH: the body of the stand-in's answer to GET PATH (bash's own
# TCP connection: no HTTP program beyond the ones under test is needed).
standin_get() {
  local connection
  exec {connection}<>"/dev/tcp/127.0.0.1/${base_url##*:}"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$1" >&"$connection"
  timeout 30 sed '1,/^\r$/d' <&"$connection"
  exec {connection}<&-
}
stop_standin() {
  kill "$standin_pid" 2>/dev/null || true
  wait "$standin_pid" 2>/dev/null || true
  standin_pid=""
  base_url=$no_service
}

# pair_and_sync SIDE: in the program of SIDE (linux or windows), on a fresh
# copy of the demo client at the same place for both, against a fresh
# stand-in: signs in, syncs, signs out, and keeps the answers, the written
# client files, the preferences and what the stand-in received under $work/SIDE.
pair_and_sync() {
  local side="$1" run="run_$1" out="$work/$1" roots
  mkdir -p "$out"
  rm -rf "$sync_games"
  mkdir -p "$demo"
  cp -R "$demo_client/." "$demo/"
  printf 'MZ' >"$demo/Wow.exe"
  if [ "$side" == windows ]; then roots=$(json_string "$(windows_path "$sync_games")"); else roots=$(json_string "$sync_games"); fi
  start_standin "$out"
  "$run" set_prefs "{\"fields\":{\"roots\":[$roots]}}" >"$out/set_prefs"
  "$run" pair >"$out/pair"
  "$run" pair_status >"$out/pair_status"
  "$run" sync_now >"$out/sync_now"
  cp -R "$demo/Interface/AddOns/ZestwickData" "$out/data" 2>/dev/null || mkdir -p "$out/data"
  "$run" logout >"$out/logout"
  "$run" pair_status >"$out/pair_status_after_logout"
  standin_get /__control/uploads >"$out/uploads"
  standin_get /__control/requests >"$out/requests"
  standin_get /__control/state >"$out/standin_state"
  stop_standin
  if [ "$side" == windows ]; then
    linux_paths <"$appdata_windows/config.json" >"$out/config.json" 2>/dev/null || true
  else
    cat "$work/appdata-linux/ZestwickCompanion/config.json" >"$out/config.json" 2>/dev/null || true
  fi
  forget_sign_ins
}
pair_and_sync linux
pair_and_sync windows

# What may differ, and why:
# - times ("at" and "pairedAt" as RFC 3339 text, every receivedAt in data.lua,
#   the file's own and those the stand-in stamps on its lists): each program
#   runs at its own moment;
# - the upload digest in the preferences: it covers the sign-in's pairedAt;
#   the uploaded body itself is compared whole, as the stand-in received it;
# - the User-Agent of the sign-in page's request: the browser's, not ours;
# - Windows paths (Z:\...), written as the Linux paths they name (run_windows).
# The tokens the stand-in makes up never reach an answer, a file or its log.
# - the pixels of the rendered map textures: the Windows build draws with its
#   own renderer (zw-test-texture-diff states the tolerance: edges and text
#   hinting); which slots hold which maps, and the empty slots, are the same.
normalise() {
  sed -E -e 's/"(at|pairedAt)":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?\+00:00"/"\1":"TIME"/g' \
         -e 's/receivedAt = [0-9]+/receivedAt = TIME/g' \
         -e 's/"digest":"[0-9a-f]{64}"/"digest":"DIGEST"/g' \
         -e 's#http://127\.0\.0\.1:[0-9]+/api/auth/companion/start\?[^"]*#SIGN-IN-ADDRESS#g' \
         -e 's#("path":"/api/auth/companion/start","status":[0-9]+,"userAgent":)"[^"]*"#\1"BROWSER"#'
}
for answer in set_prefs pair pair_status sync_now logout pair_status_after_logout; do
  compare "$answer (demo client, own stand-in)" "$(normalise <"$work/linux/$answer")" "$(normalise <"$work/windows/$answer")"
done
compare "preferences after sync_now" "$(normalise <"$work/linux/config.json")" "$(normalise <"$work/windows/config.json")"
compare "upload body the stand-in received" "$(cat "$work/linux/uploads")" "$(cat "$work/windows/uploads")"
compare "requests the stand-in received" "$(normalise <"$work/linux/requests")" "$(normalise <"$work/windows/requests")"
compare "the stand-in's sign-ins after logout" "$(cat "$work/linux/standin_state")" "$(cat "$work/windows/standin_state")"
compare "files of the data addon" "$(cd "$work/linux/data" && find . -type f | sort)" \
  "$(cd "$work/windows/data" && find . -type f | sort)"
compare "data.lua" "$(normalise <"$work/linux/data/data.lua")" "$(normalise <"$work/windows/data/data.lua")"
compare "the maps' slot index" "$(cat "$work/linux/data/maps/index.json")" "$(cat "$work/windows/data/maps/index.json")"
# The textures the Linux program rendered: those its data.lua's maps table names.
rendered=$(grep -oE ',maps = \{[^{}]*\},receivedAt = [0-9]+\}$' "$work/linux/data/data.lua" | grep -oE '"map[0-9]+"' | tr -d '"' || true)
if [ -z "$rendered" ]; then
  echo "DIFFERENT: the Linux program rendered no map to compare with" >&2
  failures=$((failures + 1))
fi
for texture in $rendered; do
  if verdict=$("$texture_diff" "$work/linux/data/maps/$texture.tga" "$work/windows/data/maps/$texture.tga"); then
    echo "close: $texture.tga: $verdict"
  else
    echo "DIFFERENT: $texture.tga beyond the tolerance: $verdict" >&2
    failures=$((failures + 1))
  fi
done
empty_slots() {
  (cd "$1/maps" 2>/dev/null && for texture in map*.tga; do
    grep -qx "${texture%.tga}" <<<"$rendered" || echo "$texture $(sha256sum <"$texture" | cut -c1-64)"
  done)
}
compare "textures of the empty map slots" "$(empty_slots "$work/linux/data")" "$(empty_slots "$work/windows/data")"

if [ "$failures" -ne 0 ]; then
  echo "$failures answers differ" >&2
  exit 1
fi
