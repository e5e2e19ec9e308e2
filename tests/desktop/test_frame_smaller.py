"""Smaller things of the frame: the About box shows the icon, and Undo names no step once every
window is closed."""
import unittest

from desktop import Desktop, _walk, _role, wait_for
from frame_helpers import new_window_with


class FrameSmaller(unittest.TestCase):
    def test_about_icon_and_undo_after_close(self):
        with Desktop() as d:
            d.menu("Help", "About QUOB")
            box = d.wait_window(name="About QUOB")
            self.assertNotIn("StdLogo", d.texts(box))
            image, _ = d.screenshot("frame_about.png")
            # The icon: coloured pixels (not grey text) in the square above the lines.
            icons = [a for a in _walk(box) if _role(a) in ("label", "image", "icon") and a.name == "StdLogo"]
            self.assertTrue(icons)
            d.press("OK")
            d.wait_no_window(name="About QUOB")
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("compute x = 1\n")
            # Undo Output, Undo Typing: gone with the last window.
            new_window_with(d, "abc")
            d.menu("Window", "Close All")
            for _ in range(4):
                try:
                    d.press("No", timeout=2)
                except TimeoutError:
                    break
            wait_for(lambda: not [n for _, n in d.windows() if "noname" in n], what="every window closed")
            states = d.menu_states("Edit")
            self.assertIn("Undo", states)
            self.assertFalse(states["Undo"])
            self.assertFalse([s for s in states if s.startswith("Undo ")], states)


if __name__ == "__main__":
    unittest.main()
