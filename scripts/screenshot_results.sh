#!/usr/bin/env bash
# A picture of a result list being worked with: the offline demo (scripts/demo.sh)
# under Xvfb with a window manager, a netdisk search on its pages, a word typed
# into the list's filter box "筛选" and two clicks on the 文件大小 header (the
# rows ordered by size, largest first), then the window is saved.
#   screenshot_results.sh OUT.png [WORD]      WORD defaults to "z"; BUILD_DIR as for demo.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
word=${2:-z}
. "$root/scripts/lib/demo_window.sh"

# Places in the window's own coordinates, on the tab "网盘搜索区" it starts on.
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; }
sleep 1
click 370 58  # 开始搜索: the two ticked demo sites
sleep 3
click 500 100  # the filter box above the list
xdotool type --delay 120 "$word"
sleep 0.5
click 650 128  # 文件大小: smallest first
sleep 1
click 650 128  # again: largest first
xdotool mousemove --window "$id" 900 560  # the pointer out of the way
sleep 1
import -window "$id" -frame "$out"
echo "saved $out"
wmctrl -c '★Orvanix★V2.5'
