#!/usr/bin/env python3
"""Nothing a person needs is cut short on a 360-pixel-wide screen, in English or German.

Draws every page of the demo, while charging and after the charge is stored, 360 pixels
wide in each language, and reads the text dumps: a text the window cut ends in "…". The
program's own labels that end in "…" (buttons that open a dialog) are whole texts, not cuts.
usage: narrow_layout_test.py CORVANE TICKS WORKDIR
"""
import os
import shutil
import subprocess
import sys

corvane, ticks, work = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# Labels written with an ellipsis: they open a dialog.
WHOLE_LABELS = {"Export…", "Export stretches…", "Exportieren …", "Akkuphasen exportieren…"}

failures = []
for language in ("C.UTF-8", "de_DE.UTF-8"):
    shots = os.path.join(work, language, "shots")
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
    env.update(LANG=language, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([corvane, "--demo", "--speed", "0", "--screenshot", shots,
                          "--screenshot-ticks", ticks, "--screenshot-width", "360",
                          "--data-dir", os.path.join(work, language, "data")],
                         env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        failures.append(f"{language}: the screenshot run ended with {run.returncode}: {run.stderr}")
        continue
    for name in sorted(os.listdir(shots)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(shots, name), encoding="utf-8") as f:
            for line in f:
                text = line.rstrip("\n")
                if "…" in text and text not in WHOLE_LABELS:
                    failures.append(f"{language} {name}: {text!r} is cut")

if failures:
    print("\n".join(failures))
    sys.exit(1)
