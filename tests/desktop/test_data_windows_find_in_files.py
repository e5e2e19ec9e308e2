"""Find in Files lists each matching line as "file(line)" with the line's text after it."""
import os
import tempfile
import time
import unittest

from desktop import Desktop, checked, extents


class FindInFilesResults(unittest.TestCase):
    def test_results_show_the_lines_text(self):
        folder = tempfile.mkdtemp(prefix="quob-fif-")
        with open(os.path.join(folder, "a.qpf"), "w") as f:
            f.write("display 1+2\ncompute x = 3\ndisplay x\n")
        with Desktop() as d:
            d.menu("Help", "Find in Files...")
            dialog = d.dialog()
            text, directory = d.find(role="text", root=dialog)[:2]
            d.click_on(text)
            d.type("display")
            d.click_on(directory)
            d.key("ctrl+a")
            d.type(folder)
            qpf = d.find(role="check box", name="QPF (QUOB Program Files)", root=dialog)[0]
            if not checked(qpf):
                d.click_on(qpf)
            d.press("OK", root=dialog)
            results = d.wait_window(name="Search Results: display")
            time.sleep(0.5)
            image = d.window_image(results).convert("L")
            d.screenshot("find_in_files_results.png")
            _, _, width, _ = extents(results)

            def inked(left, right, top, bottom):
                return sum(1 for p in image.crop((left, top, right, bottom)).getdata() if p < 110)

            # Two result lines under the title bar: the file and line on the left, the line's
            # text in the second column (from half the window on), nothing on a third line.
            line_top, line_height = 24, 19
            for line in range(2):
                top = line_top + line * line_height
                self.assertGreater(inked(4, 120, top, top + line_height), 0, f"file name of line {line + 1}")
                self.assertGreater(inked(width // 3, width - 10, top, top + line_height), 0,
                                   f"text of line {line + 1}")
            top = line_top + 2 * line_height
            self.assertEqual(inked(4, width - 10, top, top + line_height), 0)


if __name__ == "__main__":
    unittest.main()
