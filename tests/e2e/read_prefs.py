#!/usr/bin/python3
"""Prints the value of the item argv[2] of the preferences file argv[1] (the
keyed list's binary form); exits 1 when the file or the item is missing."""
import sys

try:
    with open(sys.argv[1], "rb") as f:
        data = f.read()
except OSError:
    sys.exit(1)
width = data[0] if data else 0
if width not in (1, 2, 4):
    sys.exit(1)
at = 1
while at < len(data):
    key_length = data[at]
    key = data[at + 1:at + 1 + key_length]
    at += 1 + key_length
    length = int.from_bytes(data[at:at + width], "big", signed=width == 4)
    at += width
    value = data[at:at + length]
    at += length
    if key.decode(errors="replace") == sys.argv[2]:
        sys.stdout.write(value.decode(errors="replace"))
        sys.exit(0)
sys.exit(1)
