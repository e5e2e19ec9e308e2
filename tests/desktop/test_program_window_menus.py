"""A program window's own right-click menu and the menu states it sets: the text window rules
(Cut, Copy and Delete with a selection, Find Next after a search, no Copy Special or Change
Layout) and the program window's (Go to, markers, rewrites with a selection, roles), with a
second window becoming the input window."""
import unittest

from desktop import Desktop, extents, wait_for
from program_window_pictures import editor_of, local_edit

class ProgramWindowMenus(unittest.TestCase):
    def right_click(self, d, window):
        x, y, w, h = extents(editor_of(d, window))
        d.click(x + w // 2, y + h // 2, button=3)
        d.idle(0.4)

    def test_right_click_menu_and_menu_states(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(editor_of(d, io))
            edit = d.menu_states("Edit")
            for item in ("Cut", "Copy", "Delete", "Copy Special", "Find Next", "To Lower Case"):
                self.assertFalse(edit[item], item)
            for item in ("Select All", "Find", "Replace"):
                self.assertTrue(edit[item], item)
            self.assertTrue(d.menu_state("Edit", "Go to", "Line"))
            self.assertTrue(d.menu_state("Edit", "Go to", "Line (Relative)"))
            self.assertTrue(d.menu_state("Edit", "Markers", "Set Marker"))
            self.assertFalse(d.menu_state("Edit", "Markers", "Goto Marker"))
            self.assertFalse(d.menu_state("Edit", "Indenting", "Indent Lines"))
            view = d.menu_states("View")
            self.assertFalse(view["Change Layout"])
            self.assertFalse(view["Time Series Graph"])
            file = d.menu_states("File")
            self.assertTrue(file["Properties"])
            self.assertTrue(file["Clear Memory"])
            window = d.menu_states("Window")
            for item in ("Use for Input", "Use for Output", "Create New View"):
                self.assertTrue(window[item], item)

            # The right-click menu is the window's own. A pop-up menu is not on the accessibility
            # bus: its items are reached with the arrow keys, which pass over greyed items. With
            # nothing selected, no marker and an empty clipboard, the fifth item one can reach
            # is "Set Marker" (Cut, Copy, Paste and Delete are grey).
            local_edit(d, io)
            d.type("first\nsecond\nthird")
            self.right_click(d, io)
            d.screenshot("program_window_context_menu.png")
            d.key(*["Down"] * 5, "Return")
            wait_for(lambda: d.menu_state("Edit", "Markers", "Goto Marker"), what="the marker set")
            # With a marker, "Goto Marker" and "Select to Marker" are the sixth and seventh.
            d.key("ctrl+Home")
            self.right_click(d, io)
            d.key(*["Down"] * 7, "Return")
            edit = d.menu_states("Edit")
            for item in ("Cut", "Copy", "Delete", "To Lower Case"):
                self.assertTrue(edit[item], item)
            self.assertTrue(d.menu_state("Edit", "Comments", "Format Comments"))
            d.key("ctrl+c")
            wait_for(lambda: d.clipboard() == "first\nsecond\nthird", what="the lines to the marker's selected")

            # A second program window becomes the input window.
            d.menu("File", "New", "Editor/Text Window")
            second = d.wait_window(name="noname01.txt")
            d.click_on(editor_of(d, second))
            d.menu("Window", "Use for Input")
            d.wait_window(name="noname01.txt{i}")
            out = d.wait_window(name="noname00.txt{o}")
            d.click_on(editor_of(d, second))
            d.type("display 6*7\n")
            d.menu("Window", "Tile Vertical")  # the windows side by side, each one reachable
            wait_for(lambda: "42" in d.window_text(out), what="the output 42 in the output window")
            # The tool bar's "Use for Output" makes it the output window too.
            d.click_on(editor_of(d, second))
            d.click_on(d.find_one(role="push button", name="Use for Output"))
            d.wait_window(name="noname01.txt{io}")
            d.wait_window(name="noname00.txt")


if __name__ == "__main__":
    unittest.main()
