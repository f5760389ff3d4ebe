# Shared by the benchmark scripts that time orvanix-cli against curl: source it
# after setting root, build, runs and port.

# Builds the targets the script starts, in the Release tree $build.
bench_build() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j2 --target "$@" >/dev/null
}

# A work folder, removed with the server on exit.
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanix-bench.XXXXXX")
server_pid=""
bench_cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap bench_cleanup EXIT

# bench_serve PORT FOLDER PROBE_URL: serves FOLDER on 127.0.0.1:PORT (stopping the
# server started before) and waits until PROBE_URL answers.
bench_serve() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    "$(find "$build" -name orvanix-fixture-server -type f -perm -u+x | head -n1)" \
        --quiet "$1" "$2" >/dev/null &
    server_pid=$!
    for _ in $(seq 50); do
        if curl -s -o /dev/null "$3"; then break; fi
        sleep 0.1
    done
}

# Median wall time of a command over $runs runs, in microseconds.
median_us() {
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@"
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
