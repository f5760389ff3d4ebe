#!/usr/bin/env bash
# A picture of 全部来源: the offline demo (scripts/demo.sh) under Xvfb with a window
# manager, the magnet tab, its mode combo's last item "全部来源", a search, and two
# clicks on the 做种 header (the best-seeded rows first), then the window is saved.
#   screenshot_all_sources.sh OUT.png      BUILD_DIR as for demo.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
. "$root/scripts/lib/demo_window.sh"

# Places in the window's own coordinates, on the magnet tab.
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; }
sleep 1
xdotool key --window "$id" ctrl+Tab  # the magnet tab
sleep 0.5
click 603 59  # 模式: open the list, then its last item
sleep 0.5
xdotool key End Return
sleep 0.3
click 376 58  # 开始搜索
sleep 3
click 780 123  # 做种: fewest first
sleep 0.5
click 780 123  # again: most first
xdotool mousemove --window "$id" 900 560  # the pointer out of the way
sleep 0.5
import -window "$id" -frame "$out"
echo "saved $out"
wmctrl -c '★Orvanix★V2.5'
