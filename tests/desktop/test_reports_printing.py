"""Printing without a printer queue: the print dialog offers "Print to File (PDF)", and a
program window, a report and a graph print to a PDF file that reads back as their text."""
import os
import subprocess
import unittest

from desktop import Desktop, screenshot_folder, wait_for, _role, _walk, showing


def print_to_pdf(d, path):
    """Answers the print dialog on top: "Print to File (PDF)" into path."""
    dialog = d.dialog()
    printer = next(a for a in _walk(dialog) if _role(a) == "combo box")
    assert any(_role(c) == "list item" and c.name == "Print to File (PDF)" for c in _walk(printer, max_depth=3))
    field = wait_for(lambda: next((a for a in _walk(dialog) if _role(a) == "text" and a.name == "Output file:"
                                   and showing(a)), None), what="the output file field")
    d.click_on(field)
    d.key("ctrl+a")
    d.type(path)
    d.press("Print", root=dialog)
    wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, timeout=15, what=path)
    d.idle(0.5)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


class PrintToPdf(unittest.TestCase):
    def test_text_reports_and_graphs_print_to_a_pdf_file(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("ALLOCATE 4\nSET x = T*T\n")
            d.menu("File", "Print")
            program = os.path.join(d.home, "program.pdf")
            print_to_pdf(d, program)
            self.assertIn("SET x = T*T", pdf_text(program))

            d.click_on(io)
            d.type('STATS(WINDOW="Moments of x") x\n')
            d.wait_window(name="Moments of x")
            report = os.path.join(d.home, "report.pdf")
            d.menu("File", "Print")
            print_to_pdf(d, report)
            text = pdf_text(report)
            for expected in ("Moments of x", "Sample Mean", "7.500000", "Variance", "43.000000"):
                self.assertIn(expected, text)
            d.screenshot("printing_report.png")

            d.click_on(io)
            d.type("GRAPH(HEADER=\"Squares printed\") 1\n# x\n")
            d.wait_window(name="Squares printed")
            d.menu("File", "Print")
            printed = os.path.join(d.home, "graph.pdf")
            print_to_pdf(d, printed)
            self.assertIn("Squares printed", pdf_text(printed))
            subprocess.run(["pdftoppm", "-png", "-r", "40", "-f", "1", "-l", "1", printed,
                            os.path.join(screenshot_folder(), "printing_graph_page")], check=True)
            d.screenshot("printing_done.png")
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
