#!/usr/bin/env bash
# The companion's output for every tab and mode over the demo's pages, compared
# byte for byte with the outputs saved in tests/golden/outputs/ (standard output
# and standard error, the servers' ports written as PORT+N; with every source at
# once, whose rows come in no set order, the rows without their numbers and the
# lines sorted). With --save the
# outputs are written there instead, to record a change that is meant.
#
#   tests/golden/cli_outputs.sh BUILD_DIR [--save]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
save=${2:-}
saved=$root/tests/golden/outputs

# Seven free ports in a row from a random start.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for _ in $(seq 100); do
    port=$((20000 + RANDOM % 30000))
    ok=1
    for k in 0 1 2 3 4 5 6; do port_free $((port + k)) || ok=0; done
    [ $ok = 1 ] && break
done

server_pids=()
run=
cleanup() {
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$run" ] || rm -rf "$run"
}
trap cleanup EXIT
source "$root/scripts/demo_setup.sh"
demo_run_dir
cp "$build/orvanix-cli" "$run/"
demo_servers

# name | arguments
cases=(
    "netdisk|netdisk 资料"
    "netdisk_sites|netdisk 资料 --site 演示盘甲=demo-a.pan.example --count 40"
    "netdisk_json|netdisk 资料 --format json --order 文件大小:desc"
    "netdisk_parallel|netdisk 资料 --parallel 4"
    "magnet_bt|magnet 电影"
    "magnet_dht|magnet 电影 --mode dht --count 20"
    "magnet_torznab|magnet 电影 --mode torznab"
    "magnet_dmhy|magnet 电影 --mode dmhy"
    "magnet_nyaa|magnet 电影 --mode nyaa --format json"
    "magnet_torrents_csv|magnet 电影 --mode torrents_csv"
    "magnet_archive|magnet 电影 --mode archive"
    "magnet_cili|magnet 电影 --mode cili --count 40"
    "magnet_down|magnet 电影 --mode down"
    "magnet_all|magnet 电影 --mode all --order 文件名"
    "share_1|share 资料"
    "share_2|share 资料 --mode 2 --count 20"
    "share_3|share 资料 --mode 3 --format json"
    "share_pansou|share 资料 --mode pansou"
    "share_all|share 资料 --mode all --order 文件名"
    "shop|shop 连衣裙"
    "shop_sales|shop 连衣裙 --sort sales --count 88"
    "shop_price|shop 连衣裙 --sort price --format json"
    "sources|sources"
)

status=0
scratch=$(mktemp -d)
trap 'cleanup; rm -rf "$scratch"' EXIT
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -r -a args <<<"${entry#*|}"
    set +e
    (cd "$run" && ORVANIX_ENDPOINTS="$run/endpoints.ini" ORVANIX_SOURCES="$run/sources" \
        ./orvanix-cli "${args[@]}" >"$scratch/$name.out" 2>"$scratch/$name.err")
    echo "exit $?" >>"$scratch/$name.err"
    set -e
    for stream in out err; do
        file=$scratch/$name.$stream
        for k in 6 5 4 3 2 1 0; do
            sed -i "s/127\.0\.0\.1:$((port + k))/127.0.0.1:PORT+$k/g" "$file"
        done
        sed -i "s#$run#RUN#g" "$file"
        # Every source at once lists pages as they come: compare the rows and the
        # health lines without their order and the rows without their numbers.
        if [[ $name == *_all ]]; then
            if [ $stream = out ]; then
                cut -f2- "$file" | LC_ALL=C sort >"$file.sorted"
            else
                LC_ALL=C sort "$file" >"$file.sorted"
            fi
            mv "$file.sorted" "$file"
        fi
        if [ "$save" = --save ]; then
            mkdir -p "$saved"
            cp "$file" "$saved/$name.$stream"
        elif ! cmp -s "$file" "$saved/$name.$stream"; then
            echo "FAIL: $name ($stream) differs from tests/golden/outputs/$name.$stream:"
            diff "$saved/$name.$stream" "$file" | head -20
            status=1
        fi
    done
done
[ "$save" = --save ] && echo "saved to $saved"
exit $status
