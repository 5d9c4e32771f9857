#!/usr/bin/env bash
# Draws the skin artwork, the map page's button images and the report images from
# skin/artwork/inventory.tsv into resources/skin and resources/files (committed: they are the
# program's resources), or checks that the committed files are exactly what the generator draws.
#
#   scripts/make-artwork.sh                    build talvo-artgen, regenerate resources/
#   scripts/make-artwork.sh --check            regenerate into a temp folder, compare byte for byte
#   options: --generator PATH   use this talvo-artgen instead of building one
#            --build-dir DIR    where to build it (default build/artgen)
#            --sheet FILE       also write the contact sheet (default <build dir>/artwork-sheet.png)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$repo/build/artgen
generator=
sheet=
check=0
while [ $# -gt 0 ]; do
    case $1 in
        --check) check=1 ;;
        --generator) generator=$2; shift ;;
        --build-dir) build_dir=$2; shift ;;
        --sheet) sheet=$2; shift ;;
        *) echo "make-artwork.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done

if [ -z "$generator" ]; then
    cmake -S "$repo" -B "$build_dir" -G Ninja >/dev/null
    cmake --build "$build_dir" --target talvo-artgen -j 2
    generator=$build_dir/resources/talvo-artgen
fi
[ -n "$sheet" ] || sheet=$(dirname "$(dirname "$generator")")/artwork-sheet.png

out=$(mktemp -d)
run=$(mktemp -d)
trap 'rm -rf "$out" "$run"' EXIT
export QT_QPA_PLATFORM=offscreen
# The offscreen platform still wants a private runtime folder.
[ -n "${XDG_RUNTIME_DIR:-}" ] || { chmod 700 "$run"; export XDG_RUNTIME_DIR=$run; }
"$generator" --inventory "$repo/skin/artwork/inventory.tsv" --out "$out" --sheet "$sheet"

# The generated names: numbered PNGs in skin/ (and icon-<n>.png), numbered PNG and GIF in files/.
list_generated() {
    (cd "$1" && find skin files -maxdepth 1 -type f \
        \( -regex '.*/[0-9]+\.\(png\|gif\)' -o -regex '.*/icon-[0-9]+\.png' \) 2>/dev/null | sort)
}

if [ $check = 1 ]; then
    status=0
    if ! diff <(list_generated "$out") <(list_generated "$repo/resources") >/dev/null; then
        echo "make-artwork.sh: the file lists differ (< generated, > committed):" >&2
        diff <(list_generated "$out") <(list_generated "$repo/resources") >&2 || true
        status=1
    fi
    # One checksum pass over all files: the committed bytes must be the generated ones.
    if ! (cd "$out" && list_generated . | xargs sha256sum) |
            (cd "$repo/resources" && sha256sum --check --quiet 2>/dev/null) >&2; then
        echo "make-artwork.sh: the files marked FAILED differ from what the generator draws" >&2
        status=1
    fi
    [ $status = 0 ] && echo "make-artwork.sh: resources/ matches the generator"
    [ $status = 0 ] || echo "make-artwork.sh: run scripts/make-artwork.sh and commit resources/" >&2
    exit $status
fi

# Replace the generated files, removing those the inventory no longer names.
while read -r name; do
    [ -f "$out/$name" ] || rm -f "$repo/resources/$name"
done < <(list_generated "$repo/resources")
while read -r name; do
    mkdir -p "$repo/resources/$(dirname "$name")"
    cp "$out/$name" "$repo/resources/$name"
done < <(list_generated "$out")
echo "make-artwork.sh: wrote $(list_generated "$out" | wc -l) files into resources/; contact sheet $sheet"
