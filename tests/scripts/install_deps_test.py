"""scripts/install-deps with dpkg-query, apt-get and sudo replaced by recorders: it asks dpkg once for
every package, installs only what is missing, and touches apt not at all when nothing is.

  python3 install_deps_test.py <path of scripts/install-deps>
"""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# Answers as dpkg-query does: a known package gets a line, an unknown one only a message on standard
# error and a failing status.
FAKE_DPKG_QUERY = """#!/usr/bin/env python3
import os, sys
with open(os.environ["CALLS"], "a") as log:
    log.write("dpkg-query\\n")
states = dict(line.split("=", 1) for line in os.environ["STATES"].split(";") if line)
unknown = False
for name in sys.argv[3:]:
    if name in states:
        print(name + " " + states[name])
    else:
        print("dpkg-query: no packages found matching " + name, file=sys.stderr)
        unknown = True
sys.exit(1 if unknown else 0)
"""

FAKE_APT = """#!/bin/sh
echo "apt-get $*" >> "$CALLS"
"""


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.dir.name, "bin")
        os.mkdir(self.bin)
        for name, text in (("dpkg-query", FAKE_DPKG_QUERY), ("apt-get", FAKE_APT),
                           ("sudo", '#!/bin/sh\n"$@"\n')):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        self.calls = os.path.join(self.dir.name, "calls")
        self.packages = subprocess.run([SCRIPT, "--list"], capture_output=True, text=True,
                                       check=True).stdout.split()

    def tearDown(self):
        self.dir.cleanup()

    def run_with(self, states):
        env = dict(os.environ, PATH=self.bin + ":" + os.environ["PATH"], CALLS=self.calls,
                   STATES=";".join(f"{name}={state}" for name, state in states.items()))
        result = subprocess.run([SCRIPT], env=env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.calls) if os.path.exists(self.calls) else open(os.devnull) as f:
            return f.read().splitlines()

    def installed(self, but=()):
        return {name: "install ok installed" for name in self.packages if name not in but}

    def test_nothing_missing_asks_dpkg_once_and_leaves_apt_alone(self):
        self.assertEqual(self.run_with(self.installed()), ["dpkg-query"])

    def test_installs_only_what_is_missing(self):
        cases = [
            ("unknown to dpkg", self.installed(but={"xvfb", "cmake"})),
            ("removed, its configuration kept",
             {**self.installed(), "xvfb": "deinstall ok config-files",
              "cmake": "deinstall ok config-files"}),
        ]
        for name, states in cases:
            with self.subTest(name):
                if os.path.exists(self.calls):
                    os.unlink(self.calls)
                calls = self.run_with(states)
                self.assertEqual(calls[0], "dpkg-query")
                self.assertEqual(calls.count("dpkg-query"), 1)
                install = [c for c in calls if c.startswith("apt-get install")]
                self.assertEqual(len(install), 1, calls)
                self.assertEqual(sorted(install[0].split()[-2:]), ["cmake", "xvfb"])


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
