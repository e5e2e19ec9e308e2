"""File Open, whatever "Files of type" says, and Recent Files open a report, a graph and a
native data file in the window of its kind; a binary file never opens as editable text, so
typing and Ctrl+S leave every such file's bytes as they were."""
import os
import subprocess
import unittest

from desktop import Desktop, program_path, wait_for, _role, _walk

MAKE = """CALENDAR(M) 1990:1
ALL 1990:12
SET X = T*T
OPEN COPY data.quo
COPY(FORMAT=QUO) / X
CLOSE COPY
GSAVE(FORMAT=QGFZ) "g*.qgfz"
GRAPH 1
# X
"""


def is_text_window(window):
    return any(_role(a) == "text" for a in _walk(window))


class OpenByType(unittest.TestCase):
    def test_files_open_in_the_window_of_their_kind_and_keep_their_bytes(self):
        with Desktop() as d:
            with open(os.path.join(d.home, "make.qpf"), "w") as f:
                f.write(MAKE)
            subprocess.run([program_path(), "-run", "make.qpf"], cwd=d.home, check=True,
                           env=dict(d.env, HOME=d.home), capture_output=True)
            with open(os.path.join(d.home, "bin.txt"), "wb") as f:
                f.write(b"PK\x03\x04\x14\x00\x00\x00binary\r\n\x00\x01\x02")
            # A report saved as a report file (File > Save of a report window is "Save To").
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type('ALLOCATE 4\nSET x = T*T\nSTATS(WINDOW="Moments of x") x\n')
            d.wait_window(name="Moments of x")
            report = os.path.join(d.home, "r.qrfz")
            d.menu("File", "Save")
            d.choose_file(report)
            wait_for(lambda: os.path.exists(report), what="the report file")
            d.menu("File", "Close")
            d.wait_no_window(name="Moments of x")
            paths = {name: os.path.join(d.home, name) for name in ("r.qrfz", "g1.qgfz", "data.quo", "bin.txt")}
            before = {name: open(path, "rb").read() for name, path in paths.items()}

            # Each with a type that is not its own.
            for name, file_type, title in [("r.qrfz", "QUOB Program Files(*.qpf,*.prg)", "Moments of x"),
                                           ("g1.qgfz", "Text Files (*.*)", paths["g1.qgfz"]),
                                           ("data.quo", "Report Files(*.qrfz)", paths["data.quo"])]:
                d.menu("File", "Open")
                d.choose_file(paths[name], file_type)
                window = d.wait_window(name=title)
                self.assertFalse(is_text_window(window), name)
                d.click_on(window)
                d.type("typed over")
                d.key("ctrl+s")
                d.idle(0.5)
                if any(role in ("dialog", "file chooser") for role, _ in d.windows()):
                    d.key("Escape")  # a report's Save asks for a file; nothing is written
                d.screenshot(f"open_by_type_{name}.png")
                d.menu("File", "Close")
                d.wait_no_window(name=title)

            # Recent Files: each entry opens by its type again.
            for name, title in [("r.qrfz", "Moments of x"), ("g1.qgfz", paths["g1.qgfz"]),
                                ("data.quo", paths["data.quo"])]:
                item = next(n for n in d.recent_files() if n.endswith(paths[name]))
                d.menu("File", "Recent Files", item)
                window = d.wait_window(name=title)
                self.assertFalse(is_text_window(window), name)
                d.menu("File", "Close")
                d.wait_no_window(name=title)

            # A binary file asked for as text: a numbered alert, no window.
            d.menu("File", "Open")
            d.choose_file(paths["bin.txt"], "Text Files (*.*)")
            alert = d.dialog()
            self.assertIn("holds binary data", " ".join(d.texts(alert)))
            d.press("OK")
            self.assertFalse(any("bin.txt" in title for _, title in d.windows()))

            after = {name: open(path, "rb").read() for name, path in paths.items()}
            self.assertEqual(after, before)
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
