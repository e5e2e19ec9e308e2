"""F1 and Help > Contents with no help pages installed: an alert names the missing page."""
import unittest

from desktop import Desktop
from frame_helpers import new_window_with


class FrameHelp(unittest.TestCase):
    def test_missing_help_pages_are_named_in_an_alert(self):
        with Desktop() as d:
            new_window_with(d, "x")
            for open_help in (lambda: d.key("F1"), lambda: d.menu("Help", "Contents")):
                open_help()
                box = d.dialog(timeout=5)
                text = " ".join(d.texts(box))
                self.assertIn("Can't Open Help Page", text)
                self.assertIn("help/index.html", text)
                self.assertIn("No help pages are installed.", text)
                d.screenshot("frame_help_missing.png")
                d.press("OK")
                d.wait_no_window(name="Alert")
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
