#!/usr/bin/python3
"""Runs the page's tests in one browser: every test of tests/web/ in
Chromium, and in Firefox those marked to run there too (page_case.in_both).

    VANTOREL_WEB_DIST=dist-web VANTOREL_NATIVE_BUILD=build \\
    tests/web/run.py chromium|firefox [unittest's options, names of tests]

Its status is 0 only when every test it ran passed.
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def engines(test):
    method = getattr(test, getattr(test, "_testMethodName", ""), None)
    return getattr(method, "engines", ("chromium",))


def chosen(suite, engine):
    """The tests of suite that run in engine, as one suite."""
    kept = unittest.TestSuite()
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            kept.addTests(chosen(test, engine))
        elif engine in engines(test):
            kept.addTest(test)
    return kept


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("chromium", "firefox"):
        sys.exit("usage: tests/web/run.py chromium|firefox [unittest's options and tests]")
    engine = os.environ["VANTOREL_WEB_ENGINE"] = sys.argv[1]

    class Program(unittest.TestProgram):
        def createTests(self, from_discovery=False, Loader=None):
            if from_discovery:
                self.test = unittest.defaultTestLoader.discover(HERE, top_level_dir=HERE)
            else:
                super().createTests()
            self.test = chosen(self.test, engine)

    Program(module=None, argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == "__main__":
    main()
