"""Writes book.xlsx with openpyxl (run with /usr/bin/python3 in this folder): a visible sheet
"Data" (X = 1.5, 2.5, 3.5 under its name) and a hidden sheet "Secret"; openpyxl's reading of
it is printed. The cut text and worksheet files are made by make_cut_files.sh."""
import openpyxl

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Data"
sheet.append(["X"])
for v in (1.5, 2.5, 3.5):
    sheet.append([v])
secret = book.create_sheet("Secret")
secret.append(["X"])
secret.append([99.0])
secret.sheet_state = "hidden"
book.save("book.xlsx")
back = openpyxl.load_workbook("book.xlsx")
print({name: [[c.value for c in row] for row in back[name].iter_rows()] for name in back.sheetnames},
      {name: back[name].sheet_state for name in back.sheetnames})
