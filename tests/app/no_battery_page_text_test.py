#!/usr/bin/env python3
"""A desktop without a battery: no page says anything that is false of it.

Renders every page from the fixture tree of an AMD desktop (temperatures, no power supply at
all) and reads the text files written beside the pictures. The machine is never "on battery",
waits for no charger, has no charge to record and no battery energy to set; the power,
devices and adapter pages say once what it is, and what it does have (its temperatures) is
shown. --print's live samples hold null for what is not measured.

usage: no_battery_page_text_test.py CORVANE FIXTURES_DIR WORKDIR
"""
import json
import os
import platform
import shutil
import subprocess
import sys

from page_text import page_lines, take_screenshots

corvane, fixtures, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
shots = os.path.join(work, "shots")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
take_screenshots(corvane, ["--sysfs-root", os.path.join(fixtures, "desktop-no-battery", "sys")],
                 shots, os.path.join(work, "data"), 3)

# --print at the same tree: what is not measured is null in the live samples as in the
# snapshot, never 0.
printed = subprocess.run([corvane, "--sysfs-root", os.path.join(fixtures, "desktop-no-battery", "sys"),
                          "--print", "--data-dir", os.path.join(work, "print-data")],
                         env=env, capture_output=True, text=True, timeout=300, check=True)
state = json.loads(printed.stdout)

pages = {name: page_lines(shots, name)
         for name in ("power", "thermal", "adapter", "devices", "history", "settings")}

WHAT_IT_IS = "This computer runs on mains power; it has no battery."
# Texts that are false of a machine without a battery, in any case; matched inside lines.
FALSE_HERE = [
    "on battery",
    "plug in a charger",
    "not connected",
    "charge current",
    "keep the screen on while charging",
    "battery energy",
    "%-rate estimate",
    "cell voltage",
    "into cell",
    "battery rail",
]

failures = []
for name, lines in pages.items():
    for line in lines:
        for text in FALSE_HERE:
            if text in line.lower():
                failures.append(f"{name}: {line!r} says {text!r}")

for name in ("power", "devices", "adapter"):
    if not any(WHAT_IT_IS in line for line in pages[name]):
        failures.append(f"{name}: does not say {WHAT_IT_IS!r}: {pages[name]!r}")
    if sum(line.count(WHAT_IT_IS) for line in pages[name]) > 1:
        failures.append(f"{name}: says {WHAT_IT_IS!r} more than once")

# The figures come from a copied tree, not this machine: every page says so.
for name, lines in pages.items():
    if "sysfs tree: desktop-no-battery" not in lines:
        failures.append(f"{name}: no source badge: {lines!r}")

# The tree is another machine: nothing of the machine the test runs on (its architecture, its
# system) is shown as the tree's.
host = [platform.machine(), os.uname().release]
for name, lines in pages.items():
    for line in lines:
        for fact in host:
            if fact and fact in line:
                failures.append(f"{name}: {line!r} shows this machine's {fact!r}")

# No level where there is no battery: neither "— %" on the devices page nor a charge level.
devices = pages["devices"]
if "%" in devices:
    failures.append(f"devices: shows a level without a battery: {devices!r}")
# A power page of nothing but dashes says nothing: no ring without a reading, no live chart
# of what is never measured.
power = pages["power"]
for text in ("no reading", "LAST 3 MINUTES", "POWER PATH", "BATTERY"):
    if text in power:
        failures.append(f"power: shows {text!r} with nothing to show: {power!r}")
# What the machine has is still there.
for text in ("CPU Tctl", "nvme Composite"):
    if text not in pages["thermal"]:
        failures.append(f"thermal: lacks the sensor {text!r}")

snapshot, live = state["snapshot"], state["monitor"]["live"]
if not live:
    failures.append("--print: no live sample")
for key in ("inputWatts", "batteryWatts"):
    if snapshot[key] is not None:
        failures.append(f"--print: the snapshot's {key} is {snapshot[key]!r} without a battery")
    for sample in live:
        if sample[key] is not None:
            failures.append(f"--print: a live sample's {key} is {sample[key]!r}, not null")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("no page says anything false of a desktop without a battery")
