"""A native data file made by the main program, for the data manager's tests."""
import contextlib
import os
import shutil
import subprocess
import tempfile
import unittest

from desktop import Desktop, program_path

PROGRAM = """calendar(q) 2000:1
allocate 2002:4
set gdp = 100 + t
set cpi = t * 0.5
set m1 = t * t
dedit(new) data.quo
include gdp
include cpi
include m1
save
"""


def make_data_folder():
    """A new folder holding data.quo (GDP, CPI, M1, quarterly 2000:1 to 2002:4)."""
    folder = tempfile.mkdtemp(prefix="quobdata-e2e-")
    with open(os.path.join(folder, "make.qpf"), "w") as f:
        f.write(PROGRAM)
    subprocess.run([program_path("quob"), "-run", "make.qpf"], cwd=folder, check=True,
                   capture_output=True, timeout=60)
    return folder


def run_main_program(folder, text):
    """Runs a program in the main program's batch mode in the folder; its output file's text."""
    with open(os.path.join(folder, "check.qpf"), "w") as f:
        f.write(text)
    subprocess.run([program_path("quob"), "-run", "check.qpf"], cwd=folder, check=True,
                   capture_output=True, timeout=60)
    with open(os.path.join(folder, "check.out")) as f:
        return f.read()


class QuobDataSession(unittest.TestCase):
    """A test class whose methods each run quobdata in one shared session (the accessibility
    registry of a process binds to its first bus), in a new folder holding data.quo."""

    @classmethod
    def setUpClass(cls):
        cls.session = Desktop(program="quobdata", start=False).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.folder = make_data_folder()
        self.data = os.path.join(self.folder, "data.quo")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    @contextlib.contextmanager
    def run_quobdata(self, *args, env=None):
        """One run of quobdata in the class's session, in the test's folder."""
        d = self.session
        d.cwd = self.folder
        d.extra_env = dict(env or {})
        d.start(args=list(args), program="quobdata")
        try:
            yield d
        finally:
            d.stop()
