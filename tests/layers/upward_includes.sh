#!/usr/bin/env bash
# The layers include only downwards: a folder names in its includes none of the
# folders above it. Each line: a folder, then the folders it must not include.
# A folder with a trailing slash stands for its own files without its subfolders:
# the core's files of a folder that also holds gui/, or src/app beside src/app/gui.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0

while read -r folder above; do
    for upper in $above; do
        if [[ $folder == */ ]]; then
            where=(--directories=skip "$root/src/$folder"*)
        else
            where=(-r "$root/src/$folder")
        fi
        hits=$(grep -n --include='*.h' --include='*.cpp' "#include \"$upper/" "${where[@]}" || true)
        if [[ -n $hits ]]; then
            echo "src/${folder%/} includes src/$upper:" >&2
            echo "$hits" >&2
            status=1
        fi
    done
done <<'TABLE'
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
exit $status
