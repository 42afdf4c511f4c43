#!/usr/bin/env python3
"""Tests of scripts/check_layers.py on a small engine of three groups written to a temporary folder."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layers.py")

TABLE = """# test table
low:
  Low.h
  Low.cpp
mid: low
  Mid.h
  sub/Mid2.cpp
top: mid
  Top.h
"""


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, "src")
        os.makedirs(os.path.join(self.src, "sub"))
        self.table = os.path.join(self.dir.name, "layers.txt")
        with open(self.table, "w") as table:
            table.write(TABLE)
        self.files = {"Low.h": "", "Low.cpp": '#include "Low.h"\n', "Mid.h": '#include "Low.h"\n',
                      "sub/Mid2.cpp": '#include "Mid.h"\n#include <vector>\n', "Top.h": '#include "Low.h"\n'}
        self.exceptions = os.path.join(self.dir.name, "exceptions.txt")

    def tearDown(self):
        self.dir.cleanup()

    def run_check(self, exceptions=None):
        for name, text in self.files.items():
            with open(os.path.join(self.src, name), "w") as source:
                source.write(text)
        args = [sys.executable, CHECK, "--src", self.src, self.table]
        if exceptions is not None:
            with open(self.exceptions, "w") as listed:
                listed.write(exceptions)
            args.append(self.exceptions)
        return subprocess.run(args, capture_output=True, text=True)

    def test_downward_and_through_a_used_group_pass(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout)  # top reaches low through mid

    def test_upward_include_fails_naming_both_files(self):
        cases = [("Low.cpp", '#include "Mid.h"\n', "Low.cpp (low) includes Mid.h (mid)"),
                 ("Mid.h", '#include "Top.h"\n', "Mid.h (mid) includes Top.h (top)"),
                 ("sub/Mid2.cpp", '#include "../Top.h"\n', "sub/Mid2.cpp (mid) includes Top.h (top)"),
                 ("Low.h", '  #  include "Top.h"\n', "Low.h (low) includes Top.h (top)")]
        for name, text, message in cases:
            with self.subTest(name=name):
                original, self.files[name] = self.files[name], text
                result = self.run_check()
                self.files[name] = original
                self.assertEqual(result.returncode, 1)
                self.assertIn("upward include: " + message, result.stdout)

    def test_listed_exception_passes_and_one_no_longer_needed_fails(self):
        self.files["Low.cpp"] = '#include "Top.h"\n'
        self.assertEqual(self.run_check("Low.cpp -> Top.h  # waits for a hook\n").returncode, 0)
        self.files["Low.cpp"] = '#include "Low.h"\n'
        result = self.run_check("# mended\nLow.cpp -> Top.h\n")
        self.assertEqual(result.returncode, 1)
        self.assertIn("no longer occurs (remove it): Low.cpp -> Top.h", result.stdout)

    def test_exception_of_a_file_that_has_gone_is_only_a_notice(self):
        result = self.run_check("Gone.cpp -> Top.h\n")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("notice", result.stdout)

    def test_group_using_an_unknown_group_is_refused(self):
        with open(self.table, "w") as table:
            table.write(TABLE.replace("mid: low", "mid: lower"))
        result = self.run_check()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("lower, which is no group", result.stderr)


if __name__ == "__main__":
    unittest.main()
