#!/usr/bin/env bash
# The real program under Xvfb: picking "皮肤三" stores skin index 2 and ends the
# process with status 0; about a second later a new process shows its window in
# skin 3, and Restart.bat is gone.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/xsession.sh"
start_x_session
run=$(copy_program "$build")
next=
trap 'stop_x_session; [ -n "$next" ] && kill "$next" 2>/dev/null; rm -rf "$run"' EXIT
# Nothing leaves the machine: the maker's host is a closed local port.
printf '[endpoints]\nmaker=127.0.0.1:9\n' >"$run/endpoints.ini"
export ORVANIX_ENDPOINTS="$run/endpoints.ini"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The colour of the window's left margin, beside the tab control: #RRGGBB.
margin_colour() {
  import -window "$1" -crop 1x1+3+300 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1
}

"$run/orvanix" &
pid=$!
id=$(wait_for_window '★Orvanix★V2.5' 30) || fail "the main window did not appear"
sleep 0.5
first_colour=$(margin_colour "$id")

# Open 组合框_皮肤 (top right of the window) and pick its third item.
xdotool mousemove --window "$id" 820 14 click 1
sleep 0.5
xdotool key Down Down Return

for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after the skin was picked"
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the first process ended with status 0"

# [全局] 皮肤=2, GBK.
grep -q $'\xC6\xA4\xB7\xF4=2\r' "$run/config.ini" || fail "skin index 2 was not stored"

id=$(wait_for_window '★Orvanix★V2.5' 30) || fail "no new window after the restart"
next=$(xdotool getwindowpid "$id")
[ "$next" != "$pid" ] || fail "the window is still the old process's"
echo "process $next shows the window again"

for _ in $(seq 100); do [ -e "$run/Restart.bat" ] || break; sleep 0.05; done
[ -e "$run/Restart.bat" ] && fail "Restart.bat is still there"

sleep 0.5
colour=$(margin_colour "$id")
# Skin 3's window colour; the first start had skin 1.
[ "$colour" = "#2B2D31" ] || fail "window colour $colour, not skin 3's #2B2D31 (before: $first_colour)"
echo "skin 3 is on (window colour $colour, was $first_colour)"

wmctrl -c '★Orvanix★V2.5'
for _ in $(seq 200); do kill -0 "$next" 2>/dev/null || break; sleep 0.05; done
kill -0 "$next" 2>/dev/null && fail "the new process did not end when its window was closed"
next=
echo "closed cleanly"
