#!/usr/bin/python3
"""A stand-in for the maker's web server on 127.0.0.1: serves one update file
at argv[3], writes its port to argv[1] once it listens and appends every
requested path to argv[2]. It compresses the file whatever the request
accepts, as some servers do, so the program must undo that itself."""
import gzip
import os
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

PORT_FILE, LOG_FILE, PATH = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        with open(LOG_FILE, "a") as log:
            log.write(self.path + "\n")
        if self.path != PATH:
            self.send_error(404)
            return
        self.send_response(200)
        body = gzip.compress(BODY)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
# The file names this server for the next check too, so no check of the
# test ever leaves the machine.
BODY = (b"<sv>13</sv>\n<dv>1.3</dv>\n<note>Quicker turns</note>\n<url>http://127.0.0.1:%d%s</url>\n"
        % (server.server_address[1], PATH.encode()))
with open(PORT_FILE + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(PORT_FILE + ".tmp", PORT_FILE)
server.serve_forever()
