"""New data windows as a user makes them: File > New > QUOBData Window, Data/Graphics >
Create Series (Data Editor) saved under a name of the user's, and EDIT of a name a DEDIT
file lacks (the question, then the start-date dialog, then its editor)."""
import os
import shutil
import tempfile
import time
import unittest

from desktop import Desktop
from test_series_editor import printed


class NewDataWindows(unittest.TestCase):
    def test_new_file_window_new_series_and_edit_of_a_new_name(self):
        folder = tempfile.mkdtemp(prefix="quob-new-")
        self.addCleanup(shutil.rmtree, folder, True)
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.menu("File", "New", "QUOBData Window")
            d.wait_window(contains=".quo")
            self.assertTrue(any(title.startswith("noname") and title.endswith(".quo") for _, title in d.windows()))
            d.menu("File", "Close")  # nothing in it: no question
            d.wait_no_window(contains=".quo")

            d.click_on(io)
            d.type("calendar(q) 2001:1\n")
            time.sleep(0.3)
            d.menu("Data/Graphics", "Create Series (Data Editor)")
            editor = d.wait_window(contains="Series Edit: NewSeries")
            d.click_on(editor)
            d.type("3\n")
            d.key("Right")
            d.type("4\n")
            d.menu("File", "Close")
            d.press("Yes")
            naming = d.dialog()
            name = d.find(role="text", root=naming)[0]
            d.click_on(name)
            d.key("ctrl+a")
            d.type("fresh")
            d.press("OK", root=naming)
            d.wait_no_window(contains="Series Edit: NewSeries")
            self.assertEqual(printed(d, io, "fresh"), {"2001:01": "3", "2001:02": "4"})

            # EDIT of a name the file lacks: asked, dated, then edited.
            d.click_on(io)
            d.key("ctrl+End")
            d.type(f"dedit(new) {os.path.join(folder, 'e.quo')}\nedit newser\n")
            question = d.dialog()
            self.assertIn("is not on File. Create?", d.texts(question))
            d.press("Yes", root=question)
            dates = d.dialog()
            self.assertIn("Frequency and Start Date for", d.texts(dates))
            d.screenshot("edit_new_series_dates.png")
            d.press("OK", root=dates)
            d.wait_window(contains="Series Edit: NEWSER")


if __name__ == "__main__":
    unittest.main()
