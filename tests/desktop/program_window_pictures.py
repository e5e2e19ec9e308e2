"""What the program window tests read from the screen: the editor's text area, the bands of
its lines, the columns of their ink, and tool bar pictures."""
from desktop import extents, wait_for


def luminance(p):
    return (2 * p[0] + 5 * p[1] + p[2]) // 8


def ink(p):
    """A pixel of drawn text or of a style's background on the white page."""
    return max(255 - c for c in p[:3]) > 60


def editor_of(d, window):
    return next(a for a in d.find(root=window) if a.getRoleName() in ("text", "document text"))


def text_start(image):
    """The first column right of the marker margin (RGB 221, 221, 221): where text begins."""
    y = image.height // 2
    last = None
    for x in range(min(image.width, 200)):
        if image.getpixel((x, y))[:3] == (221, 221, 221):
            last = x
    if last is None:
        raise AssertionError("no marker margin in the editor")
    return last + 1


def bands(image, x0, x1):
    """[(top, bottom)] of the runs of rows that hold ink between the columns x0 and x1."""
    rows = [y for y in range(image.height) if any(ink(image.getpixel((x, y))) for x in range(x0, x1))]
    out = []
    for y in rows:
        if out and y == out[-1][1] + 1:
            out[-1][1] = y
        else:
            out.append([y, y])
    return [tuple(b) for b in out]


def ink_columns(image, band, x0, x1):
    return [x for x in range(x0, x1) if any(ink(image.getpixel((x, y))) for y in range(band[0], band[1] + 1))]


def line_images(d, window, lines):
    """The editor's picture, the column where its text starts and the bands of its first lines."""
    image = d.window_image(editor_of(d, window)).convert("RGB")
    # Inside the frame line, and the first lines are enough.
    image = image.crop((2, 2, image.width - 4, min(image.height, 400)))
    start = text_start(image)
    found = bands(image, start, image.width - 20)
    return image, start, found[:lines]


def run_starts(columns):
    """The first column of each run of consecutive columns."""
    return [x for i, x in enumerate(columns) if i == 0 or columns[i - 1] != x - 1]


def bar_distance(d, window):
    """Pixels between the left edges of the two bars of a line "|" + 9 blanks + "|": ten
    character cells."""
    image, start, found = line_images(d, window, 1)
    starts = run_starts(ink_columns(image, found[0], start, image.width - 20))
    return starts[-1] - starts[0]


def local_edit(d, window):
    """Clicks into the window and switches it to local edit mode, where Enter edits."""
    d.click_on(editor_of(d, window))
    d.key("ctrl+l")
    wait_for(lambda: ("Switch to Ready Mode", True) in d.tool_buttons(), what="local edit mode")


SIMPLE_TEXT = ["Open", "Save", "Print", "Cut", "Copy", "Paste", "Find", "Paste Function", "Use for Input",
               "Use for Output", "Split I/O Windows", "Split I/O Windows", "Select All", "Execute Instructions",
               "Switch to Local Edit Mode", "Clear Memory"]




def has_picture(image, button):
    """Whether a tool bar button shows coloured pixels: a picture, not a blank or a grey word."""
    x, y, w, h = extents(button)
    pixels = (image.getpixel((x + i, y + j)) for i in range(w) for j in range(h))
    return any(max(p[:3]) - min(p[:3]) > 60 for p in pixels)
