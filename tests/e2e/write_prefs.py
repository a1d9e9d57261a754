#!/usr/bin/python3
"""Writes a preferences file (the keyed list's binary form) holding the
items given as KEY=VALUE: argv[1] is the file. `keyed` is the form itself,
for a value that is a keyed list of its own (a kept game)."""
import os
import sys


def keyed(items):
    """The keyed list of (key, value) byte strings: the width of every length
    (1, 2 or 4 bytes, the least that holds the longest value), then each
    key with a byte of length and each value with its big-endian length."""
    longest = max((len(v) for _, v in items), default=0)
    width = 1 if longest <= 255 else 2 if longest <= 65535 else 4
    data = bytes([width])
    for key, value in items:
        assert len(key) < 256
        data += bytes([len(key)]) + key + len(value).to_bytes(width, "big") + value
    return data


def write(path, items):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(keyed(items))


if __name__ == "__main__":
    write(sys.argv[1], [tuple(part.encode() for part in arg.split("=", 1)) for arg in sys.argv[2:]])
