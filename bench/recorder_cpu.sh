#!/bin/sh
# The background recorder's CPU time, on battery and while charging, against the engine at
# one tick a second (what `--headless` and a window's engine do). Each run reads a copy of
# the largest fixture tree for SECONDS of real time; the CPU time is the process's own
# (user + system, from /proc/PID/stat), counted from 15 s after the start (once the
# program has started and loaded) to just before SIGTERM.
#
#   bench/recorder_cpu.sh build/default/src/app/corvane [SECONDS]
set -eu
program=$(realpath "$1")
seconds=${2:-120}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-recorder-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The fixture as it is (charging), and a copy with every charger offline (on battery).
cp -r "$here/../tests/fixtures/thinkpad-usbc-pd" "$work/charging"
cp -r "$here/../tests/fixtures/thinkpad-usbc-pd" "$work/battery"
for online in "$work"/battery/sys/class/power_supply/*/online; do echo 0 > "$online"; done
for status in "$work"/battery/sys/class/power_supply/*/status; do
    case $(cat "$status") in Charging) echo Discharging > "$status" ;; esac
done
# The Type-C charger unplugged too: no partner, and the port no longer sinks.
rm -rf "$work"/battery/sys/class/typec/*-partner
for role in "$work"/battery/sys/class/typec/*/power_role; do echo "[source] sink" > "$role"; done

ticks=$(getconf CLK_TCK)
cpu_seconds() { # PID -> user + system seconds
    awk -v hz="$ticks" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

run() { # NAME TREE OPTION...
    name=$1; tree=$2; shift 2
    "$program" "$@" --sysfs-root "$work/$tree/sys" --data-dir "$work/data-$name" 2>"$work/$name.err" &
    echo $! > "$work/$name.pid"
}

runs="recorder-battery headless-battery recorder-charging"
run recorder-battery battery --recorder
run headless-battery battery --headless
run recorder-charging charging --recorder
settle=15
sleep "$settle"
for name in $runs; do cpu_seconds "$(cat "$work/$name.pid")" > "$work/$name.start"; done
sleep "$seconds"
printf '%-20s %14s %16s\n' run "CPU s" "CPU s per hour"
for name in $runs; do
    pid=$(cat "$work/$name.pid")
    used=$(awk -v a="$(cat "$work/$name.start")" -v b="$(cpu_seconds "$pid")" 'BEGIN { print b - a }')
    kill -TERM "$pid"; wait "$pid" || true
    awk -v n="$name" -v u="$used" -v s="$seconds" \
        'BEGIN { printf "%-20s %14.3f %16.2f\n", n, u, u * 3600 / s }'
done
