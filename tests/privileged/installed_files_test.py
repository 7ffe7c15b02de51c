#!/usr/bin/env python3
"""The polkit action and the system unit that come with the charge-limit helper: they name the
helper, start it only in its boot mode, and allow it without a password only to the user at the
machine. Arguments: the policy, the unit, the helper (all as configured for the build tree)."""

import configparser
import os
import stat
import sys
import unittest
import xml.etree.ElementTree as ET

POLICY, UNIT, HELPER = sys.argv[1:4]
ACTION = "io.github.corvane.Corvane.set-charge-limit"


def unit_sections(path):
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser


class Policy(unittest.TestCase):
    def setUp(self):
        actions = ET.parse(POLICY).getroot().findall("action")
        self.assertEqual([a.get("id") for a in actions], [ACTION])
        self.action = actions[0]

    def test_only_the_active_local_session_is_allowed_without_a_password(self):
        defaults = {d.tag: d.text for d in self.action.find("defaults")}
        self.assertEqual(defaults["allow_active"], "yes")
        self.assertEqual(defaults["allow_inactive"], "auth_admin")
        self.assertEqual(defaults["allow_any"], "auth_admin")

    def test_pkexec_is_allowed_for_the_helper_alone(self):
        annotations = {a.get("key"): a.text for a in self.action.findall("annotate")}
        self.assertEqual(annotations, {"org.freedesktop.policykit.exec.path": HELPER})
        self.assertTrue(os.path.isabs(HELPER))

    def test_messages_are_translated(self):
        languages = {m.get("{http://www.w3.org/XML/1998/namespace}lang") for m in self.action.findall("message")}
        self.assertEqual(languages, {None, "de"})


class Unit(unittest.TestCase):
    def setUp(self):
        self.unit = unit_sections(UNIT)

    def test_runs_the_helper_once_in_its_boot_mode(self):
        service = self.unit["Service"]
        self.assertEqual(service["Type"], "oneshot")
        self.assertEqual(service["ExecStart"], HELPER + " apply-stored")

    def test_runs_at_boot_and_after_every_resume(self):
        wanted_by = self.unit["Install"]["WantedBy"].split()
        after = self.unit["Unit"]["After"].split()
        for target in ("suspend.target", "hibernate.target", "hybrid-sleep.target",
                       "suspend-then-hibernate.target"):
            self.assertIn(target, wanted_by)
            self.assertIn(target, after)
        self.assertIn("multi-user.target", wanted_by)

    def test_reads_the_file_the_helper_keeps(self):
        self.assertEqual(self.unit["Unit"]["ConditionPathExists"], "/var/lib/corvane/charge-limit")
        self.assertEqual(self.unit["Service"]["StateDirectory"], "corvane")


class Helper(unittest.TestCase):
    def test_is_not_setuid(self):
        mode = os.stat(HELPER).st_mode
        self.assertFalse(mode & (stat.S_ISUID | stat.S_ISGID))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
