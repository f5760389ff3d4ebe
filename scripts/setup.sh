#!/usr/bin/env bash
# Installs what building, running and testing Orvanix needs (Debian 12, as root).
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libxcb1-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-image-formats-plugins qt6-translations-l10n
  libcurl4-openssl-dev libicu-dev libpcre2-dev libsqlite3-dev libssl-dev libyaml-cpp-dev libxml2-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  at-spi2-core python3-pyatspi dbus-x11
  xvfb xauth x11-utils xdotool wmctrl openbox trayer fonts-noto-cjk sqlite3 curl time
  imagemagick desktop-file-utils
  appstream lintian dpkg-dev file man-db bsdextrautils
  gcc-multilib g++-multilib gcc-mingw-w64-i686 qemu-user
  qbittorrent-nox transmission-daemon aria2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}; run as root (or install them) and try again" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
