#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed tree: the program's
# folder with both programs, the plugin, the site table and the endpoints template;
# links to the programs in bin/; the menu entry (desktop-file-validate has nothing to say)
# and the icons; no run path into the build tree. From the prefix,
# `bin/orvanix-cli --help` succeeds, and a search through the link reads the site
# table and ticks of the program's folder; the installed window starts, loads the
# plugin from its folder and closes. Outside the portable layout: the manual pages,
# completion and AppStream file.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/lib/xsession.sh"

prefix=$(mktemp -d)
log=$(mktemp)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$prefix" "$log"
}
trap cleanup EXIT

env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$log" 2>&1 || { cat "$log" >&2; fail "cmake --install"; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
portable=$(cached ORVANIX_PORTABLE)
app=$prefix/$(cached ORVANIX_INSTALL_APPDIR)
[ "$portable" = ON ] && app=$prefix
echo "installed into $prefix, the program's folder is $app"

# The program's folder.
for program in orvanix orvanix-cli; do
  if [ ! -f "$app/$program" ] || [ ! -x "$app/$program" ]; then fail "$app/$program is not an executable file"; fi
done
if [ -e "$build/plugins/liborvanix_feedback_view.so" ]; then
  [ -f "$app/plugins/liborvanix_feedback_view.so" ] || fail "no plugins/liborvanix_feedback_view.so"
fi
[ -s "$app/db/wp.edb" ] || fail "no site table db/wp.edb"
[ -s "$app/endpoints.ini.template" ] || fail "no endpoints.ini.template"
# Nothing installed may look for libraries in the build tree.
for file in "$app/orvanix" "$app/orvanix-cli" "$app"/plugins/*.so; do
  [ -e "$file" ] || continue
  if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$file has a run path into the build tree: $(readelf -d "$file" | grep -E 'R(UN)?PATH')"
  fi
done

# Links, the menu entry and the icons.
if [ "$portable" != ON ]; then
  for program in orvanix orvanix-cli; do
    [ -L "$prefix/bin/$program" ] || fail "bin/$program is not a link"
    [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$app/$program")" ] ||
      fail "bin/$program leads to $(readlink -f "$prefix/bin/$program"), not $app/$program"
  done
  desktop=$prefix/share/applications/orvanix.desktop
  [ -f "$desktop" ] || fail "no share/applications/orvanix.desktop"
  # Errors fail the validator; its warnings and hints (e.g. no main category) fail here.
  said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the entry: $said"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
  grep -qx 'Categories=Network;FileTransfer;' "$desktop" || fail "the menu entry's categories are not Network;FileTransfer;"
  grep -qx 'Icon=orvanix' "$desktop" || fail "the menu entry does not name the icon orvanix"
  grep -qx 'Exec=orvanix' "$desktop" || fail "the menu entry does not start orvanix"
  icons=$prefix/share/icons/hicolor
  for size in 48 256; do
    png=$icons/${size}x$size/apps/orvanix.png
    [ -f "$png" ] || fail "no $png"
    # The PNG header holds width and height as big-endian 32-bit numbers at byte 16.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    [ "$((w1 << 24 | w2 << 16 | w3 << 8 | w4))x$((h1 << 24 | h2 << 16 | h3 << 8 | h4))" = "${size}x$size" ] ||
      fail "$png is not $size x $size pixels"
  done
  grep -q '<svg' "$icons/scalable/apps/orvanix.svg" || fail "no scalable/apps/orvanix.svg"
  echo "links, menu entry and icons in place; desktop-file-validate accepts the entry"
  for page in orvanix orvanix-cli; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" 2>/dev/null || fail "no share/man/man1/$page.1.gz"
  done
  [ -s "$prefix/share/bash-completion/completions/orvanix-cli" ] || fail "no bash completion for orvanix-cli"
  [ -s "$prefix/share/metainfo/org.orvanix.orvanix.metainfo.xml" ] || fail "no AppStream metainfo file"
  echo "manual pages, completion and AppStream file in place"
  cli=bin/orvanix-cli
  gui=bin/orvanix
else
  cli=./orvanix-cli
  gui=./orvanix
fi

# The companion, started from the prefix.
(cd "$prefix" && "$cli" --help >"$log" 2>&1) || { cat "$log" >&2; fail "$cli --help failed"; }
grep -q '^usage: orvanix-cli' "$log" || fail "$cli --help printed no usage"
echo "$cli --help: exit 0"

# A netdisk search through the link, from another directory: the ticked site and its
# address come from xz.db and db/wp.edb in the program's folder.
mkdir "$prefix/pages"
"$build/tests/orvanix-fixture-server" 0 "$prefix/pages" >"$log" 2>&1 &
server=$!
port=$(server_port "$log")
printf '[endpoints]\nweb_search=127.0.0.1:%s\nmaker=127.0.0.1:9\n' "$port" >"$prefix/endpoints.ini"
printf '腾讯微云\r\n' | iconv -f UTF-8 -t GBK >"$app/xz.db"
(cd / && ORVANIX_ENDPOINTS="$prefix/endpoints.ini" "$prefix/$cli" netdisk 资料 >/dev/null 2>&1) ||
  fail "the installed orvanix-cli netdisk search failed"
for _ in $(seq 100); do grep -q 'GET /s?' "$log" && break; sleep 0.05; done
grep -q 'GET /s?.*weiyun\.com' "$log" || fail "the search did not ask for the ticked site's address"
echo "the installed companion searched the site ticked in its folder"

# The installed window, started through the link: it comes up and closes cleanly.
start_x_session
pid=
trap 'cleanup; [ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_x_session' EXIT
ORVANIX_ENDPOINTS="$prefix/endpoints.ini" "$prefix/$gui" &
pid=$!
wait_for_window '★Orvanix★V2.5' 30 >/dev/null || fail "the installed program showed no window"
echo "the installed window is up"
close_and_expect_exit "$pid" 10
pid=
echo "closed cleanly"

# Started on the feedback page (选择夹=4), it loads the page's view from the plugin
# in its folder. It is ended by a signal: closing the window while the web view
# is still starting is not what this checks.
if [ -f "$app/plugins/liborvanix_feedback_view.so" ]; then
  plugin=$(readlink -f "$app/plugins/liborvanix_feedback_view.so")
  printf '[全局]\r\n选择夹=4\r\n' | iconv -f UTF-8 -t GBK >"$app/config.ini"
  ORVANIX_ENDPOINTS="$prefix/endpoints.ini" "$prefix/$gui" 2>/dev/null &
  pid=$!
  for _ in $(seq 400); do grep -qF "$plugin" "/proc/$pid/maps" 2>/dev/null && break; sleep 0.05; done
  grep -qF "$plugin" "/proc/$pid/maps" || fail "the installed program did not load $plugin"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "the feedback view plugin came from the program's folder"
fi
