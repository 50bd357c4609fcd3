#!/usr/bin/env bash
# Runs Shelvana for a while as a user would and writes its resident memory after
# each cycle of: a second start handing a library folder over (it is added), the
# deletion of that entry through the list (Ctrl+D, the sheet answered "Delete"), and
# the tray icon's menu opened and closed. A memory that keeps rising shows a leak.
# On the terminal it says every few seconds how far it is, and at the end prints the
# number of cycles with the first and the last line, or why it stopped.
#
#   bench/soak-add-delete.sh [MINUTES] [CSV]
#
# MINUTES (default 20) bounds the run; CSV (default soak.csv) receives one line per
# cycle: cycle, seconds since the start, resident kB, the anonymous part of it (the
# heap and the rest the program made; the remainder is mapped files, which the
# system may drop and read again at will), peak resident kB.
# The program runs in a private PID namespace (it counts the user's processes): an
# ordinary user's run makes it in a user namespace of its own, which the system must
# allow (unprivileged user namespaces); root's needs none. It runs with a private HOME, on its own Xvfb display with openbox and trayer (the system tray);
# it needs, and installs when missing, xvfb, openbox, trayer, xdotool, x11-utils
# (xdpyinfo), procps (pgrep) and dbus (imagemagick too for SOAK_SHOTS), and the
# program built (scripts/build).
#
#   SHELVANA     the program (default: build/Shelvana.app/Contents/MacOS/Shelvana)
#   SOAK_WRAP    prefixes the first start, e.g. "heaptrack -o /tmp/soak" to profile
#                the heap as the cycles run (with SOAK_END=kill)
#   SOAK_END     "kill" ends the program where it stands, so that a heap profile
#                holds all it has then; else it quits as from its menu
#   SOAK_SETTLE  seconds the start is given before its windows are closed (5; a
#                profiled start needs more)
#   SOAK_SHOTS   a folder that receives the screen (and the program's output) on a failure
#   SOAK_DEBUG   set: each step is printed with its time
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-20}"
csv="$(realpath -m "${2:-soak.csv}")"

if [ "${SOAK_INSIDE:-}" != 1 ]; then
    "$here/scripts/install-deps" openbox x11-utils procps ${SOAK_SHOTS:+imagemagick}
    namespaces=(-p -f --mount-proc)
    [ "$(id -u)" -eq 0 ] || namespaces=(--user --map-root-user "${namespaces[@]}")
    if ! failure="$(unshare "${namespaces[@]}" true 2>&1)"; then
        echo "soak-add-delete: cannot make a private PID namespace (unshare ${namespaces[*]}: ${failure#unshare: })." >&2
        [ "$(id -u)" -eq 0 ] ||
            echo "soak-add-delete: an ordinary user needs unprivileged user namespaces allowed" \
                "(sysctl user.max_user_namespaces above 0, kernel.unprivileged_userns_clone=1 where it exists," \
                "kernel.apparmor_restrict_unprivileged_userns=0 where AppArmor restricts them), or runs this as root." >&2
        exit 1
    fi
    exec env SOAK_INSIDE=1 unshare "${namespaces[@]}" dbus-run-session -- "$0" "$minutes" "$csv"
fi

program="${SHELVANA:-$here/build/Shelvana.app/Contents/MacOS/Shelvana}"
[ -x "$program" ] || { echo "$program is not there: build it first (scripts/build)" >&2; exit 1; }
[ -z "${SOAK_SHOTS:-}" ] || mkdir -p "$SOAK_SHOTS"
work="$(mktemp -d /tmp/shvsoak-XXXXXX)"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

