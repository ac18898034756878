#!/bin/sh
# The share and credits boxes' screenshots in docs/screenshots/ at 540 x 960: the share
# box over the last page, and the credits box over the map turned to the landscape the
# reader sees.
# Usage: tools/screenshots/boxes_shots.sh BUILD_DIR   (a build that has src/app/gloamwick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: boxes_shots.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in share-box credits-box; do
  (cd "$work" && "$build/src/app/gloamwick" --book "$root/book" --data "$work/data-$name" --size 540x960 \
      --script "$here/$name.robot" > /dev/null)
done
convert "$work/credits-box.png" -rotate -90 "$work/credits-box-landscape.png"
mv "$work/credits-box-landscape.png" "$work/credits-box.png"
for name in share-box credits-box; do
  pngquant --force --nofs --quality 40-80 --output "$root/docs/screenshots/$name.png" "$work/$name.png"
done
