#!/usr/bin/env bash
# The Debian package, installed as a user of a desktop gets it: cpack makes the .deb
# from this build, lintian finds no error in it, dpkg -i installs it. As the
# unprivileged user nobody, with a home folder of its own: orvanix-cli --version
# from /usr/bin; the window under Xvfb writes config.ini (with the page index) in
# ~/.config/orvanix, copies the site table to ~/.local/share/orvanix/db, and a site
# ticked there is still ticked after a restart; a search by orvanix-cli reads that
# tick from the user's folder and asks the fixture server for it; a companion
# whose home folder cannot be written says so on stderr. Nothing is written into
# /usr/lib/orvanix. dpkg -r then removes the package and the machine is as before.
#
# Needs root (CI runs as root): skipped, with the reason, otherwise.
set -euo pipefail
build=$(cd "$1" && pwd)
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root (CI runs as root)"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cached ORVANIX_PORTABLE)" != ON ] || skip "a portable build makes no Debian package"
if [ "$(cached ORVANIX_SANITIZE)" = ON ] || [ "$(cached ORVANIX_TSAN)" = ON ]; then
  skip "the package is tested from the plain Release build, not a sanitizer build"
fi
for tool in dpkg dpkg-query cpack lintian runuser iconv xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

# One package test at a time on this machine, whichever checkout runs it.
exec 8>/tmp/orvanix-debian-package-test.lock
flock -w 600 8 || fail "another package test held the lock for 10 minutes"
state=$(dpkg-query -W -f='${db:Status-Abbrev}' orvanix 2>/dev/null || true)
case $state in "" | "un ") ;; *) skip "a package orvanix is on this machine already ($state); this test would replace it" ;; esac
[ ! -e /usr/lib/orvanix ] || skip "/usr/lib/orvanix exists already; this test would mix with it"

work=$(mktemp -d)
chmod 755 "$work"
home=$work/home
mkdir "$home" "$work/runtime"
chown nobody: "$home" "$work/runtime"
chmod 700 "$work/runtime"
server=
pid=
installed=
. "$(dirname "$0")/lib/xsession.sh"
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  stop_x_session
  if [ -n "$installed" ]; then
    dpkg_with_retry -r orvanix || echo "cleanup: dpkg -r orvanix failed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# dpkg does not wait for its lock (apt or another dpkg may hold it for a moment).
dpkg_with_retry() {
  for _ in $(seq 60); do
    if dpkg "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -qi lock "$work/dpkg.log" || break
    sleep 2
  done
  cat "$work/dpkg.log" >&2
  return 1
}

