"""A native data file made by the main program, for the data manager's tests."""
import os
import subprocess
import tempfile

from desktop import program_path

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
