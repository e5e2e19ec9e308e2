"""The project dialogs as a user types into them: Enter in the multi-line "Description" starts a
new line instead of closing "New/Edit Project", and "Edit Project Item" opens with the focus in
Name; News without a readable feed says so."""
import os
import unittest

from desktop import Desktop, extents, text_of, wait_for, _role, _walk


def fields(dialog):
    return [a for a in _walk(dialog) if _role(a) == "text"]


class ProjectDialogs(unittest.TestCase):
    def test_multi_line_description_and_item_name_focus(self):
        with Desktop() as d:
            program_file = os.path.join(d.home, "prog.qpf")
            with open(program_file, "w") as f:
                f.write("DISPLAY 1\n")
            d.menu("Project", "New Project")
            dialog = d.wait_window(name="New/Edit Project")
            description = sorted(fields(dialog), key=lambda a: extents(a)[1])[2]  # Title, Author(s), Description
            d.click_on(description)
            d.type("first line\nsecond line")
            d.idle(0.3)
            self.assertTrue(any(n == "New/Edit Project" for _, n in d.windows()), "Enter closed the dialog")
            self.assertEqual(text_of(description), "first line\nsecond line")
            d.screenshot("projects_description_lines.png")
            d.press("OK", root=dialog)
            project = d.wait_window(name="noname00.qprj")
            d.menu("Project", "Add File")
            d.choose_file(program_file, "QUOB Program Files(*.qpf,*.prg)")
            px, py, pw, ph = extents(project)
            d.click(px + 40, py + 42 + 9)  # the item's line, below the title bar and the headers
            d.menu("Project", "Edit Item Properties")
            item = d.wait_window(name="Edit Project Item")
            d.key("ctrl+a")
            d.type("renamed.qpf")
            name = sorted(fields(item), key=lambda a: extents(a)[1])[0]
            wait_for(lambda: text_of(name) == "renamed.qpf", what="the name typed into Name")
            d.screenshot("projects_item_name.png")
            d.press("Cancel", root=item)
            # News without a feed to read (no maker server set): an alert says so.
            d.menu("Help", "News")
            alert = d.dialog()
            self.assertIn("The news could not be read from", " ".join(d.texts(alert)))
            d.screenshot("projects_news_alert.png")
            d.press("OK", root=alert)
            self.assertTrue(d.running())


if __name__ == "__main__":
    unittest.main()
