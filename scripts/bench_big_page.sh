#!/usr/bin/env bash
# One big result page through orvanix-cli against the fixture server on 127.0.0.1,
# side by side with curl fetching the same page: a 24 MiB DHT magnet page (filler
# text, then a few records) fetched and cut by `orvanix-cli magnet KW --mode dht
# --count 20`. Prints the median wall time of each over RUNS runs and the time the
# program takes beyond curl's, as a scan speed over the page; then the program's
# peak memory on a 64 MiB page, beside the page's size. (Count 20 is two DHT pages;
# the second is an empty one, which curl fetches too.)
#
#   scripts/bench_big_page.sh [RUNS]    RUNS defaults to 15; BUILD_DIR defaults to build/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-15}
port=${PORT:-18798}

. "$root/scripts/lib/bench_common.sh"
bench_build orvanix-cli orvanix-fixture-server

# A page of `mib` MiB: filler paragraphs without any marker, then three records.
make_page() {
    local mib=$1 out=$2
    python3 - "$mib" "$out" "$root/tests/fixtures/magnet/dht_page1.html" <<'PY'
import sys
mib, out, fixture = int(sys.argv[1]), sys.argv[2], sys.argv[3]
page = open(fixture, encoding="utf-8").read()
head, rest = page.split("<tr>", 1)
records = "<tr>" + rest
filler = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit. 中文段落。</p>\n"
body = head + filler * ((mib << 20) // len(filler.encode())) + records
open(out, "w", encoding="utf-8").write(body)
PY
}
mkdir -p "$work/pages/search/%78" "$work/big/search/%78"
make_page 24 "$work/pages/search/%78/1"
make_page 64 "$work/big/search/%78/1"
for dir in pages big; do echo '<html></html>' >"$work/$dir/search/%78/2"; done
bytes=$(stat -c %s "$work/pages/search/%78/1")
big_bytes=$(stat -c %s "$work/big/search/%78/1")

url="http://127.0.0.1:$port/search/%78/1"
bench_serve "$port" "$work/pages" "$url"
printf '[endpoints]\nmagnet_dht=127.0.0.1:%s\n' "$port" >"$work/endpoints.ini"

cli() { ORVANIX_ENDPOINTS="$work/endpoints.ini" "$build/orvanix-cli" magnet x --mode dht --count 20 >/dev/null 2>&1; }
fetch() { curl -s --http1.0 -o /dev/null "$url" -o /dev/null "${url%1}2"; }

rows=$(ORVANIX_ENDPOINTS="$work/endpoints.ini" "$build/orvanix-cli" magnet x --mode dht --count 20 2>/dev/null | tail -n +2 | wc -l)
cli; fetch  # warm up
cli_us=$(median_us cli)
curl_us=$(median_us fetch)
echo "one DHT page of $bytes bytes ($rows rows), median of $runs runs:"
echo "  orvanix-cli  ${cli_us} us"
echo "  curl         ${curl_us} us"
awk -v a="$cli_us" -v b="$curl_us" -v n="$bytes" 'BEGIN {
    extra = a - b
    if (extra <= 0) { print "  beyond curl: none measurable"; exit }
    printf "  beyond curl: %d us, %.2f ns per byte, a scan of %.2f GB/s (goal: at least 1 GB/s)\n",
        extra, extra * 1000 / n, n / (extra * 1000)
}'

port=$((port + 1))
url="http://127.0.0.1:$port/search/%78/1"
printf '[endpoints]\nmagnet_dht=127.0.0.1:%s\n' "$port" >"$work/endpoints.ini"
bench_serve "$port" "$work/big" "$url"
ORVANIX_ENDPOINTS="$work/endpoints.ini" /usr/bin/time -o "$work/peak" -f '%M' \
    "$build/orvanix-cli" magnet x --mode dht --count 20 >/dev/null 2>&1
peak_kb=$(tail -n1 "$work/peak")
awk -v kb="$peak_kb" -v n="$big_bytes" 'BEGIN {
    printf "peak memory on a page of %d bytes: %d KiB, %.2f times the page (goal: at most 2.5)\n",
        n, kb, kb * 1024 / n
}'
