"""The series editor's tool bar, its right-click menu, Ctrl+Z while a cell is typed in, and the
layout dialog's changes shown at once (one program per file: the accessibility bus is the
first session's)."""
import time
import unittest

from desktop import Desktop, extents
from test_series_editor import open_editor, printed


class SeriesEditorTools(unittest.TestCase):
    def test_tools_menu_undo_in_the_box_and_the_layout(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("calendar(m) 2020:1\nset x 2020:1 2020:6 = t\n")
            time.sleep(0.5)
            editor = open_editor(d)
            tools = [name for name, _ in d.buttons(d.frame())]
            for tip in ("Insert Observation", "Remove Observation", "Missing Value", "Undo", "Redo",
                        "Find Maximum", "Basic Statistics", "Time Series Graph", "Histogram"):
                self.assertIn(tip, tools)
            # 1 NA 2 3 4 5 6, then 60 at the end; Missing Value there is undone by Ctrl+Z.
            d.key("Right")
            d.press("Insert Observation", root=d.frame())
            d.key("End")
            d.type("60\n")
            d.press("Missing Value", root=d.frame())
            d.key("ctrl+z")
            # 2 goes; a text typed into the box is given back by Ctrl+Z, not stored.
            d.key("Home", "Right", "Right")
            d.press("Remove Observation", root=d.frame())
            d.type("77")
            d.key("ctrl+z")
            # The right-click menu's last entry, Missing Value, on the first value.
            d.key("Home")
            x, y, w, h = extents(editor)
            d.click(x + w // 3, y + h // 3, button=3)
            d.idle(0.4)
            d.key("Up", "Return")
            before = d.window_image(editor)
            # The layout dialog: two numbers a row with two decimals, shown at once.
            d.menu("View", "Change Layout")
            dialog = d.dialog()
            numbers_per_row, _, decimals = d.find(role="text", root=dialog)[:3]
            d.click_on(numbers_per_row)
            d.key("ctrl+a")
            d.type("2")
            d.click_on(decimals)
            d.key("ctrl+a")
            d.type("2")
            d.press("OK")
            d.idle(0.4)
            after = d.window_image(editor)
            after.save(d.screenshot("series_editor_layout.png")[1].replace(".png", "_window.png"))

            def inked(image):  # dark pixels right of the second column, in the first rows
                crop = image.convert("L").crop((340, 60, 600, 120))
                return sum(1 for p in crop.getdata() if p < 100)

            self.assertGreater(inked(before), 0)
            self.assertEqual(inked(after), 0)
            d.menu("File", "Close")
            d.press("Yes")
            d.wait_no_window(name="Series Edit: X")
            rows = printed(d, io, "x")
            # PRINT starts at the first value: 2020:01 and 2020:02 are missing.
            self.assertEqual(rows, {"2020:03": "3", "2020:04": "4", "2020:05": "5", "2020:06": "60"})


if __name__ == "__main__":
    unittest.main()
