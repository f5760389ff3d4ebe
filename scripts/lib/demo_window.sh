# Shared by the scripts that drive the offline demo's window by clicks: source it
# after setting root. Starts an X session and scripts/demo.sh in it, waits for the
# window, and sets id (its X window) and pid (the program); all of it goes on exit.
. "$root/tests/smoke/lib/xsession.sh"
start_x_session
demo_log=$(mktemp)
bash "$root/scripts/demo.sh" >"$demo_log" 2>&1 &
demo_pid=$!
trap 'kill $demo_pid 2>/dev/null; stop_x_session; rm -f "$demo_log"' EXIT
id=$(wait_for_window '★Orvanix★V2.5' 600) || { cat "$demo_log"; echo "no window" >&2; exit 1; }
pid=$(xdotool getwindowpid "$id")
trap 'kill $pid 2>/dev/null; kill $demo_pid 2>/dev/null; stop_x_session; rm -f "$demo_log"' EXIT
