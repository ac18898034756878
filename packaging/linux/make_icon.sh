#!/usr/bin/env bash
# The desktop icon: the book's logo (book/assets/common/MapLogo.png, from
# tools/art/svg/MapLogo.svg) at the 256 px size desktops ask for. Rebuilds
# gloamwick.png byte for byte; needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert ../../book/assets/common/MapLogo.png -filter Lanczos -resize 256x256 -strip \
        -define png:exclude-chunks=date,time PNG32:gloamwick.png