# The unprivileged user, with only the environment a login gives.
as_user() {
  runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
    ORVANIX_ENDPOINTS="$work/endpoints.ini" "$@"
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$work/package" -maxdepth 1 -name 'orvanix_*.deb')
[ -n "$deb" ] || fail "cpack made no orvanix_*.deb"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
echo "$(basename "$deb"): lintian finds no error ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
grep -q '^ Depends: .*libqt6widgets6' <(dpkg-deb -I "$deb") || fail "the package's dependencies were not computed"
grep -q '^ Depends: .*qt6-translations-l10n' <(dpkg-deb -I "$deb") || fail "the package does not pull in Qt's translations"

dpkg_with_retry -i "$deb" || fail "dpkg -i $deb"
installed=1
[ "$(dpkg-query -W -f='${db:Status-Abbrev}' orvanix)" = "ii " ] || fail "dpkg -i left the package not installed"
for program in orvanix orvanix-cli; do
  [ "$(readlink -f /usr/bin/$program)" = /usr/lib/orvanix/$program ] || fail "/usr/bin/$program does not lead to /usr/lib/orvanix"
done
for file in /usr/share/man/man1/orvanix.1.gz /usr/share/man/man1/orvanix-cli.1.gz \
  /usr/share/bash-completion/completions/orvanix-cli /usr/share/metainfo/org.orvanix.orvanix.metainfo.xml \
  /usr/share/applications/orvanix.desktop /usr/share/doc/orvanix/copyright; do
  [ -s "$file" ] || fail "$file is not installed"
done
echo "installed: programs in /usr/lib/orvanix, links in /usr/bin, manual pages, completion, metainfo"

version=$(as_user orvanix-cli --version) || fail "orvanix-cli --version as nobody"
[ "$version" = "orvanix-cli $(cached CMAKE_PROJECT_VERSION)" ] || fail "orvanix-cli --version said '$version'"
echo "as nobody: $version"

# The fixture server stands in for the web search; the maker's host is a closed port.
mkdir "$work/pages"
"$build/tests/orvanix-fixture-server" 0 "$work/pages" >"$work/server.log" 2>&1 &
server=$!
port=$(server_port "$work/server.log")
printf '[endpoints]\nweb_search=127.0.0.1:%s\nmaker=127.0.0.1:9\n' "$port" >"$work/endpoints.ini"
chmod 644 "$work/endpoints.ini"

config=$home/.config/orvanix
table=$home/.local/share/orvanix/db/wp.edb
start_x_session
trap cleanup EXIT  # start_x_session set its own
start_window() {
  as_user DISPLAY="$DISPLAY" orvanix 2>>"$work/window.log" &
  pid=$!
  id=$(wait_for_window '★Orvanix★V2.5' 30) || { cat "$work/window.log" >&2; fail "the installed window did not appear"; }
}
# The colour at the middle of the first site's check box, in the window.
first_box() {
  sleep 0.5
  import -window "$id" -crop 1x1+34+93 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1
}
close_window() {
  close_and_expect_exit "$pid" 10 || fail "the window did not close cleanly"
  pid=
}

start_window
# [全局] 选择夹=0: the page index the start writes.
page_key=$(printf '选择夹=0\r' | iconv -f UTF-8 -t GBK)
for _ in $(seq 100); do grep -qF "$page_key" "$config/config.ini" 2>/dev/null && break; sleep 0.1; done
grep -qF "$page_key" "$config/config.ini" 2>/dev/null || fail "no page index in $config/config.ini"
[ "$(stat -c %U "$config/config.ini")" = nobody ] || fail "config.ini does not belong to the user"
cmp -s "$table" /usr/lib/orvanix/db/wp.edb || fail "the shipped site table was not copied to $table"
echo "the window as nobody: config.ini with the page index in ~/.config/orvanix, site table copied"

unticked=$(first_box)
xdotool mousemove --window "$id" 33 97 click 1
for _ in $(seq 50); do [ -s "$config/xz.db" ] && break; sleep 0.1; done
ticked_name=$(printf '百度网盘\r\n' | iconv -f UTF-8 -t GBK)
[ "$(cat "$config/xz.db" 2>/dev/null)" = "$ticked_name" ] || fail "ticking the first site did not write it to $config/xz.db"
ticked=$(first_box)
[ -n "$ticked" ] && [ "$ticked" != "$unticked" ] || fail "the check box looks the same ticked ($ticked) as not ($unticked)"
close_window
start_window
for _ in $(seq 50); do [ "$(first_box)" = "$ticked" ] && break; done
[ "$(first_box)" = "$ticked" ] || fail "after a restart the first site is no longer ticked"
[ "$(cat "$config/xz.db")" = "$ticked_name" ] || fail "the restart changed xz.db"
close_window
echo "a site ticked as nobody is still ticked after a restart"

# The companion searches the site ticked in the user's folder.
as_user orvanix-cli netdisk 资料 >"$work/rows" 2>"$work/cli.log" || { cat "$work/cli.log" >&2; fail "orvanix-cli netdisk as nobody"; }
for _ in $(seq 100); do grep -q 'GET /s?' "$work/server.log" && break; sleep 0.05; done
grep -q 'GET /s?.*pan\.baidu\.com' "$work/server.log" || fail "the search did not ask for the site ticked in ~/.config/orvanix"
echo "orvanix-cli as nobody searched the site ticked in the user's folder"

# A home folder that cannot be written: the companion says so, once, on stderr.
as_user HOME=/nonexistent orvanix-cli netdisk 资料 --site a=a.example >/dev/null 2>"$work/cli.log" || true
[ "$(grep -c '^orvanix: could not write /nonexistent/.config/orvanix: ' "$work/cli.log")" -eq 1 ] ||
  { cat "$work/cli.log" >&2; fail "no single notice of the folder that could not be written"; }
echo "a companion that cannot write its folder says so on stderr"

leftovers=$(find /usr/lib/orvanix -newer "$deb" -not -path '*/plugins*' -type f | grep -v -e '/orvanix$' -e '/orvanix-cli$' -e 'wp.edb$' -e '.template$' || true)
[ -z "$leftovers" ] || fail "files were written into /usr/lib/orvanix: $leftovers"

dpkg_with_retry -r orvanix || fail "dpkg -r orvanix"
installed=
state=$(dpkg-query -W -f='${db:Status-Abbrev}' orvanix 2>/dev/null || true)
case $state in "" | "un ") ;; *) fail "after dpkg -r the package is still '$state'" ;; esac
for path in /usr/lib/orvanix /usr/bin/orvanix /usr/bin/orvanix-cli /usr/share/man/man1/orvanix.1.gz \
  /usr/share/applications/orvanix.desktop /usr/share/metainfo/org.orvanix.orvanix.metainfo.xml; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is still there after dpkg -r"
done
echo "dpkg -r removed the package and everything it installed"
