"""Edit > Show Last Error puts the caret on the line the last run read."""
import unittest

from desktop import Desktop, wait_for
from frame_helpers import text_of


class FrameShowLastError(unittest.TestCase):
    def test_show_last_error_goes_to_the_line_read_last(self):
        with Desktop() as d:
            self.assertFalse(d.menu_state("Edit", "Show Last Error"))
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("display 1\ndisplay nosuchname(\n")
            wait_for(lambda: "nosuchname" in text_of(d, io) and text_of(d, io).count("\n") >= 3,
                     what="the run of both lines")
            d.key("ctrl+End")
            d.menu("Edit", "Show Last Error")
            d.key("shift+End", "ctrl+c")
            d.idle(0.2)
            self.assertEqual(d.clipboard(), "display nosuchname(")
            d.screenshot("frame_show_last_error.png")


if __name__ == "__main__":
    unittest.main()
