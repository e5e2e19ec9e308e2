"""The desktop starts maximised with its program windows, and runs a typed line on Enter."""
import unittest

from desktop import Desktop, wait_for


class DesktopSession(unittest.TestCase):
    def test_runs_a_line_typed_into_the_input_window(self):
        with Desktop() as d:
            self.assertEqual(d.title(), "WinQUOB Pro (64-bit)")
            self.assertTrue(d.menu_states("File")["New"])
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("display 1+2\n")
            wait_for(lambda: "3" in d.window_text(io), timeout=10, what="the output 3")
            image, _ = d.screenshot("desktop_session.png")
            self.assertEqual(image.size, (d.width, d.height))


if __name__ == "__main__":
    unittest.main()
