#!/usr/bin/env bash
# zestwick-cli.exe under Wine answers as the Linux zestwick-cli does on the
# same folders: set_prefs (a custom root), detect_installs and read_profiles
# (a detected file, an empty one and one outside every client), each program
# with a preferences folder of its own. Run one at a time (the Windows
# program's preferences live in the Wine prefix). Windows paths in the Windows answers
# (Z:\...) are written as the Linux paths they name before comparing.
# Usage: cli_matches_linux.sh WINDOWS_CLI LINUX_CLI WINE_RUN [--without-running]
# --without-running leaves the clients' "running" out of the comparison (while
# the Windows build has no process list, every client counts as running there).
set -euo pipefail
windows_cli="$1" linux_cli="$2" wine_run="$3" without_running="${4:-}"
if [ ! -x "$linux_cli" ]; then
  echo "the Linux zestwick-cli is missing: $linux_cli (build the dev preset first)" >&2
  exit 1
fi

# Wine gives its programs the prefix's own APPDATA whatever the caller sets:
# the Windows program's preferences start empty by removing its folder there.
appdata_windows="$("$wine_run" --prefix)/drive_c/users/$(id -un)/AppData/Roaming/ZestwickCompanion"
rm -rf "$appdata_windows"

work=$(mktemp -d)
trap 'rm -rf "$work" "$appdata_windows"' EXIT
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

# run_both NAME [ARGS-LINUX ARGS-WINDOWS]: one command in both programs;
# prints "exit N" and the answers, Windows paths rewritten.
run_linux() {
  env -u WINEPREFIX HOME="$work/home" APPDATA="$work/appdata-linux" ZESTWICK_BASE_URL=http://127.0.0.1:9 \
    "$linux_cli" "$@" 2>&1 || echo "exit $?"
}
run_windows() {
  env -u WINEPREFIX ZESTWICK_BASE_URL=http://127.0.0.1:9 "$wine_run" "$windows_cli" "$@" 2>&1 | tr -d '\r' | sed -e 's#Z:\\\\#/#g' -e 's#\\\\#/#g' || echo "exit $?"
}

failures=0
compare() {  # compare LABEL LINUX-ANSWER WINDOWS-ANSWER
  if [ "$without_running" == --without-running ]; then
    set -- "$1" "${2//\"running\":false,/}" "${3//\"running\":true,/}"
  fi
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

if [ "$failures" -ne 0 ]; then
  echo "$failures answers differ" >&2
  exit 1
fi
