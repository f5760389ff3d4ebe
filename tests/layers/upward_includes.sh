#!/usr/bin/env bash
# The layers include only downwards: a folder names in its includes none of the
# folders above it. Each line: a folder, then the folders it must not include.
# (src/app's services are still included from below; they move to a layer of their
# own before src/app joins this table.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
while read -r folder above; do
    for upper in $above; do
        if hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$upper/" "$root/src/$folder"); then
            echo "src/$folder includes src/$upper:" >&2
            echo "$hits" >&2
            status=1
        fi
    done
done <<'TABLE'
web sources sites search cli
loader web sources sites search app cli
sources sites search cli
sites search cli
search cli
TABLE
exit $status
