#!/bin/sh
# The intro page's screenshots in docs/screenshots/: the page as a new reader first sees
# it, and the new reader's hint (the corner lifted), at 540 x 960.
# Usage: tools/screenshots/intro_shots.sh BUILD_DIR   (a build that has src/app/gloamwick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: intro_shots.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in intro-page-after-video new-reader-hint; do
  (cd "$work" && "$build/src/app/gloamwick" --book "$root/book" --data "$work/data-$name" --size 540x960 \
      --script "$here/$name.robot" > /dev/null)
  pngquant --force --nofs --quality 65-90 --output "$root/docs/screenshots/$name.png" "$work/$name.png"
done
