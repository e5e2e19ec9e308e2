"""The data manager starts: its frame, switches, file names as given, the message file and
the settings file that keeps only the recent lists."""
import configparser
import os
import shutil
import unittest

from desktop import extents, program_path
from quobdata_fixture import QuobDataSession


class QuobDataStart(QuobDataSession):
    def alert_texts(self, d):
        box = d.dialog()
        texts = d.texts(box)
        d.press("OK", root=box)
        return texts

    def test_an_unknown_switch_is_alerted_and_its_value_is_not_opened(self):
        with self.run_quobdata("-x") as d:
            self.assertEqual(d.title(), "QUOBData 11.0")
            self.assertIn("Unrecognizable Option X", " ".join(self.alert_texts(d)))
            self.assertEqual([t for _, t in d.windows()], ["QUOBData 11.0"])
        with self.run_quobdata("-x", "data.quo") as d:
            self.assertIn("Unrecognizable Option X", " ".join(self.alert_texts(d)))
            d.idle(0.5)
            self.assertEqual([t for _, t in d.windows()], ["QUOBData 11.0"])

    def test_file_names_open_as_given_and_only_the_recent_lists_are_kept(self):
        for name in ("my data.quo", "o'clock.quo"):
            shutil.copy(self.data, os.path.join(self.folder, name))
        settings = os.path.join(self.session.home, ".config", "Velmor", "QUOBDATA.conf")
        if os.path.exists(settings):
            os.remove(settings)
        with self.run_quobdata("my data.quo", "o'clock.quo") as d:
            d.wait_window(name=os.path.join(self.folder, "my data.quo"))
            d.wait_window(name=os.path.join(self.folder, "o'clock.quo"))
            image, _ = d.screenshot("quobdata_two_files.png")
            # The active window (the second) has the active title-bar colour, the other not.
            active = d.find_one(role="frame", name=os.path.join(self.folder, "o'clock.quo"))
            inactive = d.find_one(role="frame", name=os.path.join(self.folder, "my data.quo"))
            ax, ay, _, _ = extents(active)
            ix, iy, iw, _ = extents(inactive)
            active_colour = image.getpixel((ax + 60, ay + 8))
            inactive_colour = image.getpixel((ix + iw - 120, iy + 8))
            self.assertNotEqual(active_colour, inactive_colour)
            d.menu("File", "Exit")
            self.assertEqual(d.wait_exit(), 0)
        parser = configparser.ConfigParser(delimiters=("=",), interpolation=None)
        parser.optionxform = str
        with open(settings) as f:
            parser.read_string("[root]\n" + f.read())
        keys = list(parser["root"])
        self.assertEqual(keys, ["MRU1", "MRU2"])
        self.assertEqual(parser["root"]["MRU1"], "101," + os.path.join(self.folder, "o'clock.quo"))
        self.assertEqual(parser["root"]["MRU2"], "101," + os.path.join(self.folder, "my data.quo"))

    def test_the_message_file_is_found_in_the_parent_of_an_x64_folder(self):
        messages = os.path.join(os.path.dirname(program_path("quobdata")), "quoberrs.msg")
        programs = os.path.join(self.folder, "programs")
        os.makedirs(os.path.join(programs, "x64"))
        shutil.copy(program_path("quobdata"), os.path.join(programs, "x64", "quobdata"))
        os.environ["QUOB_BIN"] = os.path.join(programs, "x64")
        try:
            # Without the message file a missing file's text is "Unassigned" and its number.
            with self.run_quobdata("missing.quo") as d:
                without = " ".join(self.alert_texts(d))
            shutil.copy(messages, programs)
            with self.run_quobdata("missing.quo") as d:
                found = " ".join(self.alert_texts(d))
        finally:
            os.environ.pop("QUOB_BIN")
        self.assertIn("Unassigned", without)
        self.assertNotIn("Unassigned", found)
        self.assertIn("missing.quo", found)


if __name__ == "__main__":
    unittest.main()
