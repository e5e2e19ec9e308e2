"""The file choosers write and read the type the user picks, and start in the folder of the
file chosen last: a report exported in each format, a graph saved as each picture."""
import os
import subprocess
import unittest

import pandas

from desktop import Desktop, wait_for, _name, _role, _walk


def file_says(path):
    return subprocess.run(["file", "-b", path], capture_output=True, text=True, check=True).stdout


def wait_file(path):
    return wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, timeout=10, what=path)


def chooser_folder(d):
    """The folder the chooser on top shows (its look-in box)."""
    dialog = d.dialog()
    box = next(a for a in _walk(dialog) if _role(a) == "combo box")
    return _name(box)


STATS = 'ALLOCATE 4\nSET x = T*T\nSTATS(WINDOW="Moments of x") x\n'

# (type as listed, name typed without extension, written file's suffix, what `file` says)
REPORT_TYPES = [
    ("Comma Separated(*.*)", "a", ".csv", "text"),
    ("Tab Delimited(*.tsv,*.*)", "b", ".tsv", "text"),
    ("DIF Files(*.dif)", "c", ".dif", "Data Interchange Format"),
    ("Excel 3.0-2003 Files(*.xls)", "d", ".xls", None),  # read back by LibreOffice below,
    ("Excel 2007 Files (*.xlsx)", "e", ".xlsx", "Excel 2007"),
    ("HTML Files(*.html,*.shtml)", "f", ".html", "HTML"),
    ("TEX Files(*.tex)", "g", ".tex", "text"),
    ("XML Spreadsheet Files (*.xml)", "h", ".xml", "XML"),
    ("RTF Files(*.rtf)", "i", ".rtf", "Rich Text"),
]


class ChooserTypes(unittest.TestCase):
    # One session for the file: the accessibility library keeps the bus of the first session
    # it reached for the whole process.
    def test_export_and_save_as_write_the_type_chosen(self):
        with Desktop() as d:
            self.check_report_export(d)
            self.check_graph_save_as(d)

    def check_report_export(self, d):
        if True:
            out = os.path.join(d.home, "exports")
            os.mkdir(out)
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type(STATS)
            d.wait_window(name="Moments of x")
            for i, (file_type, name, suffix, says) in enumerate(REPORT_TYPES):
                d.menu("File", "Export")
                if i > 0:
                    self.assertEqual(chooser_folder(d), out)  # remembered from the export before
                d.choose_file(os.path.join(out, name) if i == 0 else name, file_type)
                path = os.path.join(out, name + suffix)
                wait_file(path)
                if says is not None:
                    self.assertIn(says, file_says(path), file_type)
            # The older Excel file as LibreOffice reads it.
            subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{d.home}/lo", "--convert-to",
                            "csv", "--outdir", os.path.join(d.home, "lo-out"), os.path.join(out, "d.xls")],
                           capture_output=True, timeout=120, check=True)
            self.assertIn("7.5", open(os.path.join(d.home, "lo-out", "d.csv")).read())
            # The numbers read back by pandas from the three tables it reads.
            csv = open(os.path.join(out, "a.csv")).read()
            self.assertIn("Moments of x", csv)
            self.assertIn("7.5", csv)  # the mean of 1, 4, 9, 16
            sheet = pandas.read_excel(os.path.join(out, "e.xlsx"), header=None)
            self.assertIn(7.5, pandas.to_numeric(sheet.stack(), errors="coerce").tolist())
            html = pandas.read_html(os.path.join(out, "f.html"))
            self.assertTrue(any((t.astype(str) == "7.5").any().any() or
                                t.astype(str).apply(lambda c: c.str.contains("7.5")).any().any() for t in html))
            d.screenshot("choosers_report_export.png")
            d.menu("File", "Close")
            d.wait_no_window(name="Moments of x")

    def check_graph_save_as(self, d):
        if True:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("ALLOCATE 20\nSET x = T*T\nGRAPH 1\n# x\n")
            d.wait_window(name="Graph.01")  # shown in a fresh desktop, without ENV SHOWGRAPHS
            for file_type, name, says in [("PNG Portable Bitmap(*.png)", "p.png", "PNG image"),
                                          ("JPEG Photo Bitmap (*.jpeg)", "j.jpeg", "JPEG image"),
                                          ("PDF(Portrait)(*.pdf)", "d.pdf", "PDF document"),
                                          ("PostScript(Portrait)(*.eps)", "e.eps", "PostScript"),
                                          ("QUOB Graphics(*.qgfz)", "z.qgfz", "Zip archive")]:
                d.menu("File", "Save As")
                d.choose_file(os.path.join(d.home, name), file_type)
                path = os.path.join(d.home, name)
                wait_file(path)
                self.assertIn(says, file_says(path), file_type)
            d.screenshot("choosers_graph_saved.png")


if __name__ == "__main__":
    unittest.main()
