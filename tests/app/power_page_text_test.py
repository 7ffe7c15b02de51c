#!/usr/bin/env python3
"""The power page shows the engine's figures.

For chosen ticks of the bundled traces (charging, throttled, on battery, wireless), the text
file that --screenshot writes beside the power page is compared with what --print reports
for the same trace cut after that tick: the ring's figure and caption, the power path, the
charge level, the length of the open charge and the number of live samples.

Usage: power_page_text_test.py CORVANE DATA_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

from page_text import DASH, duration_text, watts_text


def headline(snapshot, estimate):
    """The ring's figure and caption, or (None, None) for "no reading"."""
    inp, bat = snapshot["inputWatts"], snapshot["batteryWatts"]
    if snapshot["externalConnected"]:
        if inp is not None:
            caption = "from wireless charger" if snapshot["isWirelessInput"] else "from charger"
            return watts_text(inp), caption
        if bat is not None:
            return watts_text(max(bat, 0.0)), "into battery"
        return None, None
    if bat is not None and bat != 0:
        return watts_text(abs(bat)), "drawn from battery"
    if estimate is not None:
        return watts_text(abs(estimate)), "from battery (%-rate estimate)"
    return None, None


def run(args):
    done = subprocess.run(args, capture_output=True, text=True, timeout=240)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def check(corvane, trace, tick, work):
    with open(trace, encoding="utf-8") as f:
        lines = f.read().splitlines()
    cut = os.path.join(work, "cut.jsonl")
    with open(cut, "w", encoding="utf-8") as f:
        f.write("\n".join(lines[: tick + 1]) + "\n")
    state = json.loads(run([corvane, "--replay", cut, "--print",
                            "--data-dir", os.path.join(work, "print")]))
    shots = os.path.join(work, "shots")
    run([corvane, "--replay", trace, "--speed", "0", "--screenshot", shots,
         "--screenshot-ticks", str(tick), "--data-dir", os.path.join(work, "shots-data")])
    with open(os.path.join(shots, "power.txt"), encoding="utf-8") as f:
        page = f.read().splitlines()

    snapshot, monitor = state["snapshot"], state["monitor"]
    if monitor["tick"] != tick:
        sys.exit("%s: --print stopped at tick %s, not %d" % (trace, monitor["tick"], tick))
    expected = []
    number, caption = headline(snapshot, monitor["rateEstimateWatts"])
    if number is None:
        expected.append("no reading")
    else:
        expected += [number, caption]
    battery = snapshot["batteryWatts"]
    expected.append(watts_text(snapshot["inputWatts"]))
    expected.append(DASH if battery is None else watts_text(battery))  # signed: a draw is < 0
    if snapshot["percent"] is not None:
        expected.append("%d%%" % snapshot["percent"])
    session = monitor["currentSession"]
    if session is None:
        expected.append("idle")
    else:
        expected.append(duration_text(snapshot["date"] - session["start"]))
    expected.append("%d samples" % len(monitor["live"]))
    if state["monitor"]["thermal"]["state"] >= 2:
        expected.append("Thermal throttling active")

    missing = [text for text in expected if text not in page]
    if missing:
        sys.exit("%s at tick %d: the power page lacks %s\n--- power.txt ---\n%s"
                 % (os.path.basename(trace), tick, missing, "\n".join(page)))
    # Never a discharge shown as nothing: on battery with any reading, the ring has a figure.
    if not snapshot["externalConnected"] and (battery or monitor["rateEstimateWatts"]):
        if number in (None, "0.00"):
            sys.exit("%s at tick %d: on battery the ring shows %s"
                     % (os.path.basename(trace), tick, number))
    print("%s at tick %d: %s" % (os.path.basename(trace), tick, ", ".join(expected)))


def main():
    corvane, data = sys.argv[1], sys.argv[2]
    cases = [("laptop-charge.jsonl", 300),   # charging on the 65 W adapter
             ("laptop-charge.jsonl", 900),   # throttled
             ("laptop-charge.jsonl", 2683),  # the end: on battery
             ("wireless-charge.jsonl", 200),  # on the wireless pad
             ("wireless-charge.jsonl", 540)]  # the end: on battery
    for name, tick in cases:
        with tempfile.TemporaryDirectory() as work:
            check(corvane, os.path.join(data, name), tick, work)


if __name__ == "__main__":
    main()
