#!/usr/bin/env bash
# Starts the built program under a private Xvfb display and saves a screenshot of
# its window: screenshot.sh OUT.png [BUILD_DIR] [SECONDS_TO_WAIT] [SKIN_NUMBER]
set -euo pipefail
out=$(realpath -m "$1")
build=$(realpath "${2:-build}")
wait_seconds=${3:-2}
skin=${4:-}
cd "$(dirname "$0")/.."
. tests/smoke/lib/xsession.sh
start_x_session
run=$(copy_program "$build")
trap 'stop_x_session; rm -rf "$run"' EXIT
# The skin index is stored under [全局] 皮肤 of config.ini, GBK text.
if [ -n "$skin" ]; then
  printf '[\xC8\xAB\xBE\xD6]\r\n\xC6\xA4\xB7\xF4=%d\r\n' $((skin - 1)) >"$run/config.ini"
fi
"$run/orvanix" &
id=$(wait_for_window '★Orvanix★V2.5' 30)
sleep "$wait_seconds"
import -window "$id" -frame "$out" 2>/dev/null || import -window root "$out"
echo "saved $out"
