"""Exit and the frame's close box ask for modified text, and are ignored while a run is active."""
import unittest

from desktop import Desktop
from frame_helpers import check_close_question, new_window_with

LOOP = "do i = 1,400000000\n  compute x = i\nend do i\n"


class FrameExit(unittest.TestCase):
    def test_exit_and_close_box_ask_and_are_ignored_during_a_run(self):
        with Desktop() as d:
            name, _ = new_window_with(d, "abc")
            d.menu("File", "Exit")
            check_close_question(self, d, name)
            d.press("Cancel")
            self.assertTrue(d.running())
            self.assertIn(name, [n for _, n in d.windows()])
            d.key("alt+F4")  # the frame's close box, through the window manager
            check_close_question(self, d, name)
            d.press("Cancel")
            self.assertTrue(d.running())
            d.menu("File", "Exit")
            check_close_question(self, d, name)
            d.press("No")
            self.assertEqual(d.wait_exit(), 0)
            # Again, with a long loop running in the input window: Exit and the close box are
            # ignored while it runs, and no window goes.
            d.start()
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type(LOOP)
            d.idle(0.5)
            d.menu("File", "Exit")
            d.idle(0.5)
            self.assertTrue(d.running())
            d.key("alt+F4")
            d.idle(0.5)
            self.assertTrue(d.running())
            self.assertIn(io.name, [n for _, n in d.windows()])
            d.screenshot("frame_exit_during_run.png")


if __name__ == "__main__":
    unittest.main()
