"""How the pages format figures, for the tests that compare page texts with --print.

The rules are the program's own (src/ui/components/view_rules.cpp): a test that formats a
figure differently from the page would fail on a page that is right.
"""
import math
import os
import subprocess

DASH = "\u2014"


def watts_text(w):
    """Two decimals below 10 W, one from there on; a dash for no value."""
    if w is None or not math.isfinite(w):
        return DASH
    return "%.2f" % w if abs(w) < 10 else "%.1f" % w


def duration_text(seconds):
    """Whole seconds, halves away from zero: "42s", "12m 34s", "1h 23m"; "-1m 40s"."""
    if seconds is None or not math.isfinite(seconds):
        return DASH
    s = int(math.floor(abs(seconds) + 0.5))
    sign = "-" if seconds < 0 and s != 0 else ""
    if s < 60:
        return "%s%ds" % (sign, s)
    if s < 3600:
        return "%s%dm %02ds" % (sign, s // 60, s % 60)
    return "%s%dh %02dm" % (sign, s // 3600, (s % 3600) // 60)


def take_screenshots(corvane, source, shots, data, ticks, **environment):
    """Draws every page with the figures `source` names (corvane's own arguments: --demo,
    --sysfs-root TREE, --replay FILE …) held at tick `ticks`, into `shots`, with its history
    in `data`; C.UTF-8 and offscreen unless `environment` says otherwise."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    env.update(environment)
    subprocess.run([corvane, *source, "--screenshot", shots, "--screenshot-ticks", str(ticks),
                    "--data-dir", data],
                   env=env, capture_output=True, text=True, timeout=300, check=True)


def page_lines(shots, name):
    """The text a screenshot run wrote for page `name`, one drawn line an entry."""
    with open(os.path.join(shots, name + ".txt"), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]
