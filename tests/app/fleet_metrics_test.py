#!/usr/bin/env python3
"""The recorder's Prometheus textfile, end to end: the recorder reads a laptop's sysfs tree
and writes the file; promtool accepts it; a real node_exporter, started on a loopback port
with the textfile collector pointed at the file's directory, serves its capacity and health
series.

Usage: fleet_metrics_test.py CORVANE FIXTURE_ROOT WORK_DIR
Exits 77 (skipped) only when promtool or node_exporter is not installed (Debian packages
prometheus and prometheus-node-exporter; scripts/deps.sh installs both)."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request

SKIP = 77


def find(*names):
    for name in names:
        path = shutil.which(name) or (name if os.access(name, os.X_OK) else None)
        if path:
            return path
    return None


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    sys.exit(f"FAIL: {what} within {seconds} s")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def scrape(port):
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/metrics", timeout=2) as reply:
            return reply.read().decode()
    except OSError:
        return None


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    corvane, fixture, work = sys.argv[1:4]
    promtool = find("promtool")
    exporter = find("prometheus-node-exporter", "node_exporter",
                    "/usr/bin/prometheus-node-exporter")
    if not promtool or not exporter:
        missing = [n for n, p in (("promtool (package prometheus)", promtool),
                                  ("prometheus-node-exporter", exporter)) if not p]
        print("SKIP: not installed: " + ", ".join(missing) +
              "; scripts/deps.sh installs them on Debian")
        return SKIP

    shutil.rmtree(work, ignore_errors=True)
    textfiles = os.path.join(work, "textfile")
    os.makedirs(textfiles)
    metrics = os.path.join(textfiles, "corvane.prom")
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent",
               DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent")
    recorder = subprocess.Popen(
        [corvane, "--recorder", "--sysfs-root", os.path.join(fixture, "sys"),
         "--data-dir", os.path.join(work, "data"), "--metrics-file", metrics],
        env=env, stderr=subprocess.PIPE, text=True)
    try:
        wait_for(lambda: os.path.exists(metrics), 30, "the recorder wrote no metrics file")
        with open(metrics) as f:
            text = f.read()
        # Written whole: no temporary file of the write is left where the collector looks.
        assert os.listdir(textfiles) == ["corvane.prom"], os.listdir(textfiles)

        check = subprocess.run([promtool, "check", "metrics"], input=text, text=True,
                               capture_output=True)
        if check.returncode != 0:
            sys.exit("FAIL: promtool check metrics:\n" + check.stdout + check.stderr + "\n" + text)

        # The fixture's battery: SMP 5B10W13975, serial 1187, 50.12 of 52.5 Wh (180432 and 189000 J), 87 cycles.
        labels = '{manufacturer="SMP",model="5B10W13975",serial="1187"}'
        for line in ("corvane_battery_full_joules" + labels + " 180432",
                     "corvane_battery_design_joules" + labels + " 189000",
                     "corvane_battery_cycles" + labels + " 87",
                     "# TYPE corvane_charge_sessions_total counter"):
            assert line in text.splitlines(), f"missing {line!r} in:\n{text}"
        assert re.search(r"^corvane_battery_health_ratio\{.*\} 0\.954", text, re.M), text
        # Not measured on this machine: absent, never 0.
        assert "corvane_battery_measured_full_joules" not in text, text

        port = free_port()
        node = subprocess.Popen(
            [exporter, f"--web.listen-address=127.0.0.1:{port}", "--collector.disable-defaults",
             "--collector.textfile", f"--collector.textfile.directory={textfiles}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            page = wait_for(lambda: scrape(port), 30, "node_exporter did not answer")
            for name in ("corvane_battery_full_joules", "corvane_battery_health_ratio"):
                assert re.search(r"^" + name + r"\{manufacturer=\"SMP\",model=\"5B10W13975\","
                                 r"serial=\"1187\"\} ", page, re.M), f"{name} not scraped:\n{page}"
            assert re.search(r"^node_textfile_scrape_error 0$", page, re.M), page
        finally:
            stop(node)
    finally:
        stop(recorder)
    print("OK: promtool accepts the file and node_exporter serves its series")
    return 0


if __name__ == "__main__":
    sys.exit(main())
