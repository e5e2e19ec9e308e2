"""A native data file's series list as a user works in it: the list's menu texts, tool bar and
right-click menu, Copy Names Only, the filter and sort dialog, rename, redate and a quick
view; the file is read back with DEDIT/CATALOG of the program itself and its bytes compared."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import Desktop, extents, program_path

MAKE = """calendar(q) 1990:1
allocate 1995:4
set a = t
set b = 2*t
set c = t*t
dedit(new) f.quo
store a b c
save
"""


def run_batch(folder, name, text):
    """Runs a program with quob -run in the folder and returns its output file's text."""
    with open(os.path.join(folder, name + ".qpf"), "w") as f:
        f.write(text)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    subprocess.run([program_path(), "-run", name + ".qpf"], cwd=folder, env=env, check=True, timeout=60)
    with open(os.path.join(folder, name + ".out")) as f:
        return f.read()


class SeriesListCommands(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quob-list-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        run_batch(self.folder, "make", MAKE)
        self.path = os.path.join(self.folder, "f.quo")
        with open(self.path, "rb") as f:
            self.before = f.read()

    def test_list_commands_act_and_the_file_follows(self):
        with Desktop(args=[self.path]) as d:
            window = d.wait_window(contains="f.quo")
            x, y, _, _ = extents(window)
            line = lambda n: y + 50 + 19 * n  # the lines under the title bar and the header
            d.click(x + 20, line(0))
            # The list's own menu texts and its tool bar.
            self.assertTrue(d.menu_states("File")["Import"])
            view = d.menu_states("View")
            self.assertTrue(view["Reset List"])
            self.assertFalse(view["Covariance Matrix"])
            self.assertTrue(d.menu_states("Edit")["Copy Names Only"])
            tools = [name for name, _ in d.buttons(d.frame())]
            for tip in ("New Series", "Rename Series", "Import", "Export", "Time Series Graph", "Basic Statistics"):
                self.assertIn(tip, tools)

            # Right-click menu: its third entry copies the names of the selection.
            d.click(x + 20, line(0), button=3)
            d.idle(0.4)
            d.screenshot("series_list_menu.png")
            d.key("Down", "Down", "Down", "Return")
            self.assertEqual(d.clipboard(), "A\n")
            d.menu("Edit", "Select All")
            d.menu("Edit", "Copy Names Only")
            self.assertEqual(d.clipboard(), "A\nB\nC\n")

            # The filter and sort dialog (a name pattern, then every name again), and the
            # quick statistics of the selection.
            def name_filter(pattern):
                d.menu("View", "Reset List...")
                dialog = d.dialog()
                self.assertEqual(dialog.name, "List Which Series")
                self.assertIn("Names which match", d.texts(dialog))
                field = d.find(role="text", root=dialog)[0]  # "Names which match"
                d.click_on(field)
                d.key("ctrl+a")
                d.type(pattern)
                d.press("OK", root=dialog)
                d.idle(0.3)

            name_filter("C")  # the list shows C alone
            d.menu("Edit", "Select All")
            d.menu("Edit", "Copy Names Only")
            self.assertEqual(d.clipboard(), "C\n")
            name_filter("*")
            d.menu("Edit", "Select All")
            d.menu("Edit", "Copy Names Only")
            self.assertEqual(d.clipboard(), "A\nB\nC\n")
            d.press("Basic Statistics", root=d.frame())
            d.wait_window(name="Descriptive Statistics")
            d.menu("File", "Close")
            window = d.wait_window(contains="f.quo")
            x, y, _, _ = extents(window)
            with open(self.path, "rb") as f:
                self.assertEqual(f.read(), self.before)  # looking changes nothing

            # Series Redate from the right-click menu, cancelled; then Rename from the tool bar.
            d.click(x + 20, line(1))
            d.key("Home", "Down")  # B alone is selected
            d.click(x + 20, line(1), button=3)
            d.idle(0.4)
            d.key("Up", "Up", "Return")
            dialog = d.dialog()
            self.assertIn("Frequency and Start Date for", d.texts(dialog))
            self.assertIn("B", d.texts(dialog))
            d.press("Cancel", root=dialog)
            d.press("Rename Series", root=d.frame())
            dialog = d.dialog()
            self.assertEqual(dialog.name, "Rename")
            name = d.find(role="text", root=dialog)[0]
            d.click_on(name)
            d.key("ctrl+a")
            d.type("BB")
            d.press("OK", root=dialog)
            d.idle(0.3)
            d.screenshot("series_list_renamed.png")
            d.menu("File", "Save")
            time.sleep(0.5)

        with open(self.path, "rb") as f:
            self.assertNotEqual(f.read(), self.before)
        listing = run_batch(self.folder, "catalog", "dedit f.quo\ncatalog\nprtdata bb\n")
        self.assertIn("BB", listing.split())
        self.assertNotIn("B", listing.split())
        # B's values under its new name: 2, 4, ... 48 over 1990:01 to 1995:04.
        self.assertIn("Quarterly Data From 1990:01 To 1995:04", listing)
        self.assertIn("1990:01      2.00000000      4.00000000      6.00000000      8.00000000", listing)


if __name__ == "__main__":
    unittest.main()
