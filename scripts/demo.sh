#!/usr/bin/env bash
# The offline demo: serves invented search result pages on 127.0.0.1 and starts the
# Orvanix window pointed at them, so every search tab built so far works without
# the internet. Press "开始搜索" on the tab "网盘搜索区" (the keyword and two ticked
# demo sites are already filled in), on the magnet tab (its third mode, "演示磁力",
# is the definition file demo/sources/cili.yaml), on "百度网盘搜索" (any of
# its three modes) or on "淘宝/天猫商品搜索" (a left click on a row previews its
# picture; a click on the 价格 or 销量 header sorts). The magnet mode "Torznab" and
# the share mode "盘搜 API" read saved answers of a Torznab indexer and a PanSou
# service (demo/pages/torznab/api, demo/pages/pansou/api/search), named in the
# [settings] of the demo's endpoints.ini. The public services' modes (动漫花园,
# nyaa, Torrents-CSV, Internet Archive) read saved answers in their own formats,
# each from a server of its own; "全部来源" on the magnet or share tab asks every
# source at once, and the magnet tab's 演示故障源 (demo/sources/down.yaml) always
# fails, to show how a failing source reads. Closing the window ends the demo.
#
#   scripts/demo.sh [PORT]        PORT defaults to 8765 (the two magnet sites and the
#                                 four public services take the next six ports);
#                                 BUILD_DIR defaults to build/
#
# The window runs from a temporary run directory of its own (its config.ini,
# xz.db and db/wp.edb), so the settings of a real installation are not touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
port=${1:-8765}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target orvanix orvanix-cli orvanix-fixture-server make_site_table

server_pids=()
cleanup() {
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$run"
}
trap cleanup EXIT
source "$root/scripts/demo_setup.sh"
demo_run_dir
# The program itself and its optional plugins.
cp "$build/orvanix" "$run/"
if [ -d "$build/plugins" ]; then cp -r "$build/plugins" "$run/"; fi
demo_servers

echo "Demo pages on http://127.0.0.1:$port/ (run directory $run)"
echo "The same search from a terminal:"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini $build/orvanix-cli netdisk 资料 --site 演示盘甲=demo-a.pan.example"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini $build/orvanix-cli share 资料 --mode 2"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini $build/orvanix-cli shop 连衣裙 --sort sales"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini ORVANIX_SOURCES=$run/sources $build/orvanix-cli magnet 电影 --mode cili"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini $build/orvanix-cli magnet 电影 --mode torznab"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini $build/orvanix-cli share 资料 --mode pansou"
echo "  ORVANIX_ENDPOINTS=$run/endpoints.ini ORVANIX_SOURCES=$run/sources $build/orvanix-cli magnet 电影 --mode all"
ORVANIX_ENDPOINTS="$run/endpoints.ini" "$run/orvanix"
