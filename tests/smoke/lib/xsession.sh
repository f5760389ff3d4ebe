# Shared by the smoke scripts: a private X display with a window manager.
# Source it, then call start_x_session; everything started is stopped on exit.

x_session_pids=()

stop_x_session() {
  local pid
  for pid in "${x_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# start_x_session [--tray]: starts Xvfb on a free display, openbox, and with
# --tray a system tray host; exports DISPLAY. XVFB_SCREEN gives another screen
# size (WIDTHxHEIGHTxDEPTH; a window at QT_SCALE_FACTOR 1.5 needs 1600x1000x24).
start_x_session() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 9 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
  x_session_pids+=($!)
  # Xvfb names its display once it is ready; on a busy machine that can take seconds.
  for _ in $(seq 600); do [ -s "$fdfile" ] && break; sleep 0.05; done
  if [ ! -s "$fdfile" ]; then
    echo "FAIL: Xvfb did not start" >&2
    rm -f "$fdfile"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  openbox >/dev/null 2>&1 &
  x_session_pids+=($!)
  if [ "${1:-}" = --tray ]; then
    trayer --edge bottom --align right --widthtype pixel --width 120 >/dev/null 2>&1 &
    x_session_pids+=($!)
  fi
  sleep 0.3
  trap stop_x_session EXIT
}

# wait_for_window TITLE SECONDS: prints the id of the first visible window with
# that title, or fails.
wait_for_window() {
  local title=$1 seconds=$2 id
  for _ in $(seq $((seconds * 20))); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# copy_program BUILD_DIR: a run directory of its own for the program, so its
# files (config.ini, xz.db) stay out of the build tree. Prints the folder.
copy_program() {
  local build=$1 run
  run=$(mktemp -d)
  cp "$build/orvanix" "$run/"
  [ -d "$build/plugins" ] && cp -r "$build/plugins" "$run/"
  [ -d "$build/db" ] && cp -r "$build/db" "$run/"
  echo "$run"
}

# close_and_expect_exit PID SECONDS: closes the main window as the user would and
# fails unless the program ends within SECONDS with status 0.
close_and_expect_exit() {
  local pid=$1 seconds=$2 status
  wmctrl -c '★Orvanix★V2.5'
  for _ in $(seq $((seconds * 20))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: still running $seconds s after the window was closed" >&2
    kill -9 "$pid"
    return 1
  fi
  wait "$pid" && status=0 || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; return 1; }
}

# server_port LOG: waits for orvanix-fixture-server, writing to LOG, to say where
# it serves and prints its port; fails when it never does.
server_port() {
  local port
  for _ in $(seq 100); do grep -q '^serving' "$1" && break; sleep 0.05; done
  port=$(sed -n 's|^serving .* at http://127.0.0.1:\([0-9]*\).*|\1|p' "$1")
  [ -n "$port" ] || { echo "FAIL: the fixture server did not start" >&2; return 1; }
  echo "$port"
}

# serve_goods_demo BUILD RUN: the demo's pages served by orvanix-fixture-server
# (from a copy in $pages, its output in $log, its pid in $server, its port in
# $port), and RUN's program set to start on the goods tab with the keyword 连衣裙,
# asking that server. The caller's trap stops $server and removes $pages and $log.
serve_goods_demo() {
  local build=$1 run=$2 root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
  pages=$(mktemp -d)
  log=$(mktemp)
  cp -r "$root/demo/pages/." "$pages/"
  "$build/tests/orvanix-fixture-server" 0 "$pages" >"$log" 2>&1 &
  server=$!
  port=$(server_port "$log")
  # The demo's pages name the demo's port in their addresses.
  sed -i "s/127.0.0.1:8765/127.0.0.1:$port/g" "$pages/search"
  printf '[endpoints]\nshop=127.0.0.1:%s\n' "$port" >"$run/endpoints.ini"
  printf '[全局]\r\n选择夹=3\r\n[购物]\r\n搜索内容=连衣裙\r\n搜索数量=0\r\n' | iconv -f UTF-8 -t GBK >"$run/config.ini"
}
