#!/usr/bin/env python3
"""Writes the hostile archives of the benchmark's hostile-input table into a folder.

  hostile_archives.py FOLDER

  huge-directory.qh1   592 bytes: the header promises a directory of 2 GB; the stream
                       holds nine literals and then ends
  many-entries.qh1     589 bytes: a directory that really decodes to 450,000,000 bytes,
                       50 million empty entries (size 0, time 0, empty name), sent as two
                       literals and one long match
  huge-entry.qh1       601 bytes: one entry that promises 2 GB; its data stops after four
                       bytes

The token code gives the literal byte 0 the code of all zero bits, so a reader that
supplies zero bits after the end of the input decodes them as literals for as long as
it keeps going: the promises of the header, not a bad code, decide when it stops.
"""
import os
import struct
import sys

TOKEN_SYMBOLS = 768
NEW_MATCH, REPEAT, LITERAL = 0, 256, 512
LENGTH_SYMBOLS, ESCAPE = 128, 127


def token_lengths():
    """A complete set of code lengths (the sum of 2^-length is 1) in which literals 0
    and 1 alone have the longest codes: the canonical code, longest codes first, then
    gives literal 0 the all-zero code."""
    lengths = [0] * TOKEN_SYMBOLS
    for s in range(NEW_MATCH, NEW_MATCH + 256):
        lengths[s] = 9
    lengths[REPEAT] = 9
    for s in range(REPEAT + 1, REPEAT + 256):
        lengths[s] = 10
    for s in range(LITERAL, LITERAL + 256):
        lengths[s] = 10
    lengths[LITERAL] = lengths[LITERAL + 1] = 11
    assert sum(2 ** (20 - n) for n in lengths) == 2 ** 20
    return lengths


def canonical_codes(lengths):
    """The code of each symbol as (value, length): symbols ordered longest code first,
    equal lengths by symbol; the first gets all zero bits, each next one the previous
    code plus one, shifted right by the difference of the lengths."""
    order = sorted(range(len(lengths)), key=lambda s: (-lengths[s], s))
    codes = {}
    code, previous = -1, lengths[order[0]]
    for s in order:
        code = (code + 1) >> (previous - lengths[s])
        previous = lengths[s]
        codes[s] = (code, lengths[s])
    return codes


TOKEN_LENGTHS = token_lengths()
TOKEN_CODES = canonical_codes(TOKEN_LENGTHS)
LENGTH_LENGTHS = [7] * LENGTH_SYMBOLS  # a length value is its own 7 bits; 127 escapes
LENGTH_CODES = canonical_codes(LENGTH_LENGTHS)


class BitWriter:
    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, value, width):
        self.value = (self.value << width) | (value & ((1 << width) - 1))
        self.count += width

    def code(self, pair):
        self.put(*pair)

    def bytes(self):
        pad = (-self.count) % 8
        return (self.value << pad).to_bytes((self.count + pad) // 8, "big")


def start_stream():
    w = BitWriter()
    for n in TOKEN_LENGTHS + LENGTH_LENGTHS:
        w.put(n, 5)
    return w


def literal(w, byte):
    w.code(TOKEN_CODES[LITERAL + byte])


def new_match(w, slot, length):
    """A match from relative slot `slot` of the current context, `length` bytes long."""
    w.code(TOKEN_CODES[NEW_MATCH + slot])
    value = length - 2
    if value < ESCAPE:
        w.code(LENGTH_CODES[value])
        return
    width = max(1, value.bit_length())
    w.code(LENGTH_CODES[ESCAPE])
    w.put(width - 1, 5)
    w.put(value, width)


def header(total, directory, count):
    return b"qh0106" + bytes([0, 0]) + struct.pack(">IIi", total, directory, count)


def huge_directory():
    w = start_stream()
    for b in b"directory":
        literal(w, b)
    return header(0x7FFFFFFF, 0x7FFFFFFF, 1) + w.bytes()


def many_entries(count=50_000_000):
    # Every byte of the directory is zero: sizes, times, and names that are only their end.
    size = 9 * count
    w = start_stream()
    literal(w, 0)  # position 0: the first token of a block is never recorded
    literal(w, 0)  # position 1: recorded under context 0 in its newest slot (255)
    new_match(w, 255, size - 2)  # copies from position 1 over itself: zeros to the end
    return header(size, size, count) + w.bytes()


def huge_entry():
    name = b"big\0"
    entry_size = 0x7FFFFFFF - (8 + len(name))
    directory = struct.pack(">Ii", entry_size, 0) + name
    w = start_stream()
    for b in directory + b"data":
        literal(w, b)
    return header(0x7FFFFFFF, len(directory), 1) + w.bytes()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, image in (("huge-directory.qh1", huge_directory()), ("many-entries.qh1", many_entries()),
                        ("huge-entry.qh1", huge_entry())):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(image)


if __name__ == "__main__":
    main()
