#!/usr/bin/env bash
# The Windows installer under wine64, in a Wine prefix of its own:
#   installer.sh prefix-start PREFIX NSI CLI VERSION NEXT_CLI NEXT_VERSION WINE_RUN HOLD
#   installer.sh prefix-stop  PREFIX ...same...
#   installer.sh lifecycle    PREFIX ...same...
#       silent install (files, Start-menu shortcut, Add/Remove entry, the
#       installed zestwick-cli.exe runs), a newer build over a running copy,
#       silent uninstall (nothing of the program left, preferences kept)
#   installer.sh self-update  PREFIX ...same... GUILD_DEVSERVER
#       the installed program updates itself from the guild stand-in: a
#       release signed by another key installs nothing; the signed newer
#       installer installs, and the new version is the one that runs
# Both installers are built here from NSI with makensis. Waits are on the
# programs' ends, their output and files, never on fixed delays.
set -euo pipefail
mode="$1" prefix="$2" nsi="$3" cli="$4" version="$5" next_cli="$6" next_version="$7" wine_run="$8"
hold="$9" devserver="${10:-}"
export ZESTWICK_WINEPREFIX="$prefix"
# Programs never keep the held copy's input (descriptor 7) open.
wine() { "$wine_run" "$@" 7>&-; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls COMMAND until it succeeds, for at most about 60 s.
wait_until() {
  local what="$1"
  shift
  for _ in $(seq 1 1200); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

case "$mode" in
  prefix-start)
    wine --start
    # Passive installs draw their progress window: Wine's display-less driver
    # gives them one without an X server.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    exit 0
    ;;
  prefix-stop)
    wine --stop
    exit 0
    ;;
esac

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

user_dir="$prefix/drive_c/users/$(id -un)"
install_dir="$user_dir/AppData/Local/Programs/Zestwick Companion"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zestwick Companion.lnk"
prefs_dir="$user_dir/AppData/Roaming/ZestwickCompanion"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZestwickCompanion'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
installed_cli='C:\users\'"$(id -un)"'\AppData\Local\Programs\Zestwick Companion\zestwick-cli.exe'

# An installer of PROGRAM (named zestwick-cli.exe inside) at VERSION.
build_setup() {
  local program="$1" v="$2" out="$3"
  local stage="$work/stage-$v"
  mkdir -p "$stage"
  cp "$program" "$stage/zestwick-cli.exe"
  makensis -V2 -NOCD "-DVERSION=$v" "-DSTAGE=$stage" "-DOUTFILE=$out" "$nsi" >/dev/null
}

# A loaded machine's `reg query` has once printed nothing for a value that was
# there: an empty answer is asked again, twice at most.
reg_value() {  # reg_value KEY NAME -> the value's data, or nothing
  local data=""
  for _ in 1 2 3; do
    data="$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
      awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }')"
    [ -z "$data" ] || break
  done
  printf '%s\n' "$data"
}

# A clean start: nothing of an earlier run is left in the prefix.
reset_prefix() {
  wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  wine reg delete "$run_key" /v ZestwickCompanion /f >/dev/null 2>&1 || true
  rm -rf "$install_dir" "$shortcut" "$prefs_dir"
}

