#!/usr/bin/env bash
# The layers include only downwards: a folder names in its includes none of the
# folders above it. Each line: a folder, then the folders it must not include.
# A folder with a trailing slash stands for its own files without its subfolders:
# the core's files of a folder that also holds gui/, or src/app beside src/app/gui.
# The tests keep the layers of what they test: tests/<layer> includes neither the
# headers of a layer above nor the helpers of that layer's tests
# ("tests/<layer>/...").
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0

# check <tree>: reads the table of <tree> (src or tests) from its input.
check() {
    local tree=$1 folder above upper where hits
    while read -r folder above; do
        for upper in $above; do
            if [[ $folder == */ ]]; then
                where=(--directories=skip "$root/$tree/$folder"*)
            else
                where=(-r "$root/$tree/$folder")
            fi
            hits=$(grep -n --include='*.h' --include='*.cpp' \
                -e "#include \"$upper/" -e "#include \"tests/$upper/" "${where[@]}" || true)
            if [[ -n $hits ]]; then
                echo "$tree/${folder%/} includes $upper:" >&2
                echo "$hits" >&2
                status=1
            fi
        done
    done
}

check src <<'TABLE'
base web loader sources sites search app cli downloads
web sources sites search cli app downloads
downloads sources sites search cli app
loader web sources sites search app cli
sources sites search cli app
sites search cli
sites/ app sites/gui
sites/gui app search
search cli
search/ app search/gui sites/gui
search/gui app
app/ sources sites search cli app/gui
cli app
TABLE

check tests <<'TABLE'
support loader downloads sources sites search app cli
base web loader downloads sources sites search app cli
web loader downloads sources sites search app cli
loader base web downloads sources sites search app cli
downloads loader sources sites search app cli
sources loader downloads sites search app cli
sites loader downloads sources search app cli
search loader downloads app cli
app/ loader downloads sources sites search app/gui cli
app/gui loader cli
cli loader app
TABLE
exit $status
