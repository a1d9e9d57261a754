#!/usr/bin/python3
"""Writes a preferences file (the keyed list's binary form with one-byte
lengths) holding the items given as KEY=VALUE: argv[1] is the file."""
import os
import sys

path = sys.argv[1]
data = b"\x01"
for arg in sys.argv[2:]:
    key, value = (part.encode() for part in arg.split("=", 1))
    assert len(key) < 256 and len(value) < 256
    data += bytes([len(key)]) + key + bytes([len(value)]) + value
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path, "wb") as f:
    f.write(data)
