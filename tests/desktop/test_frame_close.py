"""Close, Close All and Save As: modified text windows ask before they close."""
import os
import unittest

from desktop import Desktop
from frame_helpers import check_close_question, new_window_with


class FrameClose(unittest.TestCase):
    def test_close_and_close_all_ask_for_modified_text(self):
        with Desktop() as d:
            name, window = new_window_with(d, "abc")
            self.assertEqual(d.window_text(window), "abc")
            d.menu("File", "Close")
            check_close_question(self, d, name)
            d.screenshot("frame_close_question.png")
            d.press("Cancel")
            d.wait_no_window(contains="Alert")
            self.assertIn(name, [n for _, n in d.windows()])
            # Yes saves through Save As; the file holds the text and the window goes.
            d.menu("File", "Close")
            check_close_question(self, d, name)
            d.press("Yes")
            d.wait_window(name="Save As")
            d.idle(0.5)
            path = os.path.join(d.home, "kept.txt")  # the chooser opens on the working folder
            d.key("ctrl+a")
            d.type("kept.txt\n")
            # The text is still selected (Select All above): the whole text is saved.
            self.assertIn("Selected Text Only?", d.texts(d.dialog(timeout=5)))
            d.press("No")
            d.wait_no_window(name=name)
            with open(path) as f:
                self.assertEqual(f.read().rstrip("\r\n"), "abc")
            # Close All asks for each modified window; No discards it.
            name2, _ = new_window_with(d, "def")
            d.menu("Window", "Close All")
            check_close_question(self, d, name2)
            d.press("Cancel")
            self.assertIn(name2, [n for _, n in d.windows()])
            d.menu("Window", "Close All")
            check_close_question(self, d, name2)
            d.press("No")
            d.wait_no_window(name=name2)
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