pids=()
# On a failure the screen is kept in $SOAK_SHOTS (when set) to show why.
fail() {
    echo "$1" >&2
    [ -n "${SOAK_SHOTS:-}" ] && import -window root "$SOAK_SHOTS/failure.png" 2>/dev/null
    [ -n "${SOAK_SHOTS:-}" ] && cp "$work"/*.log "$SOAK_SHOTS/" 2>/dev/null
    exit 1
}
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# How far the run is, every few seconds on the terminal.
begun=$(date +%s)
echo 0 >"$work/cycles"
(
    while sleep 5; do
        echo "soak-add-delete: $(cat "$work/cycles" 2>/dev/null) cycles, $(($(date +%s) - begun)) s of $((minutes * 60))" >&2
    done
) &
pids+=($!)

# Xvfb takes the first free display and says which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype request --height 32 >/dev/null 2>&1 &
pids+=($!)
sleep 1

# One library to add and delete again, over and over.
library="$HOME/Pictures/Soak Library"
mkdir -p "$library/Originals" "$library/Data"
cat >"$library/AlbumData.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Application Version</key>
	<string>6.0.6 (6.0.6)</string>
</dict>
</plist>
EOF
step() { [ -z "${SOAK_DEBUG:-}" ] || echo "$(date +%T.%N | cut -c1-12) cycle $cycle: $*" >&2; }
entry="$HOME/Library/Preferences/Shelvana/SVList/Soak Library"
# Another that stays listed all along.
kept="$HOME/Pictures/Kept Library"
mkdir -p "$kept/Originals"
cp "$library/AlbumData.xml" "$kept/"

# waitFor SECONDS COMMAND...: true once COMMAND succeeds.
waitFor() {
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The program's visible windows but the tray icon (and the tray's own panel).
windows() {
    xdotool search --pid "$pid" --onlyvisible --name '.' 2>/dev/null | while read -r w; do
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" && [ "${HEIGHT:-0}" -gt 40 ] && echo "$w"
    done
    return 0
}
mainWindowUp() { [ "$(windows | wc -l)" -ge 1 ]; }
sheetUp() { [ "$(windows | wc -l)" -ge 2 ]; }
sheetGone() { ! sheetUp; }
entryThere() { [ -e "$entry" ]; }
entryGone() { [ ! -e "$entry" ]; }
menuUp() { sheetUp; } # the menu is a window as tall as a sheet

${SOAK_WRAP:-} "$program" >"$work/first.log" 2>&1 &
pids+=($!)
pid=""
waitFor 30 bash -c 'pgrep -x Shelvana >/dev/null' || fail "Shelvana did not start"
pid="$(pgrep -x Shelvana | head -1)"
waitFor 30 mainWindowUp || fail "no window"
# The first start's About window and tip (and whatever else the start shows) are
# closed; the main window is the program's first.
sleep "${SOAK_SETTLE:-5}"
main="$(windows | sort -n | head -1)"
for _ in $(seq 10); do
    other="$(windows | grep -vx "$main" | head -1 || true)"
    [ -n "$other" ] || break
    xdotool windowactivate --sync "$other" 2>/dev/null || true
    xdotool key Return
    sleep 1.5
done
sheetUp && fail "a window of the start stays up"

# The first small window of the program's: its tray icon. It stops at the first, since a
# reader that stops early would end the search by a broken pipe, which pipefail counts.
trayIcon() {
    xdotool search --pid "$pid" --onlyvisible --name '.' 2>/dev/null | while read -r w; do
        if eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" && [ "${HEIGHT:-99}" -le 40 ]; then
            echo "$w"
            break
        fi
    done
    return 0
}
rss() { awk '/^VmRSS/ {r=$2} /^RssAnon/ {a=$2} /^VmHWM/ {h=$2} END {print r "," a "," h}' "/proc/$pid/status"; }

"$program" "$kept" >>"$work/second.log" 2>&1 || fail "the kept library was not handed over"
waitFor 20 bash -c '[ -e "$HOME/Library/Preferences/Shelvana/SVList/Kept Library" ]' || fail "the kept library was not added"
sleep 1

echo "cycle,seconds,rss_kb,anon_kb,peak_kb" >"$csv"
echo "0,0,$(rss)" >>"$csv"
start=$(date +%s)
cycle=0
while [ $(($(date +%s) - start)) -lt $((minutes * 60)) ]; do
    cycle=$((cycle + 1))
    step hand-over
    # The hand-over: a second start given the folder passes it on and exits.
    "$program" "$library" >>"$work/second.log" 2>&1 || fail "second start failed (cycle $cycle)"
    waitFor 20 entryThere || fail "not added (cycle $cycle)"
    step added
    sleep 0.5
    # The deletion: the added entry is selected; Cmd+D asks, "d" answers Delete.
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+d
    waitFor 10 sheetUp || fail "no sheet (cycle $cycle)"
    step sheet
    sleep 0.3
    xdotool key d
    waitFor 20 entryGone || fail "not deleted (cycle $cycle)"
    step deleted
    waitFor 10 sheetGone || true
    step "sheet gone"
    sleep 0.5
    # The tray menu: a context click on the tray icon builds it; Escape closes it.
    tray="$(trayIcon)"
    if [ -n "$tray" ]; then
        eval "$(xdotool getwindowgeometry --shell "$tray")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --delay 100 3
        waitFor 5 menuUp || echo "no tray menu (cycle $cycle)" >&2
        [ -z "${SOAK_SHOTS:-}" ] || import -window root "$SOAK_SHOTS/menu-$cycle.png" 2>/dev/null
        step menu
        sleep 0.3
        xdotool key Escape
        sleep 0.3
    else
        echo "no tray icon (cycle $cycle)" >&2
    fi
    echo "$cycle,$(($(date +%s) - start)),$(rss)" >>"$csv"
    # Replaced whole, so that the progress line never reads it half written.
    echo "$cycle" >"$work/cycles.new"
    mv -f "$work/cycles.new" "$work/cycles"
done
echo "$cycle cycles; first and last:" >&2
sed -n '2p;$p' "$csv" >&2
if [ "${SOAK_END:-}" = kill ]; then
    kill -KILL "$pid"
else
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+q 2>/dev/null || true
fi
waitFor 30 bash -c "! kill -0 $pid 2>/dev/null" || kill "$pid" 2>/dev/null || true
# A profiler writes its file once the program has gone.
waitFor 120 bash -c "! pgrep heaptrack >/dev/null" || true
