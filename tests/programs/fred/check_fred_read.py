#!/usr/bin/python3
"""Checks a FRED run: every request carried the id and the key as single escaped values
(a skipped or unknown series gets no observations request),
the key appears nowhere in the output, and the printed values are those xml.etree reads
from the canned observation replies."""
import json
import sys
import xml.etree.ElementTree as ET

key = "test&key 1"
log = [json.loads(line) for line in open("requests.jsonl")]
ids = [r["query"]["series_id"] for r in log]
problems = []
for r in log:
    if r["query"].get("api_key") != [key] or len(r["query"]["series_id"]) != 1:
        problems.append("request %s does not carry one id and the key" % r["raw"])
    if "api_key=test%26key%201" not in r["raw"]:
        problems.append("the key was not escaped: " + r["raw"])
if ids != [["GDPQ"], ["GDPQ"], ["ODDFREQ"], ["NOSUCH"], ["DAILYX"], ["DAILYX"], ["SEMI"], ["SEMI"]]:
    problems.append("unexpected requests: %s" % ids)
out = open("fred_read.out").read()
if "test&key" in out or "key 1" in out:
    problems.append("the key shows in the output")

# Printed rows "date value" of each series, against the observations of its reply.
def printed(name):
    rows, inside = {}, False
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["ENTRY"]:
            inside = words[1:] == [name]
        elif inside and len(words) == 2:
            rows[words[0]] = words[1]
    return rows

def label(calendar, date):
    y, m, d = (int(x) for x in date.split("-"))
    if calendar == "q":
        return "%d:%02d" % (y, (m - 1) // 3 + 1)
    if calendar == "s":
        return "%d:%02d" % (y, (m - 1) // 6 + 1)
    return "%d:%02d:%02d" % (y, m, d)

for name, calendar in [("GDPQ", "q"), ("DAILYX", "d"), ("SEMI", "s")]:
    rows = printed(name)
    root = ET.parse("fred_obs_%s.xml" % name) if name != "GDPQ" else ET.fromstring(
        open("fred_obs_GDPQ.xml").read() + "</observations>")
    for obs in root.iter("observation"):
        at = label(calendar, obs.get("date"))
        if at not in rows:
            continue  # dated outside the series' range: dropped
        try:
            want = float(obs.get("value"))
        except ValueError:
            want = None
        got = None if rows[at] == "NA" else float(rows[at])
        if (want is None) != (got is None) or (want is not None and abs(want - got) > 1e-9 * max(1, abs(want))):
            problems.append("%s %s: printed %s, the reply holds %s" % (name, at, rows[at], obs.get("value")))
    if not rows:
        problems.append("%s was not printed" % name)
print("\n".join(problems))
sys.exit(1 if problems else 0)
