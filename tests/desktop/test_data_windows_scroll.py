"""A long series list has its vertical scroll bar as soon as it opens, not after a resize."""
import time
import unittest

from desktop import Desktop, extents, showing


class LongListScrollBar(unittest.TestCase):
    def test_three_hundred_series_show_a_scroll_bar_at_once(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("calendar(m) 2020:1\ndo i=1,300\nset %s('s'+%string(i)) 2020:1 2020:12 = t\nend do\n")
            time.sleep(1.5)
            d.menu("View", "Series Window")
            listing = d.wait_window(name="List of Series")
            time.sleep(0.5)
            bars = [b for b in d.find(role="scroll bar", root=listing) if showing(b)]
            vertical = [b for b in bars if extents(b)[3] > extents(b)[2]]
            d.screenshot("series_list_scroll_bar.png")
            self.assertEqual(len(vertical), 1, bars)
            # The bar reaches over the list's height.
            self.assertGreater(extents(vertical[0])[3], extents(listing)[3] // 2)


if __name__ == "__main__":
    unittest.main()
