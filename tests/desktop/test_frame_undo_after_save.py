"""The program editor's undo step after a save: Return in the window, and Edit > Replace, once
aborted the program."""
import unittest

from desktop import Desktop
from frame_helpers import new_window_with, text_of


class FrameUndoAfterSave(unittest.TestCase):
    def test_undo_after_save_and_replace_keeps_the_program_and_its_text(self):
        with Desktop() as d:
            name, window = new_window_with(d, "abc")
            d.key("ctrl+s")
            d.wait_window(name="Save As")
            d.idle(0.5)
            d.key("Return")  # saved under its own name in the working folder
            d.wait_no_window(name="Save As")
            d.key("Return")  # the step after the save used to abort the program
            d.type("abc")
            self.assertTrue(d.running(), d.log())
            d.key("ctrl+s")
            d.menu("Edit", "Replace")
            d.wait_window(name="Replace String Parameters")
            d.idle(0.3)
            d.type("abc")
            d.key("Tab")
            d.type("xyz\n")
            d.idle(0.5)
            self.assertTrue(d.running(), d.log())
            window = d.wait_window(contains="noname01")
            self.assertEqual(text_of(d, window), "xyz\nxyz")
            d.screenshot("frame_keys_replace_after_save.png")

if __name__ == "__main__":
    unittest.main()
