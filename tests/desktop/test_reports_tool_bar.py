"""The tool bar follows the active window: files opened from the command line leave the first
one, a report, active with its own tool bar, and its Copy copies the report, not the graph."""
import os
import subprocess
import unittest

from desktop import Desktop, program_path, wait_for, _name, _role, _walk

GRAPH = """CALENDAR(M) 1990:1
ALL 1990:12
SET X = T*T
GSAVE(FORMAT=QGFZ) "g*.qgfz"
GRAPH 1
# X
"""


def tool_buttons(d):
    bar = next(a for a in _walk(d.frame(), max_depth=6) if _role(a) == "tool bar")
    return {_name(a): a for a in _walk(bar) if _role(a) == "push button" and _name(a)}


class ToolBarFollowsTheWindow(unittest.TestCase):
    def test_files_from_the_command_line(self):
        with Desktop() as d:
            with open(os.path.join(d.home, "graph.qpf"), "w") as f:
                f.write(GRAPH)
            subprocess.run([program_path(), "-run", "graph.qpf"], cwd=d.home, check=True,
                           env=dict(d.env, HOME=d.home), capture_output=True)
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type('ALLOCATE 4\nSET x = T*T\nSTATS(WINDOW="Moments of x") x\n')
            d.wait_window(name="Moments of x")
            report = os.path.join(d.home, "r.qrfz")
            d.menu("File", "Save")
            d.choose_file(report)
            wait_for(lambda: os.path.exists(report), what=report)
            d.process.terminate()
            d.process.wait(10)

            d.start(args=[report, os.path.join(d.home, "g1.qgfz")])
            d.wait_window(name="Moments of x")
            d.idle(1.0)
            buttons = wait_for(lambda: (lambda b: b if "Copy as TeX table" in b else None)(tool_buttons(d)),
                               what="the report's tool bar")
            d.screenshot("tool_bar_follows_report.png")
            d.click_on(buttons["Copy"])
            wait_for(lambda: "Sample Mean" in d.clipboard(), what="the report copied")


if __name__ == "__main__":
    unittest.main()
