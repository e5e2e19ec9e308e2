"""What the frame tests share: new windows typed into at once, the close question."""
import subprocess

from desktop import wait_for

QUESTION = "Save Changes Before Close?"


def new_window_with(d, text):
    """Ctrl+N and typing at once (no click): the new window has the keyboard."""
    before = {n for _, n in d.windows()}
    d.key("ctrl+n")
    name = wait_for(lambda: next((n for _, n in d.windows() if n not in before and n.startswith("noname")), None),
                    what="the new window")
    window = d.wait_window(name=name)
    d.type(text)
    return name, window


def check_close_question(test, d, title):
    """The Yes/No/Cancel question "<title>\nSave Changes Before Close?"; returns the box."""
    box = d.dialog(timeout=5)
    texts = d.texts(box)
    test.assertIn(title, texts)
    test.assertIn(QUESTION, texts)
    test.assertEqual([b for b, _ in d.buttons(box)], ["Yes", "No", "Cancel"])
    return box


def text_of(d, window):
    """The window's whole text; an empty text reads as "" (copying nothing leaves the
    clipboard as it was, so the clipboard is emptied first)."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=b"", env=d.env, check=True)
    return d.window_text(window)
