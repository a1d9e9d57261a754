#!/usr/bin/python3
"""Holds the program's single-run lock as a run does that has taken it but
does not listen yet: a start that won the lock a moment before a later one
asked. argv[1] is the lock file, argv[2] the socket beside it, argv[3] a log.

It writes "locked" to the log once it holds the lock, then follows the
commands on its standard input, one a line:
  listen  listen at the socket and answer every call as the program does
  refuse  listen and hang up every call unanswered, as the program does a
          stranger's
  full    listen with a queue of one call, taken by a call of its own that
          is never answered, so the queue stays full
  free    let the lock go, as a run that ends before it listens
Each command is logged once done, and every call it takes as "call". It
ends when its input does."""
import fcntl
import os
import selectors
import socket
import sys

LOCK, SOCKET, LOG = sys.argv[1], sys.argv[2], sys.argv[3]


def log(line):
    with open(LOG, "a") as f:
        f.write(line + "\n")


lock = os.open(LOCK, os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
log("locked")

sel = selectors.DefaultSelector()
sel.register(0, selectors.EVENT_READ, "command")
listening = None
answer = b""
kept = []
pending = b""


def listen(queue):
    global listening
    try:
        os.unlink(SOCKET)
    except FileNotFoundError:
        pass
    listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listening.bind(SOCKET)
    os.chmod(SOCKET, 0o600)
    listening.listen(queue)


def obey(command):
    global answer
    if command in ("listen", "refuse"):
        answer = b"+" if command == "listen" else b""
        listen(16)
        sel.register(listening, selectors.EVENT_READ, "call")
    elif command == "full":
        listen(0)
        queued = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        queued.connect(SOCKET)
        kept.append(queued)
    elif command == "free":
        os.close(lock)
    log(command)


while True:
    for key, _ in sel.select():
        if key.data == "command":
            read = os.read(0, 4096)
            if not read:
                sys.exit(0)
            pending += read
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                obey(line.decode().strip())
        else:
            caller, _ = listening.accept()
            if answer:
                caller.sendall(answer)
            caller.close()
            log("call")
