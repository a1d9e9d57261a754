#!/usr/bin/python3
"""Exits 0 when an interface other than loopback is up with an IPv4 or IPv6
address (when the program counts itself on a network), else 1."""
import fcntl
import os
import socket
import struct
import sys

SIOCGIFADDR = 0x8915
IFF_UP, IFF_LOOPBACK = 0x1, 0x8

with_v6 = set()
if os.path.exists("/proc/net/if_inet6"):
    with open("/proc/net/if_inet6") as f:
        with_v6 = {line.split()[-1] for line in f if line.strip()}
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for _, name in socket.if_nameindex():
    with open("/sys/class/net/%s/flags" % name) as f:
        flags = int(f.read(), 16)
    if not flags & IFF_UP or flags & IFF_LOOPBACK:
        continue
    if name in with_v6:
        sys.exit(0)
    try:
        fcntl.ioctl(probe.fileno(), SIOCGIFADDR, struct.pack("256s", name.encode()[:15]))
        sys.exit(0)
    except OSError:
        pass
sys.exit(1)
