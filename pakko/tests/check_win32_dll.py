#!/usr/bin/env python3
"""Static check of the shipping 32-bit Pakko.dll: its export name table holds exactly the
names of the export list, undecorated, and it carries the version resource."""
import re
import struct
import subprocess
import sys


def main() -> int:
    dll, export_list = sys.argv[1], sys.argv[2]
    # The four version numbers of the build (one definition, in pakko/CMakeLists.txt).
    v1, v2, v3, v4 = (int(n) for n in sys.argv[3:7])
    expected = set()
    with open(export_list, encoding="ascii") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                expected.add(line.split()[0])
    problems = []

    headers = subprocess.run(["i686-w64-mingw32-objdump", "-p", dll], capture_output=True, text=True)
    if headers.returncode != 0:
        print(headers.stderr)
        return 1
    if "file format pei-i386" not in headers.stdout:
        problems.append("not a 32-bit PE file")
    table = headers.stdout.split("[Ordinal/Name Pointer] Table", 1)
    names = set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", table[1], re.M)) if len(table) == 2 else set()
    if names != expected:
        problems.append(f"missing exports: {sorted(expected - names)}")
        problems.append(f"unexpected exports: {sorted(names - expected)}")
    decorated = [n for n in names if "@" in n or n.startswith("_")]
    if decorated:
        problems.append(f"decorated names: {decorated}")

    dump = subprocess.run(["i686-w64-mingw32-objdump", "-s", "-j", ".rsrc", dll], capture_output=True, text=True)
    data = bytearray()
    for line in dump.stdout.splitlines():
        m = re.match(r"^ [0-9a-f]+ ((?:[0-9a-f]{1,8} ){1,4})", line)
        if m:
            data += bytes.fromhex(m.group(1).replace(" ", ""))
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        problems.append("no fixed version information")
    else:
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, at + 8)
        want = ((v1 << 16) | v2, (v3 << 16) | v4)
        if (file_ms, file_ls) != want or (product_ms, product_ls) != want:
            problems.append(f"version words {file_ms:#x} {file_ls:#x} {product_ms:#x} {product_ls:#x}")
    for text in ["041104b0", "Fake of Pakko.DLL", f"{v1}, {v2}, {v3}, {v4}", "Pakko.dll", "Pakko", "FileDescription",
                 "ProductName", "InternalName", "OriginalFilename"]:
        if text.encode("utf-16-le") not in data:
            problems.append(f"version text missing: {text}")
    if struct.pack("<HH", 0x0411, 0x04B0) not in data:
        problems.append("no translation 0x0411/0x04B0")

    for p in problems:
        print(p)
    print(f"{len(names)} exports checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