expect_installed() {  # expect_installed VERSION
  local v="$1"
  [ -f "$install_dir/zestwick-cli.exe" ] || fail "zestwick-cli.exe is not installed"
  [ -f "$install_dir/uninstall.exe" ] || fail "uninstall.exe is not installed"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  strings -el "$shortcut" | grep -qF 'C:\users\'"$(id -un)"'\AppData\Local\Programs\Zestwick Companion\zestwick-cli.exe' ||
    fail "the shortcut does not open the installed program"
  [ "$(reg_value "$uninstall_key" DisplayName)" = "Zestwick Companion" ] || fail "DisplayName"
  [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$v" ] ||
    fail "DisplayVersion is '$(reg_value "$uninstall_key" DisplayVersion)', expected $v"
  [ "$(reg_value "$uninstall_key" Publisher)" = "Zestwick" ] || fail "Publisher"
  [[ "$(reg_value "$uninstall_key" DisplayIcon)" == *'\Zestwick Companion\zestwick-cli.exe",0' ]] ||
    fail "DisplayIcon is '$(reg_value "$uninstall_key" DisplayIcon)'"
  [[ "$(reg_value "$uninstall_key" UninstallString)" == '"C:\users\'*'\Zestwick Companion\uninstall.exe"' ]] ||
    fail "UninstallString is '$(reg_value "$uninstall_key" UninstallString)'"
  [[ "$(reg_value "$uninstall_key" QuietUninstallString)" == *'\uninstall.exe" /S' ]] || fail "QuietUninstallString"
  local size
  size="$(reg_value "$uninstall_key" EstimatedSize)"
  [[ "$size" =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -gt 100 ] || fail "EstimatedSize is '$size' (KB)"
  # The installed program runs and is the expected build.
  local out
  out="$(wine "$installed_cli" --help </dev/null | tr -d '\r')" || fail "installed zestwick-cli.exe --help failed"
  [[ "$out" == "usage: zestwick-cli COMMAND [JSON-ARGS]"* ]] || fail "--help printed: $out"
  out="$(wine "$installed_cli" --version </dev/null | tr -d '\r')"
  [ "$out" = "zestwick-cli $v" ] || fail "the installed program reports '$out', expected $v"
  # It reads a detected SavedVariables file, a table put in order included.
  local client="$prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_"
  mkdir -p "$client/WTF/Account/MAIN/SavedVariables"
  printf 'MZ' >"$client/Wow.exe"
  printf 'ZestwickDB = {\r\n\t["b"] = { 2, 1 },\r\n\t["a"] = "x",\r\n}\r\n' \
    >"$client/WTF/Account/MAIN/SavedVariables/Zestwick.lua"
  local sv='C:\\Program Files (x86)\\World of Warcraft\\_forever_\\WTF\\Account\\MAIN\\SavedVariables\\Zestwick.lua'
  out="$(wine "$installed_cli" read_profiles "{\"svPath\":\"$sv\"}" </dev/null | tr -d '\r')"
  [ "$out" = '{"a":"x","b":[2,1]}' ] || fail "the installed program's read_profiles printed '$out'"
}

# The installed zestwick-cli.exe in use, as a running copy holds it: started
# (suspended) by a helper that ends it when its input closes.
start_running_copy() {
  local out="$work/hold-$1.out"
  mkfifo "$work/hold-$1.in"
  "$wine_run" "$hold" "$installed_cli" <"$work/hold-$1.in" >"$out" 2>&1 &
  pids+=("$!")
  running_pid="$!"
  exec 7>"$work/hold-$1.in"
  wait_until "the installed program to run" grep -q "^holding" "$out"
}

stop_running_copy() {
  exec 7>&-
  wait "$running_pid" || fail "the held program did not end cleanly"
}

reset_prefix
old_setup="$work/zestwick-companion-$version-windows-x86_64-setup.exe"
new_setup="$work/zestwick-companion-$next_version-windows-x86_64-setup.exe"
build_setup "$cli" "$version" "$old_setup"
build_setup "$next_cli" "$next_version" "$new_setup"
mkdir -p "$prefs_dir"
echo '{"paused":true}' >"$prefs_dir/config.json"

case "$mode" in
  lifecycle)
    wine "$old_setup" /S </dev/null || fail "the silent install failed"
    expect_installed "$version"

    # A newer build over the installed one, while the installed program runs.
    start_running_copy old
    wine "$new_setup" /S </dev/null || fail "the upgrade failed"
    expect_installed "$next_version"
    stop_running_copy
    entries="$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r' | grep -c Zestwick || true)"
    [ "$entries" = 1 ] || fail "expected one Add/Remove entry, found $entries"

    # Uninstall: the program, its shortcut, Run value and entry go; the
    # preferences stay. The uninstaller runs on from a copy of itself: wait
    # for the folder to go.
    wine reg add "$run_key" /v ZestwickCompanion /d "\"$installed_cli\"" /f >/dev/null
    # While the program runs the uninstall stops and changes nothing. Run in
    # place (_?=, read to the end of the command line: the folder is split at
    # its space so that wine does not quote it), the uninstaller is waited for
    # and gives its exit code.
    start_running_copy uninstall
    status=0
    wine "$install_dir/uninstall.exe" /S '_?=C:\users\'"$(id -un)"'\AppData\Local\Programs\Zestwick' 'Companion' \
      </dev/null || status=$?
    [ "$status" = 2 ] || fail "uninstalling a running program ended with $status, expected 2"
    expect_installed "$next_version"
    [ -n "$(reg_value "$run_key" ZestwickCompanion)" ] || fail "the refused uninstall removed the Run value"
    stop_running_copy
    wine "$install_dir/uninstall.exe" /S </dev/null || fail "the uninstaller failed"
    wait_until "the uninstaller to remove the program" test ! -e "$install_dir"
    [ ! -e "$shortcut" ] || fail "the shortcut is left"
    wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the Add/Remove entry is left"
    [ -z "$(reg_value "$run_key" ZestwickCompanion)" ] || fail "the Run value is left"
    [ "$(cat "$prefs_dir/config.json")" = '{"paused":true}' ] || fail "the preferences were not kept"
    ;;

  self-update)
    [ -x "$devserver" ] || fail "no guild stand-in at $devserver (build the Linux dev preset's guild-devserver)"
    wine "$old_setup" /S </dev/null || fail "the silent install failed"
    expect_installed "$version"
    start_running_copy old

    setsid "$devserver" --port-file "$work/port" --release-file "$new_setup" --release-version "$next_version" \
      --release-notes "Installer test release." --release-key-file "$work/key" \
      >"$work/devserver.out" 2>"$work/devserver.err" </dev/null 7>&- &
    pids+=("$!")
    wait_until "the stand-in to listen" test -s "$work/port"
    wait_until "the stand-in's release key" test -s "$work/key"
    base="http://127.0.0.1:$(cat "$work/port")"
    control() { curl -fsS -X POST -H 'Content-Type: application/json' -d "$1" "$base/__control/release" >/dev/null; }
    update() {  # update COMMAND -> exit status; output in $work/update.{out,err}
      local status=0
      ZESTWICK_BASE_URL="$base" ZESTWICK_UPDATE_PUBLIC_KEY="$(cat "$work/key")" \
        wine "$installed_cli" "$1" </dev/null >"$work/update.out" 2>"$work/update.err" || status=$?
      tr -d '\r' <"$work/update.out" >"$work/update.out.txt"
      tr -d '\r' <"$work/update.err" >"$work/update.err.txt"
      return $status
    }
    temp_dir="$user_dir/AppData/Local/Temp"
    no_update_folder_left() { ! compgen -G "$temp_dir/zestwick-update-*" >/dev/null; }

    control '{"platform":"windows-x86_64","signWith":"other"}'
    update update_check || fail "update_check failed: $(cat "$work/update.err.txt")"
    grep -q "\"version\":\"$next_version\"" "$work/update.out.txt" || fail "no offer: $(cat "$work/update.out.txt")"

    # Signed by another key: refused, nothing installed, nothing left behind.
    if update update_install; then fail "an installer signed by another key was installed"; fi
    grep -q "^signature check failed" "$work/update.err.txt" || fail "refusal: $(cat "$work/update.err.txt")"
    expect_installed "$version"
    no_update_folder_left || fail "a downloaded installer was left in the temporary folder"

    # Signed by the release key: installed over the running program.
    control '{"signWith":"release"}'
    update update_install || fail "the update failed: $(cat "$work/update.err.txt")"
    grep -q "\"version\":\"$next_version\"" "$work/update.out.txt" || fail "install printed: $(cat "$work/update.out.txt")"
    grep -q '^event update-progress {"data":{"contentLength":[0-9]*},"event":"Started"}' "$work/update.err.txt" ||
      fail "no Started event: $(cat "$work/update.err.txt")"
    grep -q '^event update-progress {"event":"Finished"}' "$work/update.err.txt" || fail "no Finished event"
    expect_installed "$next_version"
    no_update_folder_left || fail "the installer was left in the temporary folder"
    kill -0 "$running_pid" 2>/dev/null || fail "the running old program did not survive its replacement"
    stop_running_copy

    # The new version is the one that runs now, and finds no newer release.
    update update_check || fail "update_check failed: $(cat "$work/update.err.txt")"
    [ "$(cat "$work/update.out.txt")" = null ] || fail "the new version was offered itself again"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "ok"
