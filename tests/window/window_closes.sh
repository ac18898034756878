#!/usr/bin/env bash
# Under Xvfb the window starts, draws, turns landscape when F2 lays the virtual device on
# its side, and quits with exit code 0 when asked to close.
# usage: window_closes.sh GLOAMWICK X11PROBE WORKDIR
set -u
gloamwick=$1 probe=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The X and GL libraries keep caches to exit; those are not our leaks. SDL unloads the GL
# driver at SDL_Quit, which would leave its allocations nameless (and impossible to
# suppress): loading it up front keeps it mapped and named.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"
# This machine's own driver: other architectures' libraries may sit beside it.
driver=$(ls "/usr/lib/$(uname -m)-linux-gnu/dri/swrast_dri.so" 2>/dev/null | head -n1)
if [ -n "$driver" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    export LD_PRELOAD="$driver"
fi

"$gloamwick" --data "$work/data" >"$work/out.txt" 2>&1 &
pid=$!
if ! "$probe" Gloamwick F2; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$work/out.txt"
    exit 1
fi
for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "gloamwick did not quit within 20 s of the close request"
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
rc=$?
cat "$work/out.txt"
if [ "$rc" -ne 0 ]; then
    echo "gloamwick exited with $rc after the close request"
    exit 1
fi
echo "window closed cleanly"
