#!/usr/bin/env bash
# The guild web service stand-in (the Linux program) for the tests under Wine:
#   standin.sh start FOLDER GUILD_DEVSERVER   starts it on a port the system
#       chooses and waits until FOLDER/port names it
#   standin.sh stop FOLDER                    ends it
set -euo pipefail
action="$1" folder="$2"
case "$action" in
  start)
    mkdir -p "$folder"
    rm -f "$folder/port" "$folder/pid"
    setsid "$3" --port-file "$folder/port" >"$folder/out.log" 2>"$folder/err.log" </dev/null &
    echo $! >"$folder/pid"
    for _ in $(seq 1 200); do
      [ -s "$folder/port" ] && exit 0
      kill -0 "$(cat "$folder/pid")" 2>/dev/null || { cat "$folder/err.log" >&2; exit 1; }
      sleep 0.05
    done
    echo "the stand-in did not start listening" >&2
    exit 1
    ;;
  stop)
    if [ -s "$folder/pid" ]; then kill "$(cat "$folder/pid")" 2>/dev/null || true; fi
    rm -f "$folder/pid"
    ;;
esac
