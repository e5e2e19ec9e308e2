"""One undo history for the keys and the Edit menu; Ctrl+W closes the window."""
import unittest

from desktop import Desktop
from frame_helpers import check_close_question, new_window_with, text_of


def undo_states(d):
    return {k: v for k, v in d.menu_states("Edit").items() if k.startswith(("Undo", "Redo"))}


class FrameKeys(unittest.TestCase):
    def test_keys_and_menu_share_one_undo_history(self):
        with Desktop() as d:
            name, window = new_window_with(d, "abc")
            self.assertEqual(undo_states(d), {"Undo Typing": True, "Redo": False})
            d.key("ctrl+z")
            self.assertEqual(undo_states(d), {"Undo": False, "Redo Typing": True})
            self.assertEqual(text_of(d, window), "")
            d.key("ctrl+y")  # no history of its own: nothing comes back
            self.assertEqual(text_of(d, window), "")
            d.key("ctrl+shift+z")
            self.assertEqual(undo_states(d), {"Undo Typing": True, "Redo": False})
            self.assertEqual(text_of(d, window), "abc")
            d.key("End")
            d.type("\ndef")
            d.menu("Edit", "Undo Typing")
            self.assertEqual(text_of(d, window), "abc")
            d.key("ctrl+z")  # the menu's step went: the key undoes the one before
            self.assertEqual(text_of(d, window), "")
            # Ctrl+W closes the window, asking first.
            d.key("ctrl+shift+z")
            d.key("ctrl+w")
            check_close_question(self, d, name)
            d.press("No")
            d.wait_no_window(name=name)
            self.assertNotIn("ambiguous", d.log().lower())

if __name__ == "__main__":
    unittest.main()
