#!/usr/bin/env python3
"""A CDDB server for the tests: answers HTTP POSTs on 127.0.0.1 with recorded
replies and keeps every request it received, byte for byte.

Usage: cddb_server.py LOG_FOLDER [exact|inexact|none]
Prints the port it listens on, then serves until it is killed. Request N is
written to LOG_FOLDER/request-N. The reply is chosen by the body:
  a query for disc 0c016602  one exact match (200)
  a query for disc 1a02b403  three inexact matches (211)
  a query for disc 2b000c01  never answers (the connection stays open)
  a query for disc 3c000c01  an HTTP error (404)
  a query for disc 4d000c01  a reply that never ends
  a query for disc 5e000c01  a match list cut off before its closing "."
  a query for disc 6f000c01  a byte every tenth of a second, forever
  a query for another disc   no match (202), or the reply for the disc
                             named by the second argument
  a read                     the disc's entry (210); for the category "folk"
                             a long entry with titles spread over many lines,
                             for "cut" an entry cut off before its ".", for
                             "huge" an entry of 65 000 track titles
"""
import os
import socketserver
import sys
import threading
import time

LOG_FOLDER = sys.argv[1]
OTHER_DISCS = sys.argv[2] if len(sys.argv) > 2 else "none"
counter_lock = threading.Lock()
counter = [0]
never = threading.Event()

OK = b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"

EXACT = OK + b"200 rock 0c016602 AC/DC / Back in Black\r\n"

INEXACT = OK + (
    b"211 Found inexact matches, list follows (until terminating `.')\r\n"
    b"rock 1a02b403 Artist One / First Album\r\n"
    b"jazz 1a02b4ff Artist Two / Second Album\r\n"
    b"blues 1a02b500 Artist Three\r\n"
    b".\r\n"
)

NO_MATCH = OK + b"202 No match found\r\n"

FOREVER = object()
TRICKLE = object()

CUT_SHORT = OK + b"211 Found inexact matches, list follows (until terminating `.')\r\nrock 5e000c01 Cut / Off\r\n"

NOT_FOUND = b"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html>gone</html>\r\n"


def entry(category, disc_id):
    lines = [
        "210 %s %s CD database entry follows (until terminating `.')" % (category, disc_id),
        "# xmcd",
        "#",
        "DISCID=%s" % disc_id,
        "DTITLE=AC/DC / Back in Black",
        "DYEAR=1980",
        "DGENRE=Hard Rock",
        "TTITLE0=Hells Bells",
        "TTITLE1=Shoot to Thrill",
        "EXTD=",
        "PLAYORDER=",
        ".",
    ]
    return OK + ("\r\n".join(lines) + "\r\n").encode()


def long_entry(category, disc_id):
    # Over 10 KB of comments first, so the titles come late in the reply,
    # and titles continued over several lines.
    lines = ["210 %s %s CD database entry follows" % (category, disc_id)]
    lines += ["# padding line %04d ................................................" % i for i in range(300)]
    lines += [
        "DTITLE=A Very Long Artist Name That Goes On ",
        "DTITLE=And On / An Album",
        "TTITLE0=First ",
        "TTITLE0=Part",
        "TTITLE1=Second",
        ".",
    ]
    return OK + ("\r\n".join(lines) + "\r\n").encode()


def huge_entry(category, disc_id):
    # Far more titles than any disc has tracks, within the size a reply may have.
    lines = ["210 %s %s CD database entry follows" % (category, disc_id), "DTITLE=Many / Titles"]
    lines += ["TTITLE%d=t" % number for number in range(65000)]
    lines.append(".")
    return OK + ("\r\n".join(lines) + "\r\n").encode()


def form_value(body, name):
    for field in body.split(b"&"):
        if field.startswith(name + b"="):
            return field[len(name) + 1:].strip()
    return b""


def reply_for(body):
    words = form_value(body, b"cmd").split(b"+")
    if len(words) >= 4 and words[1] == b"query":
        disc = words[2]
        if disc == b"0c016602":
            return EXACT
        if disc == b"1a02b403":
            return INEXACT
        if disc == b"2b000c01":
            return None
        if disc == b"3c000c01":
            return NOT_FOUND
        if disc == b"4d000c01":
            return FOREVER
        if disc == b"5e000c01":
            return CUT_SHORT
        if disc == b"6f000c01":
            return TRICKLE
        return {"exact": EXACT, "inexact": INEXACT}.get(OTHER_DISCS, NO_MATCH)
    if len(words) >= 4 and words[1] == b"read":
        category, disc = words[2].decode(), words[3].decode()
        if category == "folk":
            return long_entry(category, disc)
        if category == "cut":
            return entry(category, disc)[:-40]
        if category == "huge":
            return huge_entry(category, disc)
        return entry(category, disc)
    return NO_MATCH


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(4096)
            if not chunk:
                return
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(body) < length:
            chunk = self.request.recv(4096)
            if not chunk:
                break
            body += chunk
        with counter_lock:
            counter[0] += 1
            number = counter[0]
        with open(os.path.join(LOG_FOLDER, "request-%d" % number), "wb") as log:
            log.write(head + b"\r\n\r\n" + body)
        reply = reply_for(body)
        if reply is None:
            never.wait()
            return
        if reply is FOREVER:
            self.send_forever()
            return
        if reply is TRICKLE:
            self.send_trickle()
            return
        self.request.sendall(reply)

    def send_forever(self):
        self.request.sendall(OK + b"211 inexact matches\r\n")
        line = b"rock 4d000c01 Endless / Endless\r\n" * 1000
        try:
            while True:
                self.request.sendall(line)
        except OSError:
            pass  # the client hung up


    def send_trickle(self):
        try:
            for byte in (OK + b"211 inexact matches\r\n" * 100000):
                self.request.sendall(bytes([byte]))
                time.sleep(0.1)
        except OSError:
            pass  # the client hung up


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    with Server(("127.0.0.1", 0), Handler) as server:
        print(server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
