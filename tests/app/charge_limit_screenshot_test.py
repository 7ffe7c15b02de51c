#!/usr/bin/env python3
"""The charge limit in the settings sheet and on the power page, read from fixture trees.

The ThinkPad's tree offers a limit (thinkpad_acpi: stops at 80 %, resumes below 75 %): the
sheet says so and shows the control; the power page names the limit under the charge level.
A desktop without a battery has none: the sheet says so in one line and shows no control.
A window over a copied tree never sets the limit, and says so. The demo's recorded laptop has a
battery whose driver the recording does not keep: the sheet says that, not "no battery".

usage: charge_limit_screenshot_test.py CORVANE FIXTURES_DIR WORKDIR
"""
import os
import shutil
import sys

from page_text import page_lines, take_screenshots

corvane, fixtures, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
failures = []


def shoot(fixture):
    source = ["--demo"] if fixture == "demo" else ["--sysfs-root",
                                                   os.path.join(fixtures, fixture, "sys")]
    shots = os.path.join(work, fixture)
    take_screenshots(corvane, source, shots, os.path.join(work, fixture + "-data"), 2)
    return {name: page_lines(shots, name) for name in ("settings", "power")}


def expect(lines, text, what, present=True):
    if (text in lines) != present:
        failures.append(f"{what}: {text!r} {'missing from' if present else 'found in'} {lines!r}")


thinkpad = shoot("thinkpad-usbc-pd")
settings = thinkpad["settings"]
expect(settings, "CHARGE LIMIT", "ThinkPad settings")
expect(settings, "Charging stops at 80%, resumes below 75%.", "ThinkPad settings")
for control in ("Stop charging at", "80%", "Resume below", "75%", "100%", "Set",
                "Charge to full once"):
    expect(settings, control, "ThinkPad settings control")
expect(settings, "This window reads a copied tree or a recording, so the limit is only shown: "
       "it is set on this computer's own battery.", "ThinkPad settings")
expect(settings, "Not kept by Corvane: a limit set elsewhere may be forgotten at the next start.",
       "ThinkPad settings (this machine's kept file is not the tree's)", present=False)
expect(thinkpad["power"], "Charging stops at 80%, resumes below 75%.", "ThinkPad power page")

desktop = shoot("desktop-no-battery")
settings = desktop["settings"]
expect(settings, "CHARGE LIMIT", "desktop settings")
expect(settings, "No limit offered: this computer has no battery of its own.", "desktop settings")
for control in ("Stop charging at", "Charge to full once"):
    expect(settings, control, "desktop settings control", present=False)

settings = shoot("demo")["settings"]
expect(settings, "No limit shown: the battery's driver is not known here, so neither are its "
       "charge thresholds.", "demo settings")
expect(settings, "No limit offered: this computer has no battery of its own.", "demo settings",
       present=False)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
