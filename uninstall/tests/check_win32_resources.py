#!/usr/bin/env python3
"""Checks the resources of the 32-bit uninstallers and launcher.

Usage: check_win32_resources.py <arcuninst.exe> <qh1uninst.exe> <Unqh1set.exe>

Walks each program's PE resource directory and checks the manifest (requested execution
level, common controls 6), arcuninst's string table in English and Japanese, and
qh1uninst's dialog 101. Exits 1 with a list of what is wrong.
"""
import struct
import sys

RT_STRING, RT_DIALOG, RT_MANIFEST = 6, 5, 24
LANG_EN_US, LANG_JA = 0x409, 0x411


def read_resources(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    machine, sections, _, _, _, optional_size = struct.unpack_from("<HHIIIH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    section_list = [struct.unpack_from("<8sIIII", data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for _, vsize, vaddr, rawsize, rawptr in section_list:
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rawptr + rva - vaddr
        raise ValueError("address outside every section")

    base = offset(rsrc_rva)
    resources = {}

    def walk(directory, path):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            key = path + (name & 0x7FFFFFFF if not name & 0x80000000 else ("name", name),)
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, key)
            else:
                rva, size = struct.unpack_from("<II", data, base + target)
                resources[key] = data[offset(rva):offset(rva) + size]

    walk(0, ())
    return machine, subsystem, resources


def string_block(block):
    strings, pos = [], 0
    for _ in range(16):
        length = struct.unpack_from("<H", block, pos)[0]
        strings.append(block[pos + 2:pos + 2 + 2 * length].decode("utf-16-le"))
        pos += 2 + 2 * length
    return strings


def check_manifest(name, resources, level, problems):
    manifests = [v for k, v in resources.items() if k[0] == RT_MANIFEST and k[1] == 1]
    if len(manifests) != 1:
        problems.append(f"{name}: {len(manifests)} manifests with id 1")
        return
    text = manifests[0].decode("utf-8")
    if f'requestedExecutionLevel level="{level}"' not in text:
        problems.append(f"{name}: manifest does not request {level}")
    if "Microsoft.Windows.Common-Controls" not in text or 'version="6.0.0.0"' not in text:
        problems.append(f"{name}: manifest lacks common controls 6")


def main(arcuninst, qh1uninst, unqh1set):
    problems = []
    programs = {}
    for name, path in (("arcuninst", arcuninst), ("qh1uninst", qh1uninst), ("Unqh1set", unqh1set)):
        machine, subsystem, resources = read_resources(path)
        programs[name] = resources
        if machine != 0x14C:
            problems.append(f"{name}: machine {machine:#x}, not i386")
        if subsystem != 2:
            problems.append(f"{name}: subsystem {subsystem}, not a Windows program without a console")

    check_manifest("arcuninst", programs["arcuninst"], "requireAdministrator", problems)
    check_manifest("qh1uninst", programs["qh1uninst"], "asInvoker", problems)
    check_manifest("Unqh1set", programs["Unqh1set"], "asInvoker", problems)

    expected = {
        LANG_EN_US: ["May be already deleted.", "Can't delete files.", "Done.",
                     "Delete process will be complete after re-boot."],
        LANG_JA: ["すでに削除済みのようですが？(^_^;)", "削除出来ませんでした。", "削除しました。",
                  "削除しましたが、完全に削除されるのは Windows 再起動後です。"],
    }
    for lang, texts in expected.items():
        block = programs["arcuninst"].get((RT_STRING, 1, lang))  # block 1 holds ids 0 to 15
        if block is None:
            problems.append(f"arcuninst: no string table for language {lang:#x}")
            continue
        strings = string_block(block)
        if strings[1:5] != texts:
            problems.append(f"arcuninst: strings 1-4 for {lang:#x} are {strings[1:5]!r}")

    dialogs = [v for k, v in programs["qh1uninst"].items() if k[0] == RT_DIALOG and k[1] == 101]
    if len(dialogs) != 1:
        problems.append(f"qh1uninst: {len(dialogs)} dialogs 101")
    else:
        dialog = dialogs[0]
        style, _, count, x, y, cx, cy = struct.unpack_from("<IIHhhhh", dialog, 0)
        required = 0x80000000 | 0x00C00000 | 0x00080000 | 0x80 | 0x800 | 0x40  # popup caption sysmenu modal center setfont
        if style & required != required:
            problems.append(f"qh1uninst: dialog style {style:#x}")
        if (count, x, y, cx, cy) != (3, 0, 0, 187, 79):
            problems.append(f"qh1uninst: dialog has {count} controls at {x},{y} size {cx}x{cy}")
        for text in ("QH1.DLL Uninstall", "ＭＳ Ｐゴシック", "&Start", "&Cancel", "Are you ready to uninstall ?"):
            if text.encode("utf-16-le") not in dialog:
                problems.append(f"qh1uninst: dialog lacks {text!r}")

    for problem in problems:
        print(problem)
    print("resources checked:", "FAILED" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
