"""The file chooser's detail view shows its columns whole."""
import os
import unittest

from desktop import Desktop, extents, wait_for


class FrameChooserColumns(unittest.TestCase):
    def test_detail_columns_are_not_cut(self):
        with Desktop() as d:
            with open(os.path.join(d.home, "a_rather_long_program_name.qpf"), "w") as f:
                f.write("* x\n")
            d.key("ctrl+o")
            chooser = d.wait_window(name="File to Open")
            d.idle(0.5)
            d.click_on(d.find_one(role="push button", name="Detail View", root=chooser))
            d.idle(0.8)
            headers = wait_for(lambda: d.find(role="table column header", root=chooser), what="the column headers")
            spans = {h.name: extents(h) for h in headers if h.name}
            self.assertIn("Date Modified", spans)
            # Every column fits in the list beside the others, and the date has room for
            # "29 Dec 2026 17:00:37" (about 20 characters).
            _, _, chooser_w, _ = extents(chooser)
            self.assertLess(sum(w for _, _, w, _ in spans.values()), chooser_w)
            self.assertGreater(spans["Date Modified"][2], 120)
            _, x_date_end = spans["Date Modified"][0], spans["Date Modified"][0] + spans["Date Modified"][2]
            x, _, w, _ = extents(chooser)
            self.assertLessEqual(x_date_end, x + w)
            d.screenshot("frame_chooser_columns.png")
            d.key("Escape")


if __name__ == "__main__":
    unittest.main()
