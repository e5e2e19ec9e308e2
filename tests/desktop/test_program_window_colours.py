"""The program lexer in the input window with COLORIZEIN on: comment lines green, strings red,
a run's output grey, the braces around the caret on the matching-brace background and a
bracket without its partner on the unmatched-brace background."""
import unittest

from desktop import Desktop, wait_for
from program_window_pictures import line_images, local_edit, luminance


class ProgramWindowColours(unittest.TestCase):
    def test_the_lexer_colours_comments_strings_output_and_braces(self):
        with Desktop(start=False) as d:
            d.write_settings(COLORIZEIN=1)
            d.start()
            io = d.wait_window(contains="{io}")
            local_edit(d, io)
            d.type("* a comment line\nsay 'a string' here\n")
            d.key("ctrl+l")
            d.type("display 1+2\n")
            wait_for(lambda: "\n3\n" in d.window_text(io), what="the output 3")
            d.key("ctrl+End")
            d.type("(a)")
            d.key("Home")
            image, start, found = line_images(d, io, 5)
            d.screenshot("program_window_colours.png")
            self.assertEqual(len(found), 5, found)

            def pixels(band):
                return [image.getpixel((x, y)) for y in range(band[0], band[1] + 1)
                        for x in range(start, start + 300)]

            comment, string, command, output, braces = map(pixels, found)
            self.assertTrue(any(p[1] - max(p[0], p[2]) > 80 for p in comment), "no green comment")
            self.assertTrue(any(p[0] - max(p[1], p[2]) > 80 for p in string), "no red string")
            self.assertFalse(any(p[0] - max(p[1], p[2]) > 80 for p in command), "a command line in red")
            # Output lines are grey: their darkest pixel is far from black, the typed line's is not.
            self.assertLess(min(map(luminance, command)), 60)
            self.assertGreater(min(map(luminance, output)), 100)
            # The caret before "(" of "(a)": both braces on the matching-brace background.
            self.assertGreater(sum(p[:3] == (253, 187, 132) for p in braces), 20)
            # The caret before a closing bracket without its partner: the unmatched-brace background.
            d.key("ctrl+l", "End")  # local edit mode: Enter adds a line
            d.type("\nx]")
            d.key("Left")
            image, start, found = line_images(d, io, 6)
            self.assertEqual(len(found), 6, found)
            self.assertGreater(sum(p[:3] == (227, 74, 51) for p in pixels(found[5])), 20)
            self.assertFalse(any(p[:3] == (253, 187, 132) for p in pixels(found[4])), "a brace lit without the caret")


if __name__ == "__main__":
    unittest.main()
