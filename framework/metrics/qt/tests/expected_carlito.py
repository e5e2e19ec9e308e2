# The Carlito sizes the Qt text metrics are checked against: ascent and descent from the
# font's OS/2 table (winAscent, winDescent scaled to the pixel size, as screen fonts use
# them), advances from FreeType through PIL. Prints (pixel size, ascent, descent, advance of
# "Hello, world", of ten "M", of ten euro signs).
from fontTools.ttLib import TTFont
from PIL import ImageFont

path = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"
tables = TTFont(path)
em, os2 = tables["head"].unitsPerEm, tables["OS/2"]
for px in (13, 15, 20):
    f = ImageFont.truetype(path, px)
    print(px, os2.usWinAscent * px / em, os2.usWinDescent * px / em,
          f.getlength("Hello, world"), f.getlength("M" * 10), f.getlength("\u20ac" * 10))
