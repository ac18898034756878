#!/bin/sh
# The story map's screenshots in docs/screenshots/: the robot's portrait shots of a
# device held on its left side, turned to the landscape the reader sees (1920 x 1080).
# Usage: tools/screenshots/map_shots.sh BUILD_DIR   (a build that has src/app/gloamwick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: map_shots.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in map-early map-late; do
  (cd "$work" && "$build/src/app/gloamwick" --book "$root/book" --data "$work/data-$name" \
      --script "$here/$name.robot" > /dev/null)
  convert "$work/$name.png" -rotate -90 "$work/$name-landscape.png"
  pngquant --force --nofs --quality 40-75 --output "$root/docs/screenshots/$name.png" "$work/$name-landscape.png"
done
