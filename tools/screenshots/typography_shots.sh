#!/bin/sh
# The text pages' screenshots in docs/screenshots/, 540 px wide: the pages of the robot's
# typography scenario at 540 x 960 (typography-pageNNN.png: the letter, a fork, the long
# pages, the closing page), and pages 2, 4 and 13 on the tall phones and tablets of the
# screen scenarios (screen-<size>-pageNNN.png), shrunk to 540 px wide.
# Usage: tools/screenshots/typography_shots.sh BUILD_DIR   (a build that has src/app/gloamwick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: typography_shots.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
robot="$root/tests/robot"
run() {  # run SCENARIO SIZE: its shots land in $work/SCENARIO
  mkdir -p "$work/$1"
  (cd "$work/$1" && "$build/src/app/gloamwick" --book "$root/book" --data "$work/data-$1" --size "$2" \
      --script "$robot/$1.robot" > /dev/null)
}
run typography_540x960 540x960
for page in 0 4 13 47 120; do
  pngquant --force --nofs --quality 40-80 --output "$root/docs/screenshots/$(printf 'typography-page%03d' $page).png" \
      "$work/typography_540x960/page$page.png"
done
pngquant --force --nofs --quality 40-80 --output "$root/docs/screenshots/closing-page.png" \
    "$work/typography_540x960/page104.png"
for size in 1080x2400 1440x3200 1200x1600 1536x2048; do
  run "screen_$size" "$size"
  for page in 2 4 13; do
    convert "$work/screen_$size/page$page.png" -resize 540x -strip "$work/small.png"
    pngquant --force --nofs --quality 40-80 --output "$root/docs/screenshots/$(printf "screen-$size-page%03d" $page).png" \
        "$work/small.png"
  done
done
