#!/bin/sh
# The death scenes' screenshots in docs/screenshots/: what the reader sees at each
# death's most telling moment, at 540 x 960.
# Usage: tools/screenshots/death_shots.sh BUILD_DIR   (a build that has src/app/gloamwick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: death_shots.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$here"/death-*.robot; do
  name=$(basename "$script" .robot)
  (cd "$work" && "$build/src/app/gloamwick" --book "$root/book" --data "$work/data-$name" --size 540x960 \
      --script "$script" > /dev/null)
done
for shot in "$work"/*.png; do
  pngquant --force --nofs --quality 65-90 --output "$root/docs/screenshots/$(basename "$shot")" "$shot"
done
