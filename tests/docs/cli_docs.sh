#!/usr/bin/env bash
# The manual pages, the bash completion and the AppStream file, against the built
# orvanix-cli: the page's synopsis is the program's usage line for line, every
# option and endpoint key the program names is in the page and the page names no
# other; both pages render without a warning; completing a subcommand, an option
# and the values of --mode, --count, --format, --sort and --order (the captions),
# the sources commands and the options of "sources try",
# gives the program's words;
# appstreamcli accepts the metainfo file.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
data=$source_dir/data
cli=$build/orvanix-cli
fail() { echo "FAIL: $*" >&2; exit 1; }

# The manual pages render cleanly (what lintian's check runs).
for page in orvanix.1 orvanix-cli.1; do
  said=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$data/man/$page" 2>&1 >/dev/null) ||
    fail "man cannot render $page: $said"
  [ -z "$said" ] || fail "$page: $said"
done

page=$(LC_ALL=C.UTF-8 MANWIDTH=400 man -E UTF-8 -l "$data/man/orvanix-cli.1" 2>/dev/null | col -b)
help=$("$cli" --help)

# The synopsis lines, as the program prints them.
usage_lines() { sed -n 's/^ *\(orvanix-cli [a-z-]* KEYWORD .*\)$/\1/p' | sed 's/ *$//' | sort; }
diff <(usage_lines <<<"$help") <(usage_lines <<<"$page") >&2 ||
  fail "the manual page's synopsis differs from orvanix-cli --help (< program, > page)"

# Options and endpoint keys.
options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
diff <(options <<<"$help") <(options <<<"$page") >&2 ||
  fail "the options in the manual page differ from orvanix-cli --help (< program, > page)"
keys=$(sed -n 's/^  \([a-z_0-9]*\)=.*/\1/p' <<<"$help")
[ -n "$keys" ] || fail "orvanix-cli --help lists no endpoint keys"
for key in $keys; do grep -qw -- "$key" <<<"$page" || fail "the manual page does not name the key $key"; done
for sub in $(usage_lines <<<"$help" | cut -d' ' -f2); do
  "$cli" "$sub" --help | usage_lines | grep -qxF "$(usage_lines <<<"$help" | grep "^orvanix-cli $sub ")" ||
    fail "orvanix-cli $sub --help and orvanix-cli --help disagree"
done
echo "manual pages render; orvanix-cli.1 is in step with --help"

# Completion, as bash runs it for the words typed so far.
export PATH=$build:$PATH
. "$data/completion/orvanix-cli"
complete -p orvanix-cli | grep -q _orvanix_cli || fail "no completion registered for orvanix-cli"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _orvanix_cli
  echo "${COMPREPLY[*]}"
}
check() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}
check "magnet" orvanix-cli ma
check "netdisk magnet share shop sources send --help --version" orvanix-cli ""
check "check try" orvanix-cli sources ""
check "try" orvanix-cli sources t
check "--filter --format" orvanix-cli sources try x.yaml --f
check "--filter --format --keyword --label --order --page --unique" orvanix-cli sources try x.yaml --
check "$data/completion/orvanix-cli" orvanix-cli sources try "$data/completion/orv"
check "$data/completion/orvanix-cli" orvanix-cli sources try x.yaml --page "$data/completion/orv"
check "tsv json" orvanix-cli sources try x.yaml --format ""
check "" orvanix-cli sources check --
check "bt dht all" orvanix-cli magnet 电影 --mode ""
check "dht" orvanix-cli magnet 电影 --mode d
check "1 2 3 all" orvanix-cli share x --mode ""
check "44 88 132 176 220 264" orvanix-cli shop x --count ""
check "price" orvanix-cli shop x --sort p
check "tsv json" orvanix-cli netdisk x --format ""
check "文件名 文件大小" orvanix-cli magnet x --order 文件
check "销量" orvanix-cli shop x --order 销
check "" orvanix-cli netdisk x --filter ""
check "--count --filter --format --order --parallel --per-host --site --unique --help" orvanix-cli netdisk x --
check "--format" orvanix-cli share x --unique --fo
check "--mode" orvanix-cli magnet x --mo
check "" orvanix-cli netdisk x --site ""
check "" orvanix-cli nosuch x --
echo "completion gives the subcommands, options and values of --help"

appstreamcli validate --no-net --pedantic "$data/org.orvanix.orvanix.metainfo.xml" >&2 ||
  fail "appstreamcli rejects the metainfo file"
grep -q '<launchable type="desktop-id">orvanix.desktop</launchable>' "$data/org.orvanix.orvanix.metainfo.xml" ||
  fail "the metainfo file does not launch orvanix.desktop"
echo "appstreamcli validate --no-net accepts the metainfo file"
