"""A native data file named twice opens in one window: the second time the user is told that
it is open in another window (not "File is Read-Only"), and the file is left as it was."""
import os
import shutil
import tempfile
import unittest

from desktop import Desktop
from test_data_windows_series_list import MAKE, run_batch


class OpenTwice(unittest.TestCase):
    def test_second_open_says_the_file_is_open_in_another_window(self):
        folder = tempfile.mkdtemp(prefix="quob-twice-")
        self.addCleanup(shutil.rmtree, folder, True)
        run_batch(folder, "make", MAKE)
        path = os.path.join(folder, "f.quo")
        with open(path, "rb") as f:
            before = f.read()
        with Desktop(args=[path, path]) as d:
            alert = d.dialog()
            texts = " ".join(d.texts(alert))
            d.screenshot("data_file_open_twice.png")
            self.assertIn("is open in another window", texts)
            self.assertNotIn("Read-Only", texts)
            d.press("OK", root=alert)
            windows = [title for _, title in d.windows() if title.endswith("f.quo")]
            self.assertEqual(len(windows), 1, d.windows())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main()
