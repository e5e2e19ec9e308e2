"""Makes the BIFF8 fixture with xlwt: a hidden first sheet, then a worksheet of monthly dates
in the format dd/mm/yy, numbers in 0.00 and a text column; pandas read_excel (with xlrd)
writes what it reads of the first visible sheet to pandas_xlwt.csv."""
import datetime

import pandas
import pandas.compat._optional
import xlwt

# pandas asks for a newer xlrd than Debian's 1.2, which reads these files the same.
pandas.compat._optional.VERSIONS["xlrd"] = "1.2.0"

book = xlwt.Workbook()
hidden = book.add_sheet("Hidden")
hidden.write(0, 0, "not this sheet")
hidden.write(1, 0, 99.0)
hidden.visibility = 1
sheet = book.add_sheet("Data")
dates = xlwt.easyxf(num_format_str="dd/mm/yy")
plain = xlwt.easyxf(num_format_str="0.00")
for c, name in enumerate(["DATE", "SALES", "COST", "NOTE"]):
    sheet.write(0, c, name)
for i in range(14):
    sheet.write(i + 1, 0, datetime.date(1999 + (i + 10) // 12, (i + 10) % 12 + 1, 1), dates)
    sheet.write(i + 1, 1, 100.0 + 2.5 * i, plain)
    sheet.write(i + 1, 2, -i / 4.0 if i != 3 else 12345678.0)
    sheet.write(i + 1, 3, "row %d" % i)
book.save("xlwt_biff8.xls")
frame = pandas.read_excel("xlwt_biff8.xls", sheet_name="Data", engine="xlrd")  # the first visible sheet
frame.to_csv("pandas_xlwt.csv", index=False, date_format="%Y-%m-%d")
