#!/usr/bin/env bash
# tools/play refuses a port that is not a port number, and one another program already holds,
# before it builds or starts anything.
#   play_port_test.sh PLAY_SCRIPT SERVER_PROGRAM WORK_DIR
set -euo pipefail
play=$1
server_program=$2
work=$3
mkdir -p "$work"

# The holder's own words tell its port; each read waits for its next line, never a fixed time.
coproc HOLDER { exec "$server_program" --port 0 --database "$work/holder-state.db" 2>&1; }
holder=$HOLDER_PID
trap 'kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true' EXIT
port=""
while [[ -z "$port" ]] && IFS= read -r -t 30 line <&"${HOLDER[0]}"; do
  port=$(sed -n 's|.*serving http://127\.0\.0\.1:\([0-9]*\).*|\1|p' <<<"$line")
done
[[ -n "$port" ]] || { echo "the holding server did not say its port"; exit 1; }

expect_refusal() {
  local code=$1 message=$2
  shift 2
  local out status=0
  out=$("$play" "$@" 2>&1) || status=$?
  if [[ "$status" != "$code" || "$out" != *"$message"* ]]; then
    echo "tools/play $*: exit $status, expected $code with \"$message\":"
    echo "$out"
    exit 1
  fi
}
expect_refusal 1 "port $port on 127.0.0.1 is taken" --port "$port" --headless
expect_refusal 2 "--port takes a port number" --port 80a
expect_refusal 2 "--port takes a port number" --port 70000
echo "refusals as expected"
