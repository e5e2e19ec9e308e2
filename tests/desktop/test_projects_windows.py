"""Projects hold their windows: "Window Selection" lists the open windows' titles and adds the
one picked, Add File stores the kind of the file's type, View opens an item, and closing the
project closes the windows it opened first."""
import json
import os
import unittest
import zipfile

from desktop import Desktop, extents, wait_for, _role, _walk


def directory_of(path):
    with zipfile.ZipFile(path) as z:
        return {e["filename"]: e["filetype"] for e in json.loads(z.read("QPFZDirectory"))["content"]}


def largest_filler(dialog):
    fillers = [a for a in _walk(dialog) if _role(a) == "filler"]
    return max(fillers, key=lambda a: extents(a)[2] * extents(a)[3])


class ProjectWindows(unittest.TestCase):
    def test_window_selection_add_file_view_and_close(self):
        with Desktop() as d:
            report_file = os.path.join(d.home, "saved.qrfz")
            program_file = os.path.join(d.home, "prog.qpf")
            with open(program_file, "w") as f:
                f.write("DISPLAY 1\n")
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type('ALLOCATE 4\nSET x = T*T\nSTATS(WINDOW="Moments of x") x\n')
            d.wait_window(name="Moments of x")
            d.menu("File", "Save")
            d.choose_file(report_file)
            wait_for(lambda: os.path.exists(report_file), what=report_file)

            d.menu("Project", "New Project")
            d.press("OK")
            d.wait_window(name="noname00.qprj")
            # Window Selection: the titles listed; the report's line picked.
            d.menu("Project", "Add Windows(s)")
            dialog = d.wait_window(name="Window Selection")
            d.idle(0.5)
            image, _ = d.screenshot("projects_window_selection.png")
            x, y, w, h = extents(largest_filler(dialog))
            band = image.crop((x, y, x + w, y + 45)).convert("L")
            self.assertLess(min(band.getdata()), 90, "the list shows no titles")
            d.click(x + 40, y + 9 + 19)  # the second line: "Moments of x"
            d.press("OK", root=dialog)
            d.wait_no_window(name="Window Selection")
            # Add File: "Any Files" and a program file picked as such.
            for path, file_type in [(report_file, "Any Files(*.*)"), (program_file, "QUOB Program Files(*.qpf,*.prg)")]:
                d.menu("Project", "Add File")
                d.choose_file(path, file_type)
                d.idle(0.5)
            project_file = os.path.join(d.home, "p.qprj")
            d.menu("File", "Save")
            d.choose_file(project_file)
            wait_for(lambda: os.path.exists(project_file), what=project_file)
            kinds = directory_of(project_file)
            self.assertEqual(kinds.get("saved.qrfz"), 7, kinds)
            self.assertEqual(kinds.get("prog.qpf"), 3, kinds)
            self.assertIn(7, [k for n, k in kinds.items() if n not in ("saved.qrfz", "prog.qpf")], kinds)
            d.screenshot("projects_items.png")
            # View: a double-click on the program's line opens it; typed into, it is modified.
            project = d.wait_window(name="noname00.qprj")
            px, py, pw, ph = extents(project)
            d.click(px + 40, py + 42 + 19 * 2 + 9, double=True)  # below the title bar and the headers
            item = d.wait_window(contains="prog.qpf")
            d.click_on(item)
            d.key("ctrl+End")
            d.type(" * typed")
            d.screenshot("projects_item_typed.png")
            # Closing the project closes the window it opened first (a modified text window asks
            # "Save Changes Before Close?" there: Yes keeps the edit in the project, which then asks).
            d.click(px + 200, py + 10)  # the project's title bar
            d.menu("File", "Close")
            for _ in range(2):
                d.idle(0.5)
                if not any(role in ("dialog", "alert") for role, _ in d.windows()):
                    break
                question = d.dialog()
                asked = " ".join(d.texts(question))
                d.press("Yes" if "prog.qpf" in asked else "No", root=question)
            d.wait_no_window(name="noname00.qprj")
            self.assertFalse(any("prog.qpf" in t for _, t in d.windows()), d.windows())
            d.screenshot("projects_closed.png")
            with open(program_file) as f:
                self.assertEqual(f.read(), "DISPLAY 1\n")
            self.assertTrue(d.running())
