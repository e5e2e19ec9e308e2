"""A report window draws its spanning title row (fresh and after its file is reopened), opens
with the scroll bars its table needs, the wheel moves by the system's lines per notch, and moving
right leaves no stale focus boxes."""
import os
import unittest

from desktop import Desktop, wait_for, extents, showing, _role, _walk

LISTING = ('CALENDAR(M) 1990:1\nALL 2009:12\nSET a = T\nSET b = T*T\nSET c = SQRT(T)\nSET d = T*1000.5\n'
           'SET e = -T\nSET f = T*7\nSET g = T*3\nSET h = T*T*T\nSET i = 1/T\n'
           'PRINT(WINDOW="Listing") / a b c d e f g h i a b c d e f g\n')


def text_lines(image):
    """The bands of rows holding dark (text) pixels, at least 5 pixels high."""
    width, height = image.size
    pixels = image.convert("L").load()
    rows = [any(pixels[x, y] < 90 for x in range(0, width - 20)) for y in range(height)]
    bands, start = [], None
    for y, dark in enumerate(rows + [False]):
        if dark and start is None:
            start = y
        elif not dark and start is not None:
            if y - start >= 5:
                bands.append((start, y))
            start = None
    return bands


def outline_pixels(image, band):
    """Grey pixels (a dotted focus box's) of a text band and the 3 pixels around it."""
    pixels = image.convert("L").load()
    width, _ = image.size
    return sum(1 for y in range(band[0] - 3, band[1] + 3) for x in range(width) if 60 < pixels[x, y] < 200)


def table_image(d, window):
    """The table of a report window, below its title bar and column headers."""
    x, y, w, h = extents(window)
    image = d.window_image(window)
    return image.crop((6, 50, w - 24, h - 24))


def vertical_bar(window):
    return next((a for a in _walk(window) if _role(a) == "scroll bar" and showing(a)
                 and extents(a)[3] > extents(a)[2] > 0), None)


class ReportWindowDisplay(unittest.TestCase):
    def test_title_rows_scroll_bars_and_wheel(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type('ALLOCATE 4\nSET x = T*T\nSTATS(WINDOW="Moments of x") x\n')
            report = d.wait_window(name="Moments of x")
            d.idle(0.5)
            # The title row and the seven rows of numbers.
            self.assertEqual(len(text_lines(table_image(d, report))), 8)
            d.screenshot("report_title_fresh.png")
            saved = os.path.join(d.home, "m.qrfz")
            d.menu("File", "Save")
            d.choose_file(saved)
            wait_for(lambda: os.path.exists(saved), what=saved)
            d.menu("File", "Close")
            d.wait_no_window(name="Moments of x")
            d.menu("File", "Open")
            d.choose_file(saved, "Report Files(*.qrfz)")
            report = d.wait_window(name="Moments of x")
            d.idle(0.5)
            self.assertEqual(len(text_lines(table_image(d, report))), 8)
            d.screenshot("report_title_reopened.png")
            d.menu("File", "Close")
            d.wait_no_window(name="Moments of x")

            d.click_on(io)
            d.type(LISTING)
            listing = d.wait_window(name="Listing")
            bar = wait_for(lambda: vertical_bar(listing), what="the vertical scroll bar at open")
            self.assertTrue(any(_role(a) == "scroll bar" and showing(a) and extents(a)[2] > extents(a)[3]
                                for a in _walk(listing)), "the horizontal scroll bar at open")
            self.assertEqual(bar.queryValue().currentValue, 0)
            x, y, w, h = extents(listing)
            d.xdotool("mousemove", "--sync", x + w // 3, y + h // 2)
            d.xdotool("click", 5)  # one notch down
            wait_for(lambda: bar.queryValue().currentValue == 3, what="three lines per notch")
            d.xdotool("click", 5)
            wait_for(lambda: bar.queryValue().currentValue == 6, what="three more lines")
            d.screenshot("report_listing_wheel.png")
            # Moving right past the window's edge leaves one focus box, no stale copies.
            d.xdotool("click", 4)
            d.xdotool("click", 4)
            wait_for(lambda: bar.queryValue().currentValue == 0, what="back at the top")
            d.click(x + 60, y + 60)
            for _ in range(12):
                d.key("Right")
            d.idle(0.5)
            image = table_image(d, listing)
            first, second = text_lines(image)[:2]
            self.assertLess(outline_pixels(image, first) - outline_pixels(image, second), 250)
            d.screenshot("report_listing_moved_right.png")


if __name__ == "__main__":
    unittest.main()
