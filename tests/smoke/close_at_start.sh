#!/usr/bin/env bash
# The real program under Xvfb, started on page 0, 3 or 4 (the feedback web view)
# and closed as the user would right after its window appears, then 0.1 s later,
# and so on to 1 s: every close ends the process within 2 s with status 0. The
# version check never gets its answer, so it is always running at the close; the
# feedback page is served and may be loading or shown. The three pages run side by
# side, which keeps the test short and the machine busy, as start-up races need.
# PROGRAM_LOG=FILE keeps what the programs print.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/xsession.sh"
start_x_session
pages=$(mktemp -d)
log=$(mktemp)
mkdir -p "$pages/orvlune/access"
printf '<html><body><h1>feedback</h1></body></html>' >"$pages/orvlune/access/index.php"
"$build/tests/orvanix-fixture-server" --hang /orvlune/banben.txt 0 "$pages" >"$log" 2>&1 &
server=$!
declare -A run
for page in 0 3 4; do run[$page]=$(copy_program "$build"); done
trap 'kill $server 2>/dev/null; stop_x_session; rm -rf "$pages" "$log" "${run[@]}"' EXIT
port=$(server_port "$log")
printf '[endpoints]\nmaker=127.0.0.1:%s\nweb_search=127.0.0.1:%s\n' "$port" "$port" >"$pages/endpoints.ini"
export ORVANIX_ENDPOINTS="$pages/endpoints.ini"

# The visible main window of process PID, waiting up to 30 s for it.
window_of() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --all --onlyvisible --pid "$1" --name '★Orvanix★V2.5' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# close_after PAGE DELAY: starts the program on PAGE, closes its window DELAY
# seconds after it appears and checks that the process ends within 2 s with
# status 0. Prints what went wrong, if anything.
close_after() {
  local page=$1 delay=$2 dir=${run[$1]} pid id status start end
  printf '[全局]\r\n选择夹=%s\r\n' "$page" | iconv -f UTF-8 -t GBK >"$dir/config.ini"
  "$dir/orvanix" >>"${PROGRAM_LOG:-/dev/null}" 2>&1 &
  pid=$!
  if ! window_of "$pid" >/dev/null; then
    echo "page $page, close at $delay s: no window"
    kill -9 "$pid" 2>/dev/null || true
    return
  fi
  sleep "$delay"
  # The window as it is now: its native handle may have been replaced meanwhile.
  id=$(window_of "$pid") && wmctrl -i -c "$id"
  start=$(date +%s%N)
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "page $page, close at $delay s: still running 2 s after the close" \
      "(pid $pid; closed window $id; now $(xdotool search --all --onlyvisible --pid "$pid" --name '★Orvanix★V2.5' 2>/dev/null | head -n1))"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    return
  fi
  end=$(date +%s%N)
  wait "$pid" && status=0 || status=$?
  [ "$status" -eq 0 ] || echo "page $page, close at $delay s: exit status $status"
  echo "page $page, close at $delay s: ended after $(((end - start) / 1000000)) ms" >&2
}

failures=$(mktemp)
for delay in 0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0; do
  closers=()
  for page in 0 3 4; do
    close_after "$page" "$delay" >>"$failures" &
    closers+=($!)
  done
  wait "${closers[@]}"
done
if [ -s "$failures" ]; then
  sed 's/^/FAIL: /' "$failures" >&2
  rm -f "$failures"
  exit 1
fi
rm -f "$failures"
echo "every close ended the process"
