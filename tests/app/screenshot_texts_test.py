#!/usr/bin/env python3
"""The page texts of the screenshot run against the state --print gives for the same tick.

Plays the first TICKS ticks of a trace twice: once with --print (the engine's figures as
JSON), once with --screenshot; then checks that the adapter, devices, thermal and history
pages show those figures, formatted as the pages format them.
usage: screenshot_texts_test.py CORVANE TRACE TICKS WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

from page_text import DASH, duration_text, page_lines, watts_text

corvane, trace, ticks, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# A trace of its header and the first `ticks` ticks.
cut = os.path.join(work, "cut.jsonl")
with open(trace, encoding="utf-8") as src, open(cut, "w", encoding="utf-8") as dst:
    lines = [line for line in src if line.strip()]
    dst.writelines(lines[: ticks + 1])

env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
printed = subprocess.run([corvane, "--replay", cut, "--print", "--data-dir", os.path.join(work, "a")],
                         env=env, capture_output=True, text=True, timeout=300, check=True)
state = json.loads(printed.stdout)
shots = os.path.join(work, "shots")
subprocess.run([corvane, "--replay", cut, "--speed", "0", "--screenshot", shots,
                "--screenshot-ticks", str(ticks), "--data-dir", os.path.join(work, "b")],
               env=env, capture_output=True, text=True, timeout=300, check=True)

failures = []


def page(name):
    return page_lines(shots, name)


def expect(lines, text, what):
    if text not in lines:
        failures.append(f"{what}: {text!r} is not among {lines!r}")




def figure(value, unit):
    return DASH if value is None else "%.2f %s" % (value, unit)


snap, monitor = state["snapshot"], state["monitor"]
if monitor["tick"] != ticks:
    failures.append(f"--print ran {monitor['tick']} ticks, not {ticks}")

adapter = page("adapter")
if snap["externalConnected"]:
    if snap["inputWatts"] is not None:
        expect(adapter, watts_text(snap["inputWatts"]), "draw")
    if snap["adapterRatedWatts"] is not None:
        expect(adapter, "%.0f" % snap["adapterRatedWatts"], "rating")
    if snap["adapterUtilisation"] is not None:
        expect(adapter, "%d%%" % int(max(0.0, snap["adapterUtilisation"]) * 100), "utilisation")
    for key in ("adapterManufacturer", "adapterModel", "adapterSerial", "adapterSource"):
        if snap[key] is not None:
            expect(adapter, snap[key], key)
    active = snap["activeProfile"]
    if active is not None:
        expect(adapter, "%.1f V × %.2f A" % (active["voltageMillivolts"] / 1000,
                                             active["currentMilliamps"] / 1000), "negotiated")
    for p in snap["pdProfiles"]:
        expect(adapter, "%.0f W" % (p["voltageMillivolts"] / 1000 * p["currentMilliamps"] / 1000),
               "profile power")
else:
    expect(adapter, "NOT CONNECTED", "not connected")
for v, a in (("usbInputVoltage", "usbInputCurrent"), ("batteryRailVoltage", "batteryRailCurrent")):
    expect(adapter, figure(snap[v], "V"), v)
    expect(adapter, figure(snap[a], "A"), a)
    if snap[v] is not None and snap[a] is not None:
        expect(adapter, "%.1f W" % (snap[v] * snap[a]), v + " power")

devices = page("devices")
expect(devices, snap["statusText"], "status")
expect(devices, DASH if snap["percent"] is None else str(snap["percent"]), "percent")
for device in monitor["devices"]:
    if device["isInternal"]:
        continue
    if device["parts"] == 0 or device["groupName"] is None:
        expect(devices, device["name"], "accessory")
    label = device["partLabel"] or device["name"]
    if device["parts"] != 0 and device["percent"] is not None:
        expect(devices, "%d%%" % device["percent"], label)
    elif device["percent"] is not None and device["groupName"] is None:
        expect(devices, str(device["percent"]), device["name"])



thermal = page("thermal")
states = ["Nominal", "Fair", "Serious", "Critical"]
if "SYSTEM THERMAL STATE" in thermal:
    at = thermal.index("SYSTEM THERMAL STATE")
    since = monitor["thermal"]["stateSince"]
    shown = thermal[at + 1: at + 3]
    wanted = [duration_text(snap["date"] - since), states[monitor["thermal"]["state"]]]
    if since is not None and shown != wanted:
        failures.append(f"thermal state: {shown!r} instead of {wanted!r}")
else:
    failures.append("thermal: no state panel")
if snap["hottestSensor"] is not None:
    expect(thermal, snap["hottestSensor"]["name"], "hottest sensor")
    expect(thermal, "%.1f" % snap["hottestSensor"]["value"], "hottest value")
for zone in snap["temperaturesByZone"]:
    for reading in zone["readings"]:
        expect(thermal, reading["name"], "sensor")
        expect(thermal, "%.1f °C" % reading["value"], reading["name"])


def delivered(totals):
    return "%.2f" % totals["inputWattHours"] if totals["inputWattHours"] > 0.001 else DASH


history = page("history")
current = monitor["currentSession"]
if current is not None:
    expect(history, "IN PROGRESS", "in progress")
    expect(history, delivered(monitor["sessionTotals"]), "delivered so far")
    expect(history, "%.2f" % monitor["sessionTotals"]["batteryWattHours"], "stored so far")
    expect(history, "+%d" % max(current["endPercent"] - current["startPercent"], 0), "gained")
sessions = monitor["sessions"]
if sessions:
    expect(history, str(len(sessions)), "session count")
    for session in sessions:
        t = session["totals"]
        energy = t["inputWattHours"] if t["inputWattHours"] > 0.001 else t["batteryWattHours"]
        expect(history, "%.2f Wh" % energy, "row energy")
        expect(history, "%d%% → %d%%" % (session["startPercent"], session["endPercent"]),
               "row percents")
    newest, t = sessions[0], sessions[0]["totals"]
    detail = page("history-detail")
    expect(detail, duration_text(newest["end"] - newest["start"]), "span")
    expect(detail, delivered(t), "delivered")
    expect(detail, "%.2f" % t["batteryWattHours"], "stored")
    expect(detail, "%.2f" % max(t["inputWattHours"] - t["batteryWattHours"], 0), "not stored")
    expect(detail, "%.0f" % t["batteryMilliAmpHours"], "into cell")
    expect(detail, str(len(newest["samples"])), "samples")
    expect(detail, "%.2f W" % newest["peakBatteryWatts"], "peak into cell")
elif current is None:
    expect(history, "NO FINISHED CHARGES YET", "empty history")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"adapter, devices, thermal and history pages match --print at tick {ticks}")
