#!/usr/bin/env python3
"""The text-key check over a fixture: the keys without a text fail it by name,
things that are no keys are not taken for keys, and a complete catalogue passes.

usage: check_text_keys_test.py <path of scripts/check-text-keys>
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = None
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "fixture")
FIXTURE_CATALOGUE = os.path.join(FIXTURE, "catalogue.ts")

# What the fixture catalogue lacks for each key the fixture source names.
LACKING = {
    "T_FIXTURE_WITHOUT_ENTRY": "no entry",  # its one entry is in another context
    "T_FIXTURE_EMPTY_TEXT": "an empty translation",
    "T_FIXTURE_UNFINISHED": "its translation is marked unfinished",
    "FIXTURE_LOOKUP_KEY": "no entry",
    "T_FIXTURE_AFTER_QUOTE": "no entry",
    "T_FIXTURE_AFTER_SEPARATOR": "no entry",
}
NAMED_KEYS = set(LACKING) | {"T_FIXTURE_WITH_TEXT"}

MESSAGE = "    <message>\n        <source>{0}</source>\n        <translation>{1}</translation>\n    </message>\n"


def catalogue(messages):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="en">\n'
            "<context>\n    <name>Lumivane</name>\n" + "".join(messages) + "</context>\n</TS>\n")


def run_check(catalogue_path, *extra):
    return subprocess.run([sys.executable, CHECK, "--catalogue", catalogue_path, *extra, FIXTURE],
                          capture_output=True, text=True, check=False)


def reported(stderr):
    """The keys the check names as lacking a text, with what it says they lack."""
    return dict(re.findall(r"^  (\S+): (.+) \(named in [^)]*FixtureScreen\.cpp:\d+\)$", stderr, re.MULTILINE))


class CheckTextKeys(unittest.TestCase):
    def test_names_each_key_without_a_text_and_nothing_else(self):
        result = run_check(FIXTURE_CATALOGUE)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(reported(result.stderr), LACKING, result.stderr)
        self.assertIn("6 of the 7 keys the sources name have no English text", result.stderr)

    def test_catalogue_cases(self):
        complete = [MESSAGE.format(key, "Text") for key in sorted(NAMED_KEYS)]
        cases = [
            # name, catalogue text, expected exit status, text the check prints
            ("complete", catalogue(complete), 0, ""),
            ("entered twice", catalogue(complete + [MESSAGE.format("T_FIXTURE_WITH_TEXT", "Again")]), 1,
             "more than one entry for: T_FIXTURE_WITH_TEXT"),
            ("unescaped ampersand", catalogue(complete + [MESSAGE.format("T_OTHER", "A & B")]), 1,
             "is not valid XML"),
        ]
        for name, text, status, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "catalogue.ts")
                stamp = os.path.join(folder, "keys.txt")
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(text)
                result = run_check(path, "--stamp", stamp)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.path.exists(stamp), status == 0)
                if status == 0:
                    with open(stamp, encoding="utf-8") as handle:
                        listed = {line.split("\t")[0] for line in handle if line.strip()}
                    self.assertEqual(listed, NAMED_KEYS)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
