"""Python's plistlib as an independent reader and writer for the codec tests.

    plistlib_oracle.py describe    JSON list of base64 plists on stdin -> JSON list of descriptions
    plistlib_oracle.py encode FMT  JSON list of descriptions -> JSON list of base64 plists (FMT: binary, xml)

A description tags every value: ["str", text], ["int", decimal], ["real", hex of the
big-endian double], ["bool", b], ["date", milliseconds from 2001-01-01 UTC],
["data", hex], ["array", [...]], ["dict", {key: description}].
"""
import base64
import datetime
import json
import plistlib
import struct
import sys

EPOCH = datetime.datetime(2001, 1, 1)


def describe(v):
    if isinstance(v, bool):
        return ["bool", v]
    if isinstance(v, int):
        return ["int", str(v)]
    if isinstance(v, float):
        return ["real", struct.pack(">d", v).hex()]
    if isinstance(v, str):
        return ["str", v]
    if isinstance(v, bytes):
        return ["data", v.hex()]
    if isinstance(v, datetime.datetime):
        micro = (v - EPOCH) // datetime.timedelta(microseconds=1)
        return ["date", str(round(micro / 1000))]
    if isinstance(v, list):
        return ["array", [describe(x) for x in v]]
    if isinstance(v, dict):
        return ["dict", {k: describe(x) for k, x in v.items()}]
    raise TypeError(type(v))


def build(d):
    tag, v = d
    if tag == "bool":
        return v
    if tag == "int":
        return int(v)
    if tag == "real":
        return struct.unpack(">d", bytes.fromhex(v))[0]
    if tag == "str":
        return v
    if tag == "data":
        return bytes.fromhex(v)
    if tag == "date":
        return EPOCH + datetime.timedelta(milliseconds=int(v))
    if tag == "array":
        return [build(x) for x in v]
    if tag == "dict":
        return {k: build(x) for k, x in v.items()}
    raise ValueError(tag)


def main():
    sys.setrecursionlimit(10000)
    items = json.load(sys.stdin)
    if sys.argv[1] == "describe":
        out = [describe(plistlib.loads(base64.b64decode(item))) for item in items]
    else:
        fmt = plistlib.FMT_BINARY if sys.argv[2] == "binary" else plistlib.FMT_XML
        out = [base64.b64encode(plistlib.dumps(build(item), fmt=fmt, sort_keys=False)).decode() for item in items]
    json.dump(out, sys.stdout)


main()
