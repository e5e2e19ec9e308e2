"""The series editor as a user edits in it: the moving keys, growing the series at its ends,
and what it stores in the workspace (read back with PRINT in the input window)."""
import time
import unittest

from desktop import Desktop, extents, wait_for


def printed(d, io, name):
    """{date: value} of the series as PRINT shows it in the input window's output."""
    d.activate("{io}")  # other windows may cover its middle
    d.key("ctrl+End")
    d.type(f"print / {name}\n")
    time.sleep(0.5)
    rows, inside = {}, False
    d.key("ctrl+a", "ctrl+c")  # the window is in front with the keyboard: no click needed
    d.idle(0.2)
    for line in d.clipboard().splitlines():
        words = line.split()
        if words[:2] == ["ENTRY", name.upper()]:
            rows, inside = {}, True
        elif inside and len(words) == 2 and ":" in words[0]:
            rows[words[0]] = words[1]
        elif inside and words and not words[0][:1].isdigit():
            inside = False
    return rows


def open_editor(d, name="X"):
    """The series editor of the workspace series, from View > Series Window."""
    d.menu("View", "Series Window")
    listing = d.wait_window(name="List of Series")
    x, y, _, _ = extents(listing)
    d.click(x + 20, y + 42)  # the first line
    d.key("Return")
    editor = d.wait_window(name=f"Series Edit: {name}")
    d.click_on(editor)
    d.idle(0.3)
    return editor


class SeriesEditorKeys(unittest.TestCase):
    def test_moving_keys_and_growing_at_both_ends(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("calendar(m) 2020:1\nset x 2020:3 2020:12 = t\n")
            time.sleep(0.5)

            # Keys that only move change nothing: no save prompt on close.
            open_editor(d)
            for key in ("End", "Home", "Right", "End", "Left", "Home"):
                d.key(key)
            d.menu("File", "Close")
            d.idle(0.5)
            self.assertFalse(any(role in ("dialog", "alert") for role, _ in d.windows()), d.windows())
            self.assertEqual(len(printed(d, io, "x")), 10)

            # End is the last value, Home the first; Right past the last and Left before
            # the first each add one value there.
            open_editor(d)
            d.key("End")
            d.type("50\n")
            d.key("Home")
            d.type("7\n")
            d.key("Left")
            d.type("-1\n")
            d.key("End", "Right")
            d.type("99\n")
            d.screenshot("series_editor_grown.png")
            d.menu("File", "Close")
            d.press("Yes")
            d.wait_no_window(name="Series Edit: X")
            rows = printed(d, io, "x")
            expected = {"2020:02": "-1", "2020:03": "7", "2020:04": "4", "2020:11": "11", "2020:12": "50",
                        "2021:01": "99"}
            self.assertEqual({k: rows.get(k) for k in expected}, expected, rows)
            self.assertEqual(len(rows), 12, rows)

            # A value before the workspace's first entry cannot be saved: a numbered error
            # names the dates, the window stays with its values and the workspace keeps its own.
            open_editor(d)
            d.key("Home", "Left", "Left")
            d.type("5\n")
            d.menu("File", "Close")
            d.press("Yes")
            alert = d.dialog()
            message = " ".join(d.texts(alert))
            self.assertIn("Series X starts at 2019:12, before the workspace's first entry 2020:01", message)
            d.screenshot("series_editor_before_start.png")
            d.press("OK", root=alert)
            d.wait_window(name="Series Edit: X")
            d.menu("File", "Close")
            d.press("No")
            d.wait_no_window(name="Series Edit: X")
            self.assertEqual(printed(d, io, "x"), rows)


if __name__ == "__main__":
    unittest.main()
