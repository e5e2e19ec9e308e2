"""The Window menu lists the open windows and activates the one chosen; Cascade keeps the
windows large; the MDI area scrolls to a window moved past its edge."""
import re
import subprocess
import unittest

from desktop import Desktop, extents
from frame_helpers import new_window_with, text_of


class FrameWindowMenu(unittest.TestCase):
    def test_window_list_cascade_and_scroll_bars(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            first, _ = new_window_with(d, "1")
            second, _ = new_window_with(d, "2")
            states = d.menu_states("Window")
            self.assertIn("1 " + io.name, states)
            self.assertIn("2 " + first, states)
            self.assertIn("3 " + second, states)
            d.menu("Window", "2 " + first)
            d.idle(0.3)
            d.type("x")  # the chosen window is active and has the keyboard
            self.assertEqual(text_of(d, d.wait_window(name=first)), "1x")
            d.menu("Window", "Cascade")
            d.idle(0.5)
            area = d.find_one(role="frame", name=d.title())
            _, _, frame_w, frame_h = extents(area)
            for name in (io.name, first, second):
                _, _, w, h = extents(d.wait_window(name=name))
                self.assertGreater(w, frame_w // 2, name)
                self.assertGreater(h, frame_h // 2, name)
            d.screenshot("frame_cascade.png")
            # The frame made smaller than the windows in it: the area gets scroll bars.
            wid = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(d.title()) + "$"], env=d.env,
                                 capture_output=True, text=True).stdout.split()[0]
            d.click(d.width // 2, 8, double=True)  # the maximised frame's title bar: restored
            d.idle(0.5)
            d.xdotool("windowsize", "--sync", wid, 600, 450)
            d.idle(0.8)
            # The area's bar spans the frame; the windows' own bars are narrower.
            _, _, frame_w, _ = extents(d.find_one(role="frame", name=d.title()))
            bars = [b for b in d.find(role="scroll bar") if extents(b)[2] > frame_w * 8 // 10]
            self.assertTrue(bars, "no scroll bar in the window area")
            d.screenshot("frame_scroll_bars.png")


if __name__ == "__main__":
    unittest.main()
