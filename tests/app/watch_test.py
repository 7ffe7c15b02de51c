#!/usr/bin/env python3
"""corvane --watch as a status bar runs it.

Over a replayed charge, --format json writes one valid JSON object a line with the fields a
Waybar custom module reads, each line different from the one before; --format text writes
the short line; a reader that closes the pipe ends the watch with status 0, and a write
that fails otherwise (/dev/full) with status 1. No session bus is reached: a replay is
watched from its own readings.

Usage: watch_test.py CORVANE DATA_DIR
"""
import json
import os
import re
import subprocess
import sys
import tempfile

CORVANE, DATA = sys.argv[1], sys.argv[2]
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def environment(data_dir):
    env = dict(os.environ)
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/corvane-watch-test"
    env["LC_ALL"] = "C.UTF-8"
    return env


def run(arguments, data_dir, stdout=subprocess.PIPE):
    return subprocess.run([CORVANE, "--watch", "--data-dir", data_dir] + arguments,
                          stdout=stdout, stderr=subprocess.PIPE, env=environment(data_dir),
                          timeout=120)


def json_lines(trace, data_dir):
    done = run(["--format", "json", "--replay", os.path.join(DATA, trace), "--speed", "0"],
               data_dir)
    check(done.returncode == 0, "%s: status %d: %s" % (trace, done.returncode, done.stderr))
    lines = done.stdout.decode("utf-8").splitlines()
    check(len(lines) > 10, "%s: only %d lines" % (trace, len(lines)))
    previous = None
    for number, line in enumerate(lines, 1):
        try:
            item = json.loads(line)
        except ValueError as error:
            FAILURES.append("%s line %d is not JSON (%s): %r" % (trace, number, error, line))
            continue
        where = "%s line %d" % (trace, number)
        check(isinstance(item, dict), where + ": not an object")
        check(isinstance(item.get("text"), str) and item["text"], where + ": no text")
        check(isinstance(item.get("tooltip"), str), where + ": no tooltip")
        check(isinstance(item.get("class"), list) and item["class"], where + ": no class")
        if "percentage" in item:
            check(isinstance(item["percentage"], int) and 0 <= item["percentage"] <= 100,
                  where + ": percentage %r" % item["percentage"])
        for figure in ("input_watts", "battery_watts"):
            check(item.get(figure) is None or isinstance(item[figure], (int, float)),
                  where + ": %s %r" % (figure, item.get(figure)))
        check(line != previous, where + ": the same line twice in a row")
        previous = line
    return [json.loads(line) for line in lines if line.startswith("{")]


with tempfile.TemporaryDirectory() as work:
    wireless = json_lines("wireless-charge.jsonl", os.path.join(work, "wireless"))
    laptop = json_lines("laptop-charge.jsonl", os.path.join(work, "laptop"))
    classes = {c for item in laptop for c in item.get("class", [])}
    for expected in ("charging", "discharging", "throttled"):
        check(expected in classes, "laptop trace: class %s never shown (%s)" % (expected, classes))
    check(any(item.get("input_watts") is None for item in laptop),
          "on battery the charger's watts are null")

    text = run(["--replay", os.path.join(DATA, "laptop-charge.jsonl"), "--speed", "0"],
               os.path.join(work, "text"))
    check(text.returncode == 0, "text: status %d" % text.returncode)
    text_lines = text.stdout.decode("utf-8").splitlines()
    check(text_lines and all(re.fullmatch(r"([+-]?\d+\.\d W )?\d+ %|[+-]?\d+\.\d W", l)
                             for l in text_lines),
          "text lines: %r" % [l for l in text_lines if not re.fullmatch(
              r"([+-]?\d+\.\d W )?\d+ %|[+-]?\d+\.\d W", l)][:5])

    # A reader that reads two lines and goes away: the watch ends at its next line, status 0.
    process = subprocess.Popen(
        [CORVANE, "--watch", "--demo", "--speed", "50", "--data-dir", os.path.join(work, "pipe")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment(work))
    process.stdout.readline()
    process.stdout.readline()
    process.stdout.close()
    try:
        status = process.wait(timeout=30)
        check(status == 0, "closed pipe: status %d: %s" % (status, process.stderr.read()))
    except subprocess.TimeoutExpired:
        process.kill()
        FAILURES.append("closed pipe: the watch went on")

    with open("/dev/full", "wb") as full:
        failed = run(["--demo", "--speed", "0"], os.path.join(work, "full"), stdout=full)
    check(failed.returncode == 1, "/dev/full: status %d" % failed.returncode)
    check(b"cannot write" in failed.stderr, "/dev/full: %r" % failed.stderr)

for failure in FAILURES:
    print("FAIL:", failure)
sys.exit(1 if FAILURES else 0)
