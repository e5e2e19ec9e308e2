"""The editor font of program windows: a fixed-pitch face ("Courier New" stands in by its
metric-compatible face), line numbers in the margin, the caret's line and column in the status
bar, a size changed in the preferences reaching new windows at once and after a restart, and a
proportional EDITFACE replaced by the system's fixed-pitch face."""
import signal
import unittest

from desktop import Desktop, extents, wait_for
from program_window_pictures import bands, bar_distance, editor_of, ink_columns, line_images, local_edit, run_starts


class ProgramWindowFont(unittest.TestCase):
    def test_fixed_pitch_face_line_numbers_status_and_a_changed_size(self):
        with Desktop() as d:
            io = d.wait_window(contains="{io}")
            local_edit(d, io)
            d.type("WWWWWWWWWW|\niiiiiiiiii|\n|         |\n")
            image, start, found = line_images(d, io, 3)
            d.screenshot("program_window_font.png")
            self.assertEqual(len(found), 3, found)
            right = [ink_columns(image, band, start, image.width - 20)[-1] for band in found]
            self.assertLessEqual(max(right) - min(right), 1, f"the bars do not line up: {right}")
            # Each line's number is drawn in the margin left of the markers.
            self.assertGreaterEqual(len(bands(image, 0, start - 16)), 4)
            self.assertEqual(d.status_text(), "Line 4:Col 1 Modified")
            d.key("Up", "End")
            wait_for(lambda: d.status_text() == "Line 3:Col 12 Modified", what="the caret's line and column")
            at_10 = bar_distance_of_line(image, start, found[2])

            # The preferences' font chooser opens on the face that stands for "Courier New",
            # large enough for its lists.
            d.menu("File", "Preferences...")
            prefs = d.dialog()
            x, y, _, _ = extents(prefs)
            d.click(x + 112, y + 25)  # the "Editor" page
            d.press("Editor Font...", root=prefs)
            chooser = d.wait_window(name="Select Font")
            face = next(iter(d.find(role="text", root=chooser)))
            self.assertEqual(face.queryText().getText(0, -1), "Liberation Mono")
            _, _, width, height = extents(chooser)
            self.assertGreaterEqual(width, 600)
            self.assertGreaterEqual(height, 400)
            d.screenshot("program_window_font_chooser.png")
            size = d.find_one(role="text", name="Size", root=chooser)
            d.click_on(size)
            d.key("ctrl+a")
            d.type("20")
            d.press("OK", root=chooser)
            d.wait_no_window(name="Select Font")
            d.press("OK", root=prefs)
            question = d.wait_window(name="Alert")
            self.assertIn("Make Changes Permanent?", d.texts(question))
            d.press("Yes", root=question)
            wait_for(lambda: d.read_settings().get("EDITSIZE") == "20", what="EDITSIZE=20 written")

            d.menu("File", "New", "Editor/Text Window")
            new = d.wait_window(name="noname01.txt")
            d.click_on(editor_of(d, new))
            d.type("|         |\n")
            at_20 = bar_distance(d, new)
            d.screenshot("program_window_font_20.png")
            self.assertAlmostEqual(at_20 / at_10, 2.0, delta=0.1, msg=f"{at_20} and {at_10} pixels")

            d.process.send_signal(signal.SIGTERM)
            d.wait_exit()
            d.start()
            io = d.wait_window(contains="{io}")
            local_edit(d, io)
            d.type("|         |\n")
            self.assertLessEqual(abs(bar_distance(d, io) - at_20), 1)

            # A proportional EDITFACE gives way to the system's fixed-pitch face.
            d.process.send_signal(signal.SIGTERM)
            d.wait_exit()
            d.update_settings(EDITFACE="Arial", EDITSIZE=10)
            d.start()
            io = d.wait_window(contains="{io}")
            local_edit(d, io)
            d.type("WWWWWWWWWW|\niiiiiiiiii|\n")
            image, start, found = line_images(d, io, 2)
            d.screenshot("program_window_font_arial.png")
            right = [ink_columns(image, band, start, image.width - 20)[-1] for band in found]
            self.assertLessEqual(max(right) - min(right), 1, f"a proportional face: {right}")


def bar_distance_of_line(image, start, band):
    starts = run_starts(ink_columns(image, band, start, image.width - 20))
    return starts[-1] - starts[0]


if __name__ == "__main__":
    unittest.main()
