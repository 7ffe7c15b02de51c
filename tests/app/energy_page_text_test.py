#!/usr/bin/env python3
"""A laptop battery in energy units without a design voltage, read from a fixture tree.

The kernel gives its energy in Wh and no voltage_min_design: the settings show the capacities
in Wh and use the battery's own 58.0 Wh (the big number and the note name it, no stepper),
and the power page labels the time to full it worked out from energy and power as an
estimate. The charger's menu ends with an adjustable supply (SPR AVS, 9–20 V): the adapter page
lists it as a range with its type and watts.

usage: energy_page_text_test.py CORVANE FIXTURES_DIR WORKDIR
"""
import os
import shutil
import sys

from page_text import page_lines, take_screenshots

corvane, fixtures, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
shots = os.path.join(work, "shots")
take_screenshots(corvane, ["--sysfs-root", os.path.join(fixtures, "usbc-avs-charger", "sys")],
                 shots, os.path.join(work, "data"), 3)
settings, power, adapter = (page_lines(shots, name) for name in ("settings", "power", "adapter"))
failures = []


def follows(lines, first, then, what):
    if first not in lines or lines.index(first) + 1 >= len(lines) or lines[lines.index(first) + 1] != then:
        failures.append(f"{what}: {first!r} is not followed by {then!r} in {lines!r}")


follows(settings, "BATTERY ENERGY", "58.0 Wh", "energy in use")
follows(settings, "Design capacity", "58.0 Wh", "design capacity")
follows(settings, "Full capacity", "56.0 Wh", "full capacity")
if not any("design energy of 58.0 Wh" in line for line in settings):
    failures.append(f"settings: the note does not name 58.0 Wh: {settings!r}")
if any(line in ("−", "+") for line in settings):
    failures.append("settings: a stepper for a value the battery gives itself")
if not any(line.startswith("full in ") and line.endswith("(estimated)") for line in power):
    failures.append(f"power: the worked-out time to full is not labelled an estimate: {power!r}")
follows(adapter, "9.0–20.0 V × 3.25 A", "AVS", "adjustable supply's range")
follows(adapter, "AVS", "65 W", "adjustable supply's watts")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the settings and the power page speak of the battery's own Wh and of estimates; "
      "the adapter page lists the adjustable supply as a range")
