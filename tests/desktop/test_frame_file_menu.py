"""The File menu after the last window closed, "Directory..." with "Recent Directories" (kept as
MRUDIR) and "Page Setup..."."""
import glob
import os
import unittest

from desktop import Desktop
from frame_helpers import new_window_with

WINDOW_COMMANDS = ("Close", "Merge", "Save", "Save As", "Export", "Print")
# A program window greys Export among its own menu items.
TEXT_WINDOW_COMMANDS = ("Close", "Merge", "Save", "Save As", "Print")


class FrameFileMenu(unittest.TestCase):
    def test_file_menu_commands(self):
        with Desktop() as d:
            # Close, Merge, Save, Save As, Export and Print come back with a new window.
            d.menu("Window", "Close All")
            d.wait_no_window(contains="{io}")
            states = d.menu_states("File")
            self.assertFalse(any(states[c] for c in WINDOW_COMMANDS), states)
            new_window_with(d, "")
            states = d.menu_states("File")
            self.assertTrue(all(states[c] for c in TEXT_WINDOW_COMMANDS), states)
            self.assertFalse(states["Export"], states)
            # Directory...: the folder chooser; the folder is the first recent directory.
            folder = os.path.join(d.home, "work1")
            os.makedirs(folder)
            d.menu("File", "Directory")
            d.wait_window(name="Find Directory")
            d.idle(0.5)
            d.key("ctrl+a")
            d.type(folder + "\n")
            d.wait_no_window(name="Find Directory")
            d.menu("File", "Recent Directories")
            d.find_one(role="menu item", name="1 " + folder)
            d.key("Escape", "Escape")
            # Page Setup...: the base printer's page set-up.
            d.menu("File", "Page Setup")
            d.wait_window(name="Page Setup")
            d.screenshot("frame_page_setup.png")
            d.key("Escape")
            d.wait_no_window(name="Page Setup")
            d.menu("File", "Exit")
            self.assertEqual(d.wait_exit(), 0)
            (settings,) = glob.glob(os.path.join(d.home, ".config", "*", "QUOB.conf"))
            with open(settings) as f:
                self.assertIn("MRUDIR1=0," + folder, f.read())
            # After a restart the recent directory is there again.
            d.start()
            d.menu("File", "Recent Directories")
            d.find_one(role="menu item", name="1 " + folder)
            d.key("Escape", "Escape")


if __name__ == "__main__":
    unittest.main()
