"""The start: of two files on the command line the first is active; with NEWOUTPUT=1 the input
and output windows stand side by side."""
import os
import shutil
import tempfile
import unittest

from desktop import Desktop, extents, wait_for


class FrameStart(unittest.TestCase):
    def test_first_file_active_and_new_output_side_by_side(self):
        home = tempfile.mkdtemp(prefix="quob-e2e-")
        self.addCleanup(shutil.rmtree, home, True)
        for name in ("first", "second"):
            with open(os.path.join(home, name + ".qpf"), "w") as f:
                f.write("* " + name + "\n")
        with Desktop(args=["first.qpf", "second.qpf"], home=home) as d:
            d.wait_window(contains="second.qpf")
            d.idle(1.0)
            d.type("Z")  # typed into the active window, without a click
            d.key("ctrl+a", "ctrl+c")
            d.idle(0.2)
            self.assertEqual(d.clipboard().rstrip("\n"), "Z* first")
            d.menu("File", "Exit")
            d.press("No")
            d.wait_exit()
            # NEWOUTPUT=1: the output window beside the input window, same top, right of it.
            config = os.path.join(home, ".config", "Velmor")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "QUOB.conf"), "a") as f:
                f.write("NEWOUTPUT=1\n")
            d.start(args=[])
            wait_for(lambda: len([n for _, n in d.windows() if n.startswith("noname")]) == 2,
                     what="the input and output windows")
            d.idle(0.5)
            windows = [d.wait_window(name=n) for _, n in d.windows() if n.startswith("noname")]
            (left, right) = sorted((extents(w) for w in windows), key=lambda e: e[0])
            self.assertEqual(left[1], right[1])
            self.assertGreaterEqual(right[0], left[0] + left[2] - 2)
            d.screenshot("frame_new_output.png")


if __name__ == "__main__":
    unittest.main()
