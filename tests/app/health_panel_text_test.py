#!/usr/bin/env python3
"""The battery health panel from a year of health records, as the screenshot run shows it.

A data directory holding the health log of tests/fixtures/health-history (the demo's battery
fading from 99 % to about 95.7 % of design over a year, with charges Corvane measured) plays
the demo: the History page's text dump carries the panel with its figures, the fade per year
and per 100 cycles with their ranges and the projected year of 80 %, labelled as a projection.

usage: health_panel_text_test.py CORVANE FIXTURES_DIR WORKDIR
"""
import os
import shutil
import sys

from page_text import page_lines, take_screenshots

corvane, fixtures, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
data = os.path.join(work, "data")
shutil.copytree(os.path.join(fixtures, "health-history"), data)
shots = os.path.join(work, "shots")
take_screenshots(corvane, ["--demo", "--speed", "0"], shots, data, 900, TZ="UTC")
lines = page_lines(shots, "history")
failures = []


def follows(first, then):
    if first not in lines or lines[lines.index(first) + 1:lines.index(first) + 2] != [then]:
        failures.append(f"{first!r} is not followed by {then!r} in {lines!r}")


def shows(text):
    if text not in lines:
        failures.append(f"{text!r} is not among {lines!r}")


shows("BATTERY HEALTH")
shows("MEASURED")
shows("Measured by Corvane")  # the line of the chart
shows("21.2 of 22.2 Wh")  # the demo's battery now: 95.5 % of its design
follows("Charge cycles", "87")
follows("Lost per year, of design", "3.2% (3.0–3.4)")
follows("Lost per 100 cycles, of design", "7.1% (6.7–7.5)")
shows("Projected 80%: 2029 (2028–2029)")
shows("A projection from the trend of the battery's own figures.")

if failures:
    print("\n".join(failures))
    sys.exit(1)
