#!/usr/bin/env python3
"""A fake FRED service on 127.0.0.1: canned replies from the fred_*.xml files of its
folder, every request logged as one JSON line. Usage: fred_server.py FOLDER LOG PORTFILE.
It ends by itself after 60 seconds."""
import http.server
import json
import os
import sys
import time
import urllib.parse

folder, log_path, port_file = sys.argv[1:4]

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(log_path, "a") as log:
            log.write(json.dumps({"method": "GET", "path": url.path, "raw": url.query, "query": query}) + "\n")
        sid = (query.get("series_id") or query.get("category_id") or [""])[0]
        kind = {"/fred/series": "series", "/fred/series/observations": "obs",
                "/fred/category/children": "children", "/fred/category/series": "catseries"}.get(url.path)
        name = os.path.join(folder, f"fred_{kind}_{sid}.xml")
        if query.get("api_key", [""])[0] == "refused key":
            # The service refuses a key it does not know before it looks at the id.
            body = b'<?xml version="1.0" encoding="utf-8" ?>\n<error code="403" message="Forbidden."/>\n'
            self.send_response(403)
        elif kind is None or not sid.isalnum() or not os.path.isfile(name):
            body = b'<?xml version="1.0" encoding="utf-8" ?>\n<error code="400" message="Bad Request."/>\n'
            self.send_response(400)
        else:
            body = open(name, "rb").read()
            self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
server.timeout = 1
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
deadline = time.time() + 60
while time.time() < deadline and not os.path.exists(port_file + ".stop"):
    server.handle_request()
