"""Every key of the frame's key table reaches its command, whatever widget has the focus."""
import unittest

from desktop import Desktop, wait_for
from frame_helpers import new_window_with, text_of

# Keys of the frame's table that open a dialog, with its title.
DIALOG_KEYS = [("ctrl+o", "File to Open"), ("ctrl+f", "Search String Parameters"),
               ("ctrl+r", "Replace String Parameters"), ("ctrl+p", "Print")]


class FrameKeyTable(unittest.TestCase):
    def test_every_key_of_the_table_reaches_its_command(self):
        with Desktop() as d:
            name, window = new_window_with(d, "one two")
            for key, title in DIALOG_KEYS:
                with self.subTest(key=key):
                    d.key(key)
                    d.wait_window(name=title)
                    d.idle(0.3)
                    d.key("Escape")
                    d.wait_no_window(name=title)
            # Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V through the window's own commands.
            d.key("ctrl+a", "ctrl+c")
            d.idle(0.2)
            self.assertEqual(d.clipboard(), "one two")
            d.key("ctrl+x", "ctrl+v", "ctrl+v")
            self.assertEqual(text_of(d, window), "one twoone two")
            d.key("ctrl+a", "ctrl+x")
            self.assertEqual(text_of(d, window), "")
            d.key("ctrl+z")
            self.assertEqual(text_of(d, window), "one twoone two")
            # Ctrl+G finds the next "two" after a search (Ctrl+F) for it.
            d.key("ctrl+Home")
            d.key("ctrl+f")
            d.wait_window(name="Search String Parameters")
            d.idle(0.3)
            d.type("two\n")
            d.wait_no_window(name="Search String Parameters")
            d.key("ctrl+g", "ctrl+c")
            d.idle(0.2)
            self.assertEqual(d.clipboard(), "two")
            wait_for(lambda: d.running(), what="the program")

if __name__ == "__main__":
    unittest.main()
