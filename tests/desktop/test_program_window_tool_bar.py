"""The "SimpleText" tool bar of program windows: its buttons in order with pictures and tips,
the local edit mode's states, Stop ending a running loop and Clear Memory freeing its
variable; the project window's buttons
have pictures and tips too."""
import re
import unittest

from desktop import Desktop, wait_for
from program_window_pictures import SIMPLE_TEXT, editor_of, has_picture


class ProgramWindowToolBar(unittest.TestCase):
    def assert_pictures(self, d, image):
        for button in d.find(role="push button", root=d.find_one(role="tool bar")):
            if button.name:
                self.assertTrue(has_picture(image, button), f"button {button.name!r} has no picture")

    def test_buttons_pictures_modes_stop_and_the_project_window(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(editor_of(d, io))
            self.assertEqual([name for name, _ in d.tool_buttons()], SIMPLE_TEXT)
            image, _ = d.screenshot("program_window_tool_bar.png")
            self.assert_pictures(d, image)

            d.key("ctrl+l")
            states = dict(wait_for(lambda: ("Switch to Ready Mode", True) in d.tool_buttons() and d.tool_buttons(),
                                   what="the local edit mode button"))
            self.assertFalse(states["Execute Instructions"])
            self.assertFalse(states["Clear Memory"])
            d.key("ctrl+l")
            wait_for(lambda: ("Switch to Local Edit Mode", True) in d.tool_buttons(), what="ready mode")

            d.type("do i = 1, 200000000 ; compute x = i ; end do\n")
            stop = d.find_one(role="push button", name="Stop")
            running = dict(d.tool_buttons())
            self.assertTrue(running["Stop"])
            self.assertFalse(running["Switch to Local Edit Mode"])
            d.screenshot("program_window_running.png")
            d.click_on(stop)
            wait_for(lambda: ("Execute Instructions", True) in d.tool_buttons(), timeout=10, what="the run to stop")
            d.click_on(editor_of(d, io))
            d.key("ctrl+End")
            d.type("display x\n")
            shown = wait_for(lambda: re.search(r"display x\n\s*(\d+)\s*$", d.window_text(io)), what="x shown")
            self.assertLess(int(shown.group(1)), 200000000, "the loop ran to its end")
            # Clear Memory frees the variables: x is unknown afterwards.
            d.click_on(d.find_one(role="push button", name="Clear Memory"))
            d.idle(0.5)
            d.click_on(editor_of(d, io))
            d.key("ctrl+End")
            d.type("display x\n")
            wait_for(lambda: "display x\n## X has not been defined" in d.window_text(io), what="x unknown")

            d.menu("Project", "New Project")
            d.press("OK", root=d.wait_window(name="New/Edit Project"))
            wait_for(lambda: len(d.tool_buttons()) == 7, what="the project tool bar")
            self.assertEqual([name for name, _ in d.tool_buttons()],
                             ["Help", "Edit Info", "Select All", "View Document", "Import", "Export",
                              "Execute Instructions"])
            image, _ = d.screenshot("project_window_tool_bar.png")
            self.assert_pictures(d, image)


if __name__ == "__main__":
    unittest.main()
