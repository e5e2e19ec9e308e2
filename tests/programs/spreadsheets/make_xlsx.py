"""Makes the XLSX fixtures with openpyxl: a quarterly sheet with shared strings and dates in
the built-in style 14, and the same sheet in a workbook of the 1904 date system; then writes
what openpyxl reads of each as CSV (openpyxl_1900.csv, openpyxl_1904.csv)."""
import csv
import datetime

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

ROWS = [(datetime.date(1999 + (q + 9) // 4, 3 * ((q + 9) % 4) + 1, 1), 1.25 * q, -q / 8.0, "q%d" % q)
        for q in range(8)]
# A date after February 2100 and one before March 1900, where a four-year count goes wrong.
ROWS_LATE = [(datetime.date(2100, 3, 1), 1.0, 2.0, "late"), (datetime.date(2100, 4, 1), 3.0, 4.0, "later")]


def share_strings(name):
    """Rewrites the package with its inline strings moved into a shared string table (this
    openpyxl writes inline strings); openpyxl reads the result below."""
    import re
    import zipfile
    with zipfile.ZipFile(name) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    strings = []
    def share(match):
        strings.append(match.group(2))
        return '<c r="%s" t="s"><v>%d</v></c>' % (match.group(1), len(strings) - 1)
    sheet = parts["xl/worksheets/sheet1.xml"].decode()
    sheet = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>([^<]*)</t></is></c>', share, sheet)
    parts["xl/worksheets/sheet1.xml"] = sheet.encode()
    parts["xl/sharedStrings.xml"] = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxml'
                                     'formats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
                                     % (len(strings), len(strings),
                                        "".join("<si><t>%s</t></si>" % t for t in strings))).encode()
    types = parts["[Content_Types].xml"].decode()
    types = types.replace("</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.'
                          'openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    parts["[Content_Types].xml"] = types.encode()
    rels = parts["xl/_rels/workbook.xml.rels"].decode()
    rels = rels.replace("</Relationships>", '<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/'
                        'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
                        "</Relationships>")
    parts["xl/_rels/workbook.xml.rels"] = rels.encode()
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        for n, data in parts.items():
            z.writestr(n, data)


def make(name, epoch=None, rows=ROWS, shared=False):
    book = openpyxl.Workbook()
    if epoch is not None:
        book.epoch = epoch
    sheet = book.active
    sheet.title = "Data"
    sheet.append(["DATE", "SALES", "COST", "NOTE"])
    for row in rows:
        sheet.append(list(row))
        sheet.cell(row=sheet.max_row, column=1).number_format = "mm-dd-yy"  # built-in format 14
    book.save(name)
    if shared:
        share_strings(name)
    back = openpyxl.load_workbook(name).active
    with open(name.replace(".xlsx", ".csv").replace("openpyxl_", "openpyxl_read_"), "w", newline="") as f:
        out = csv.writer(f)
        for values in back.iter_rows(values_only=True):
            out.writerow([v.strftime("%Y-%m-%d") if isinstance(v, datetime.datetime) else v for v in values])


make("openpyxl_1900.xlsx", shared=True)
make("openpyxl_1904.xlsx", CALENDAR_MAC_1904)
make("openpyxl_2100.xlsx", None, ROWS_LATE)
