"""A new window takes the keyboard; closing one activates the window used before it."""
import unittest

from desktop import Desktop, extents
from frame_helpers import check_close_question, new_window_with


class FrameActivation(unittest.TestCase):
    def test_closing_a_window_activates_the_one_used_before(self):
        with Desktop() as d:
            first, _ = new_window_with(d, "1")
            second, _ = new_window_with(d, "2")
            third, _ = new_window_with(d, "3")
            x, y, w, _ = extents(d.wait_window(name=first))
            d.click(x + w // 2, y + 6)  # its title bar: the order of use is now first, third, second
            d.idle(0.3)
            d.menu("File", "Close")
            check_close_question(self, d, first)
            d.press("No")
            d.wait_no_window(name=first)
            # The active window is the one used last: typing goes on in it.
            d.type("x")
            active = d.wait_window(name=third)
            self.assertEqual(d.window_text(active), "3x")
            d.screenshot("frame_close_activation.png")


if __name__ == "__main__":
    unittest.main()
