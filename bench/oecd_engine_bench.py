#!/usr/bin/python3
"""The OECD download's engine on a synthetic dataflow (SERIES series x 10 dimensions x 60
annual observations, 1,150 mapping rows over the 62 areas), beside Python parsing the same
file with lxml and matching through a dictionary. Each runs in a process of its own; the
script prints its time, its peak memory and its ratio to the fastest, and checks that both
read the same values. Usage: oecd_engine_bench.py BUILD_FOLDER [SERIES] (default 100000)."""
import os
import subprocess
import sys
import tempfile
import time

AREAS = ("ARG AUS AUT BEL BGR BRA CAN CHE CHL CHN COL CRI CYP CZE DEU DNK ESP EST FIN FRA GBR GRC HUN IDN IND "
         "IRL ISL ISR ITA JPN KOR LTU LUX LVA MEX MLT NLD NOR NZL POL PRT ROU RUS SAU SVK SVN SWE TUR USA ZAF "
         "A5M BRIICS EA19 EU28 G4E G7B G-7 NAFTA OECDE ONM OECD SDR").split()
ROWS = 1150

def make(folder, count):
    data = os.path.join(folder, "flow.xml")
    with open(data, "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<message:GenericData xmlns:message="m" xmlns:generic="g">'
                "<message:DataSet>\n")
        for i in range(count):
            key = [("REF_AREA", AREAS[i % 62]), ("FREQ", "A"), ("D1", "M%d" % (i // 62 % 100)),
                   ("D2", "S%d" % (i // 6200 % 2))] + [("D%d" % k, "V%d" % (i % (k + 3))) for k in range(3, 9)]
            f.write("<generic:Series><generic:SeriesKey>" +
                    "".join('<generic:Value id="%s" value="%s"/>' % kv for kv in key) + "</generic:SeriesKey>")
            f.write("".join('<generic:Obs><generic:ObsDimension value="%d"/><generic:ObsValue value="%.3f"/>'
                            "</generic:Obs>" % (y, i + (y - 1960) * 0.001) for y in range(1960, 2020)))
            f.write("</generic:Series>\n")
        f.write("</message:DataSet></message:GenericData>\n")
    mapping = os.path.join(folder, "mapping.tsv")
    with open(mapping, "w") as f:
        f.write("heading\n")
        f.write("\t".join(["stem", "suffix", "", "dataflow", "agency", "D1", "D2"]) + "\n")
        for k in range(ROWS):
            f.write("\t".join(["S%d" % k, "IX", "", "DSD_X@DF_Y", "OECD", "M%d" % (k % 100), "S%d" % (k // 100 % 2)]) + "\n")
    return data, mapping

def python_engine(data, mapping):
    from lxml import etree
    g = "{g}"
    start = time.perf_counter()
    series = {}
    for s in etree.parse(data).getroot().iter(g + "Series"):
        key = {v.get("id"): v.get("value") for v in s.find(g + "SeriesKey")}
        obs = [(int(o.find(g + "ObsDimension").get("value")), float(o.find(g + "ObsValue").get("value")))
               for o in s.iter(g + "Obs")]
        series.setdefault((key["REF_AREA"], key["D1"], key["D2"]), []).append(obs)
    parsed = time.perf_counter() - start
    start = time.perf_counter()
    rows = [line.rstrip("\n").split("\t") for line in open(mapping)][2:]
    matches, total = 0, 0.0
    for row in rows:
        for area in AREAS:
            values = {}
            for obs in series.get((area, row[5], row[6]), []):
                matches += 1
                values.update(obs)
            total += sum(values.values())
    print("parse and index %.1f ms, match and read %.1f ms, %d matches, checksum %.6f"
          % (parsed * 1000, (time.perf_counter() - start) * 1000, matches, total))

def measured(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    out = process.stdout.read().strip()
    if status != 0:
        sys.exit("%s failed: %s" % (command[0], out))
    return elapsed * 1000, usage.ru_maxrss / 1024, out

if len(sys.argv) > 1 and sys.argv[1] == "--python":
    python_engine(sys.argv[2], sys.argv[3])
    sys.exit(0)
build = sys.argv[1] if len(sys.argv) > 1 else "build"
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
folder = tempfile.mkdtemp()
data, mapping = make(folder, count)
print("dataflow: %d series, %.0f MB" % (count, os.path.getsize(data) / 1e6))
results = {
    "quob": measured([os.path.join(build, "bin", "oecd_engine_bench"), data, mapping]),
    "python lxml": measured([sys.executable, os.path.abspath(__file__), "--python", data, mapping]),
}
checksums = {name: float(r[2].split("checksum")[-1]) for name, r in results.items()}
matches = {name: r[2].split(" matches")[0].split()[-1] for name, r in results.items()}
fastest = min(r[0] for r in results.values())
for name, (ms, mb, out) in results.items():
    print("%-12s %9.1f ms  peak %7.1f MB  ratio to the fastest %.2f  (%s)" % (name, ms, mb, ms / fastest, out))
low, high = min(checksums.values()), max(checksums.values())
if len(set(matches.values())) != 1 or high - low > 1e-12 * abs(high) * count:  # sums in different orders
    sys.exit("the two read different values: %s %s" % (matches, checksums))
os.remove(data)
os.remove(mapping)
