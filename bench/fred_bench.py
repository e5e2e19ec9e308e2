#!/usr/bin/python3
"""DATA of a daily FRED series of 15,000 observations (about 1.5 MB of XML) from a fake
service on 127.0.0.1, one whole batch run, beside Python fetching the same reply and
reading it with xml.etree. Usage: fred_bench.py BUILD_FOLDER. Prints each time and its
ratio to the fastest."""
import datetime
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import xml.etree.ElementTree as ET

quob = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "bin", "quob"))
N = 15000
day = datetime.date(1970, 1, 1)
dates = []
while len(dates) < N:
    if day.weekday() < 5:
        dates.append(day)
    day += datetime.timedelta(days=1)
header = ('<?xml version="1.0" encoding="utf-8" ?>\n<seriess>\n  <series id="DAILYB" title="Bench" '
          'observation_start="%s" observation_end="%s" frequency_short="D"/>\n</seriess>\n' % (dates[0], dates[-1]))
body = ['<?xml version="1.0" encoding="utf-8" ?>', '<observations count="%d">' % N]
body += ['  <observation realtime_start="2024-01-01" realtime_end="2024-01-01" date="%s" value="%.4f"/>'
         % (d, 100 + 0.001 * i) for i, d in enumerate(dates)]
observations = ("\n".join(body) + "\n</observations>\n").encode()

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        reply = observations if "/observations" in self.path else header.encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = "http://127.0.0.1:%d" % server.server_address[1]

work = tempfile.mkdtemp()
os.makedirs(os.path.join(work, "config", "Velmor"))
open(os.path.join(work, "config", "Velmor", "QUOB.conf"), "w").write("FREDSERVICE=%s\nFRED=benchkey\n" % base)
open(os.path.join(work, "b.qpf"), "w").write(
    "calendar(d) %d:%d:%d\nall %d:%d:%d\ndata(format=fred) / dailyb\nstats dailyb\n"
    % (dates[0].year, dates[0].month, dates[0].day, dates[-1].year, dates[-1].month, dates[-1].day))
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))

def ours():
    subprocess.run([quob, "-run", "b.qpf"], cwd=work, env=env, check=True, stdout=subprocess.DEVNULL)

def python():
    urllib.request.urlopen(base + "/fred/series?series_id=DAILYB&api_key=benchkey").read()
    reply = urllib.request.urlopen(base + "/fred/series/observations?series_id=DAILYB&api_key=benchkey").read()
    values = [float(o.get("value")) for o in ET.fromstring(reply).iter("observation")]
    assert len(values) == N

times = {}
for name, run in [("quob", ours), ("python xml.etree", python)]:
    best = None
    for _ in range(5):
        start = time.perf_counter()
        run()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    times[name] = best * 1000
out = open(os.path.join(work, "b.out")).read()
assert "15000" in out, out[-500:]
fastest = min(times.values())
for name, ms in times.items():
    print("%-18s %9.1f ms  ratio to the fastest %.2f" % (name, ms, ms / fastest))
