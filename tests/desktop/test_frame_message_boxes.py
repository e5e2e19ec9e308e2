"""Message boxes: Enter presses the focused button, "Make Changes Permanent?" is Yes/No with No
the default, and no box has minimise or maximise buttons."""
import os
import subprocess
import unittest

import pyatspi

from desktop import Desktop, _walk, _role, _name
from frame_helpers import new_window_with


def motif_functions(d, title):
    """The functions the window asks its window manager for (_MOTIF_WM_HINTS)."""
    out = subprocess.run(["xprop", "-name", title, "_MOTIF_WM_HINTS"], env=d.env, capture_output=True,
                         text=True).stdout
    words = out.split("=", 1)[1].split(",")
    return int(words[1], 16)


MINIMISE, MAXIMISE = 0x08, 0x10


def default_button(d, box):
    for acc in _walk(box):
        if _role(acc) == "push button" and acc.getState().contains(pyatspi.STATE_IS_DEFAULT):
            return _name(acc).replace("&", "")
    return None


class FrameMessageBoxes(unittest.TestCase):
    def test_enter_focus_defaults_and_title_bars(self):
        with Desktop() as d:
            # Enter on the focused No of "Selected Text Only?" (Yes is the default) saves the whole text.
            _, window = new_window_with(d, "one two")
            d.key("shift+Home")  # "one two" selected
            d.menu("File", "Save As")
            d.wait_window(name="Save As")
            d.idle(0.5)
            d.key("ctrl+a")
            d.type("whole.txt\n")
            box = d.dialog(timeout=5)
            self.assertIn("Selected Text Only?", d.texts(box))
            self.assertEqual(default_button(d, box), "Yes")
            d.idle(0.3)
            d.key("Tab")
            _, path = d.screenshot("frame_message_box_focus.png")
            d.key("Return")
            d.wait_no_window(name="Alert")
            d.idle(0.5)
            with open(os.path.join(d.home, "whole.txt")) as f:
                self.assertEqual(f.read().rstrip("\r\n"), "one two")
            # "Make Changes Permanent?" after OK in the preferences: Yes and No, No the default.
            d.menu("File", "Preferences")
            d.wait_window(name="QUOB Preferences")
            d.idle(0.3)
            d.press("OK")
            box = d.wait_window(name="Alert")
            self.assertIn("Make Changes Permanent?", d.texts(box))
            self.assertEqual([b for b, _ in d.buttons(box)], ["Yes", "No"])
            self.assertEqual(default_button(d, box), "No")
            for title in ("Alert", "QUOB Preferences"):
                self.assertEqual(motif_functions(d, title) & (MINIMISE | MAXIMISE), 0, title)
            d.screenshot("frame_message_box_permanent.png")
            d.key("Return")
            d.wait_no_window(name="Alert")
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
