"""File > Batch Mode ends the pass without a crash, and twice returns to interactive mode."""
import unittest

from desktop import Desktop, wait_for


class FrameBatchMode(unittest.TestCase):
    def test_batch_mode_twice_returns_to_interactive_mode(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            d.menu("File", "Batch Mode")
            d.idle(1.0)
            self.assertTrue(d.running(), d.log())
            self.assertIn(io.name, [n for _, n in d.windows()])
            d.menu("File", "Batch Mode")
            d.idle(1.0)
            self.assertTrue(d.running(), d.log())
            # Interactive again: a line typed into the input window runs.
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type("display 40+2\n")
            wait_for(lambda: "42" in d.window_text(io), timeout=10, what="the output 42")


if __name__ == "__main__":
    unittest.main()
