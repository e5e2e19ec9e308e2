"""The data manager's menus as a user meets them: their states without a window, with a
read-only and a writable file and a selection, Scatter after Set X; New, Copy's temporary
file read back by the main program, Edit's editors, About, and Set Labels with a font
chosen."""
import glob
import os
import shutil
import stat
import tempfile
import unittest

from desktop import text_of, wait_for
from quobdata_fixture import QuobDataSession, run_main_program

SERIES_ON_FILE = ["Rename", "Change Start Date", "Create", "Form Panel", "Redate to Four Digits"]
WITH_SELECTION = ["Edit", "Print Series", "Basic Statistics", "Transformations"]
GRAPHS_WITH_SELECTION = ["Time Series", "Set X for Scatter", "Frequency Plot", "Box Plot"]


class QuobDataMenus(QuobDataSession):
    @unittest.skipIf(os.geteuid() == 0, "a file without write permission is writable for root")
    def test_a_read_only_file_greys_what_would_change_it(self):
        os.chmod(self.data, 0o444)
        with self.run_quobdata("data.quo") as d:
            box = d.dialog()
            self.assertIn("File is Read-Only", " ".join(d.texts(box)))
            d.press("OK", root=box)
            d.menu("Edit", "Select All")
            series = d.menu_states("Series")
            for item in SERIES_ON_FILE:
                self.assertFalse(series[item], item)
            for item in WITH_SELECTION:
                self.assertTrue(series[item], item)
            self.assertTrue(all(d.menu_states("Export").values()))
            self.assertFalse(any(d.menu_states("Import").values()))

    def test_states_follow_the_selection_and_copy_makes_a_private_file(self):
        temp = tempfile.mkdtemp(prefix="quobdata-tmp-")
        self.addCleanup(shutil.rmtree, temp, True)
        with self.run_quobdata("data.quo", env={"TMPDIR": temp}) as d:
            d.wait_window(name=self.data)
            series = d.menu_states("Series")
            self.assertEqual([k for k, v in series.items() if v], ["Create"])  # nothing selected
            d.menu("Edit", "Select All")
            series = d.menu_states("Series")
            for item in SERIES_ON_FILE + WITH_SELECTION:
                self.assertTrue(series[item], item)
            self.assertFalse(series["Compact/Expand"])
            graphics = d.menu_states("Graphics")
            for item in GRAPHS_WITH_SELECTION:
                self.assertTrue(graphics[item], item)
            self.assertFalse(graphics["Scatter"])  # until Set X
            d.menu("Graphics", "Set X for Scatter")
            self.assertTrue(d.menu_state("Graphics", "Scatter"))
            # Copy writes the selection into a private temporary file; a second Copy replaces it.
            d.menu("Edit", "Copy")
            first = wait_for(lambda: glob.glob(os.path.join(temp, "QUOBData*")), what="the copy file")
            self.assertEqual(len(first), 1)
            self.assertEqual(stat.S_IMODE(os.stat(first[0]).st_mode), 0o600)
            shutil.copy(first[0], os.path.join(self.folder, "copied.quo"))
            d.menu("Edit", "Copy")
            second = wait_for(lambda: [p for p in glob.glob(os.path.join(temp, "QUOBData*"))
                                       if p != first[0]], what="the second copy file")
            self.assertFalse(os.path.exists(first[0]))
            self.assertEqual(len(second), 1)
            # Without windows only the file items, Set Labels and Set Types are usable.
            d.menu("File", "Close")
            wait_for(lambda: len(d.windows()) == 1, what="the data window closed")
            self.assertFalse(any(d.menu_states("Series").values()))
            graphics = d.menu_states("Graphics")
            self.assertEqual([k for k, v in graphics.items() if v], ["Set Labels", "Set Types"])
            files = d.menu_states("File")
            for item in ("Close", "Save", "Save As", "Import", "Export", "Print"):
                self.assertFalse(files[item], item)
            for item in ("New", "Open", "Printer Setup", "Directory", "Exit"):
                self.assertTrue(files[item], item)
            self.assertFalse(any(d.menu_states("Window").values()))
            self.assertFalse(any(d.menu_states("Edit").values()))
        out = run_main_program(self.folder, "calendar(q) 2000:1\nallocate 2002:4\nopen data copied.quo\n"
                                            "data(format=quob) / gdp cpi m1\n"
                                            "display gdp(2000:1) cpi(2002:4) m1(2001:2)\n")
        self.assertEqual(out.split(), ["101.00000", "6.00000", "36.00000"])

    def test_edit_opens_an_editor_per_selected_series_the_last_active(self):
        with self.run_quobdata("data.quo") as d:
            d.wait_window(name=self.data)
            d.menu("Edit", "Select All")
            d.menu("Series", "Edit")
            wait_for(lambda: len(d.windows()) == 5, what="three series editors")
            titles = [t for _, t in d.windows()][2:]
            self.assertEqual(len(titles), 3)
            for name in ("GDP", "CPI", "M1"):
                self.assertTrue(any(name in t for t in titles), (name, titles))
            d.screenshot("quobdata_three_editors.png")

    def test_new_windows_and_about(self):
        with self.run_quobdata() as d:
            d.menu("File", "New")
            d.wait_window(contains="noname01.quo")
            d.menu("File", "New")
            d.wait_window(contains="noname02.quo")
            d.menu("Help", "About QUOBData")
            box = d.dialog()
            self.assertIn("QUOBData, Version 11.0", d.texts(box))
            d.screenshot("quobdata_about.png")
            d.press("OK", root=box)

    def test_set_labels_keeps_the_texts_and_the_font_chosen(self):
        with self.run_quobdata() as d:
            d.menu("Graphics", "Set Labels")
            box = d.dialog()
            self.assertEqual(d.find_one(role="dialog").name, "Labels")
            texts = d.texts(box)
            for caption in ("Header", "Subheader", "Bottom Label", "Left Label", "OK", "Cancel"):
                self.assertIn(caption, texts)
            self.assertEqual(texts.count("Font"), 4)
            fields = d.find(role="text", root=box)
            self.assertEqual(len(fields), 4)
            d.click_on(fields[0])
            d.type("GDP and prices")
            image, _ = d.screenshot("quobdata_labels_dialog.png")
            fonts = [b for b in d.find(role="push button", root=box) if b.name == "Font"]
            d.click_on(fonts[0])
            wait_for(lambda: len([a for a in d.find(role="dialog")]) >= 2, what="the font dialog")
            font_dialog = [a for a in d.find(role="dialog") if a.name != "Labels"][0]
            d.press("OK", root=font_dialog)
            wait_for(lambda: len(d.find(role="dialog")) == 1, what="the font dialog closed")
            d.press("OK", root=box)
            wait_for(lambda: not d.find(role="dialog"), what="the labels dialog closed")
            # The next run of the dialog shows what was stored.
            d.menu("Graphics", "Set Labels")
            box = d.dialog()
            fields = d.find(role="text", root=box)
            self.assertEqual(text_of(fields[0]), "GDP and prices")
            d.press("Cancel", root=box)


if __name__ == "__main__":
    unittest.main()
