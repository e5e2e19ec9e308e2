#!/usr/bin/env python3
"""Writes the canned replies of the fake FRED service beside this script: for each series a
header reply (fred_series_ID.xml) and an observations reply (fred_obs_ID.xml)."""
import os

here = os.path.dirname(os.path.abspath(__file__))

def header(sid, freq, start, end, title):
    return ('<?xml version="1.0" encoding="utf-8" ?>\r\n<seriess realtime_start="2024-01-01">\r\n'
            f'  <series id="{sid}" realtime_start="2024-01-01" realtime_end="2024-01-01" title="{title}" '
            f'observation_start="{start}" observation_end="{end}" frequency="x" '
            f'frequency_short="{freq}" units="Index" seasonal_adjustment_short="SA"/>\r\n</seriess>\r\n')

def observations(rows, final_line_feed=True):
    lines = ['<?xml version="1.0" encoding="utf-8" ?>',
             '<observations realtime_start="2024-01-01" count="%d">' % len(rows)]
    lines += [f'  <observation realtime_start="2024-01-01" realtime_end="2024-01-01" date="{d}" value="{v}"/>'
              for d, v in rows]
    text = "\n".join(lines)
    # The last observation ends the reply without a line feed when asked.
    return text + ("\n</observations>\n" if final_line_feed else "")

# A quarterly series whose header line is longer than 511 characters, with its frequency
# after that point; its last observation line has no line feed.
long_title = "Gross product of a test economy " + "x" * 560
series = {
    "GDPQ": ("GDPQ", "Q", "1947-04-01", "1948-01-01", long_title,
             [("1947-04-01", "243.1"), ("1947-07-01", "."), ("1947-10-01", "1.5e3"),
              ("1948-01-01", "260.5")], False),
    "DAILYX": ("DAILYX", "D", "2024-01-01", "2024-01-10", "A daily series",
               [("2024-01-01", "1.25"), ("2024-01-02", "2.5"), ("2024-01-03", "-3"), ("2024-01-05", "4e-2"),
                ("2024-01-08", "."), ("2024-01-09", "6"), ("2024-01-10", "7.75"), ("2023-12-29", "99")], True),
    "SEMI": ("SEMI", "SA", "2020-01-01", "2021-07-01", "A semiannual series",
             [("2020-01-01", "10"), ("2020-07-01", "11"), ("2021-01-01", "12"), ("2021-07-01", "13")], True),
    "ODDFREQ": ("ODDFREQ", "X", "2020-01-01", "2020-12-01", "A series of an unknown frequency",
                [("2020-01-01", "1")], True),
}
for key, (sid, freq, start, end, title, rows, final) in series.items():
    with open(os.path.join(here, f"fred_series_{key}.xml"), "w", newline="") as f:
        f.write(header(sid, freq, start, end, title))
    with open(os.path.join(here, f"fred_obs_{key}.xml"), "w", newline="") as f:
        f.write(observations(rows, final))
