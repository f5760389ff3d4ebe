#!/usr/bin/env bash
# The real program under Xvfb on the goods tab, against the demo's pages: a search,
# a left click on a row, and the picture preview appears beside the pointer; it
# goes when the pointer leaves the list. SCREENSHOT=FILE keeps a picture of it.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/xsession.sh"
start_x_session
run=$(copy_program "$build")
serve_goods_demo "$build" "$run"
trap 'kill $server 2>/dev/null; stop_x_session; rm -rf "$run" "$pages" "$log"' EXIT
ORVANIX_ENDPOINTS="$run/endpoints.ini" "$run/orvanix" &
pid=$!
id=$(wait_for_window '★Orvanix★V2.5' 30) || { echo "FAIL: no window" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$id" 370 58 click 1  # 开始搜索
for _ in $(seq 200); do grep -q 'GET /search?' "$log" && break; sleep 0.05; done
grep -q 'GET /search?' "$log" || { echo "FAIL: the search did not reach the server" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$id" 200 150 click 1  # the first row, below the filter strip
for _ in $(seq 200); do grep -q 'GET /img/' "$log" && break; sleep 0.05; done
grep -q 'GET /img/' "$log" || { echo "FAIL: no picture was asked for" >&2; exit 1; }
xdotool mousemove --window "$id" 260 200
preview=$(wait_for_window '预览窗口' 5) || { echo "FAIL: no preview beside the pointer" >&2; exit 1; }
sleep 0.5
if [ -n "${SCREENSHOT:-}" ]; then import -window root "$SCREENSHOT"; fi
echo "preview shown"

xdotool mousemove --window "$id" 5 300  # left of the list
for _ in $(seq 40); do xdotool search --onlyvisible --name '预览窗口' >/dev/null 2>&1 || break; sleep 0.05; done
if xdotool search --onlyvisible --name '预览窗口' >/dev/null 2>&1; then
    echo "FAIL: the preview stayed after the pointer left the list" >&2
    exit 1
fi
echo "preview hidden"
close_and_expect_exit "$pid" 5
