#!/usr/bin/env bash
# A day of use in one window: the offline demo (scripts/demo.sh: the real program
# against its fixture pages on 127.0.0.1) under Xvfb, driven by clicks through
# SEARCHES searches round the four search tabs: every fifth one stopped in the
# middle, every tenth list cleared from its menu, on the goods tab a click on the
# 价格 or 销量 header (a sorted search) and a row click that previews its picture.
# After every 100 it prints the program's resident memory, open file descriptors
# and threads.
#   bench_soak.sh [SEARCHES]      (default 500; BUILD_DIR as for demo.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
searches=${1:-500}
. "$root/scripts/lib/demo_window.sh"

click() { xdotool mousemove --window "$id" "$1" "$2" click "${3:-1}"; }
# Tab headers and controls, in the window's own coordinates: the lists' headers
# sit at y 127 under the filter box, their first row at y 151.
tab_x=(50 175 308 422)
figures() {
  printf '%5d searches: RSS %6d KiB, %3d fds, %3d threads\n' "$1" \
    "$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")" "$(ls "/proc/$pid/fd" | wc -l)" \
    "$(awk '/Threads/ {print $2}' "/proc/$pid/status")"
}

sleep 1
figures 0
for i in $(seq "$searches"); do
  tab=$((i % 4))
  click "${tab_x[$tab]}" 23
  sleep 0.05
  if [ "$tab" -eq 3 ] && [ $((i % 8)) -eq 3 ]; then
    click $((i % 16 == 3 ? 404 : 504)) 127  # 价格 or 销量: a sorted search
  else
    click 370 58  # 开始搜索
  fi
  if [ $((i % 5)) -eq 0 ]; then
    sleep 0.02
    click 460 58  # 停止, in the middle
  fi
  sleep 0.3
  if [ "$tab" -eq 3 ]; then
    click 200 151     # a row: its picture beside the pointer
    sleep 0.2
    xdotool mousemove --window "$id" 5 300  # away: the preview goes
  fi
  if [ $((i % 10)) -eq 0 ]; then
    click 400 151 3   # the row menu: its clearing item is the third from the end
    sleep 0.1
    xdotool key Up Up Up Return
  fi
  [ $((i % 100)) -eq 0 ] && figures "$i"
done
[ -n "${SCREENSHOT:-}" ] && import -window root "$SCREENSHOT"
wmctrl -c '★Orvanix★V2.5'
