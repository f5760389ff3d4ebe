# The demo's run directory and servers, shared by scripts/demo.sh and the
# companion's saved-output comparison (tests/golden/cli_outputs.sh). Source it
# with root, build and port set; it fills run (the run directory) and server_pids,
# and the caller kills the servers and removes the run directory.
#
# demo_run_dir: the program's files beside it (db/wp.edb, xz.db, config.ini,
# sources/ pointed at the demo server, endpoints.ini naming the demo's ports).
# demo_servers: one server for the pages of most hosts; the two magnet sites use
# the same paths as other hosts and the four public services answer at "/", so
# each of those has a server of its own on the next six ports.

demo_run_dir() {
    run=$(mktemp -d "${TMPDIR:-/tmp}/orvanix-demo.XXXXXX")
    mkdir "$run/db"
    "$(find "$build" -name make_site_table -type f -perm -u+x | head -n1)" \
        "$root/demo/sites.txt" "$run/db/wp.edb" >/dev/null
    printf '演示盘甲\r\n演示盘乙\r\n' | iconv -f UTF-8 -t GBK >"$run/xz.db"
    printf '[全局]\r\n选择夹=0\r\n[Orvan网盘搜索]\r\n搜索内容=资料\r\n搜索数量=0\r\n[大片搜索]\r\n搜索内容=电影\r\n[百度网盘搜索]\r\n搜索内容=资料\r\n搜索数量=0\r\n模式=0\r\n[购物]\r\n搜索内容=连衣裙\r\n搜索数量=0\r\n' |
        iconv -f UTF-8 -t GBK >"$run/config.ini"

    # A third magnet source that exists only as a definition file in sources/
    # beside the program, pointed at the demo server.
    mkdir "$run/sources"
    for file in "$root"/demo/sources/*.yaml; do
        sed "s/127.0.0.1:8765/127.0.0.1:$port/" "$file" >"$run/sources/$(basename "$file")"
    done

    # Every host the program talks to is the demo server.
    {
        echo "[endpoints]"
        for key in web_search share_api share_site1 share_site2 netdisk magnet_bt magnet_dht shop maker; do
            case $key in
                magnet_bt) echo "$key=127.0.0.1:$((port + 1))" ;;
                magnet_dht) echo "$key=127.0.0.1:$((port + 2))" ;;
                *) echo "$key=127.0.0.1:$port" ;;
            esac
        done
        # The public services answer over https; a value with its scheme replaces it.
        echo "magnet_dmhy=http://127.0.0.1:$((port + 3))"
        echo "magnet_nyaa=http://127.0.0.1:$((port + 4))"
        echo "magnet_torrents_csv=http://127.0.0.1:$((port + 5))"
        echo "magnet_archive=http://127.0.0.1:$((port + 6))"
        # The indexer and the netdisk search service that answer data.
        echo "[settings]"
        echo "torznab_url=http://127.0.0.1:$port/torznab"
        echo "torznab_apikey=demo-key"
        echo "pansou_url=http://127.0.0.1:$port/pansou"
    } >"$run/endpoints.ini"
}

demo_servers() {
    local server offset service
    server=$(find "$build" -name orvanix-fixture-server -type f -perm -u+x | head -n1)
    "$server" --quiet "$port" "$root/demo/pages" &
    server_pids+=($!)
    "$server" --quiet "$((port + 1))" "$root/demo/magnet_bt" &
    server_pids+=($!)
    "$server" --quiet "$((port + 2))" "$root/demo/magnet_dht" &
    server_pids+=($!)
    offset=3
    for service in dmhy nyaa torrents_csv archive; do
        "$server" --quiet "$((port + offset))" "$root/demo/pages/$service" &
        server_pids+=($!)
        offset=$((offset + 1))
    done
    for _ in $(seq 50); do
        if curl -s -o /dev/null "http://127.0.0.1:$((port + 6))/" &&
            curl -s -o /dev/null "http://127.0.0.1:$port/s"; then break; fi
        sleep 0.1
    done
}
