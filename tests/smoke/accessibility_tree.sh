#!/usr/bin/env bash
# The real program under Xvfb with a D-Bus session and the AT-SPI bus, as a screen
# reader sees it: every control found by role and name in the window's
# accessibility tree, and the goods page used through the bus (a search started,
# a word typed into the filter box, the count read back). See
# lib/accessibility_tree.py.
set -euo pipefail
build=$1
here=$(dirname "$0")
for tool in dbus-launch /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }

. "$here/lib/xsession.sh"
start_x_session
run=$(copy_program "$build")
serve_goods_demo "$build" "$run"
# A session bus of our own, and the accessibility bus started on it.
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $server $launcher $DBUS_SESSION_BUS_PID 2>/dev/null; stop_x_session; rm -rf "$run" "$pages" "$log"' EXIT

# Qt serves the tree when a screen reader says it runs; no desktop says so here.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ORVANIX_ENDPOINTS="$run/endpoints.ini" "$run/orvanix" &
pid=$!
wait_for_window '★Orvanix★V2.5' 30 >/dev/null || { echo "FAIL: no window" >&2; exit 1; }

/usr/bin/python3 "$here/lib/accessibility_tree.py" '★Orvanix★V2.5'
close_and_expect_exit "$pid" 10
