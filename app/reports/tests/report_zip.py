#!/usr/bin/python3
"""Outside view of report files for the tests, by Python's zipfile and json.

  report_zip.py check PATH   prints the entry names, the entry's compression method, and
                             the document's "filetype" and "version", one per line
  report_zip.py lower PATH   writes a report file whose one entry is "json" (lower case)
"""
import json
import sys
import zipfile

mode, path = sys.argv[1], sys.argv[2]
if mode == "check":
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        print(" ".join(i.filename for i in infos))
        print(infos[0].compress_type)
        doc = json.loads(z.read(infos[0].filename))
        print(doc["filetype"])
        print(doc["version"])
        print(doc["report"]["title"])
elif mode == "lower":
    doc = {"filetype": "QUOBQRFZ", "version": 11.0, "report": {"title": "lower", "rows": 0, "cols": 0}}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("json", json.dumps(doc))
