#!/usr/bin/env bash
# Rebuilds the seed corpora of the fuzz targets: small archives made by qhpack (plain,
# several entries with an empty one, password "fuzz", self-extracting) and command lines
# in the Zip and UnZip syntaxes. Inputs kept for found faults (files named regress-*)
# are left alone.  Usage: fuzz/make_seeds.sh QHPACK
set -euo pipefail
QHPACK=${1:?usage: make_seeds.sh path/to/qhpack}
HERE=$(cd "$(dirname "$0")" && pwd)
C=$HERE/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$C/archive" "$C/split_command_line" "$C/zip_command" "$C/unzip_command" "$C/response_file"
find "$C" -type f ! -name 'regress-*' -delete

# --- archives (shared by the archive targets) ---
cd "$work"
mkdir -p in/docs/sub
printf 'Hello, hello, hello world.\n' > in/a.txt
: > in/empty.bin
printf 'abcabcabcabcabcabcabcabcabcabc xyz xyz xyz\n' > in/docs/b.txt
head -c 600 /usr/share/common-licenses/GPL-3 > in/docs/sub/license.txt 2>/dev/null || seq 1 150 > in/docs/sub/license.txt
printf '\000\001\002\003\377\376\375\000\000\000\000\000\000\000\001\002\003' > in/docs/bytes.bin
touch -d '2001-02-03 04:05:06 UTC' in/a.txt in/empty.bin in/docs/b.txt in/docs/sub/license.txt in/docs/bytes.bin
head -c 200 /dev/zero | tr '\0' 'S' > stub.bin
(cd in && "$QHPACK" "$work/one.qh1" a.txt >/dev/null)
(cd in && "$QHPACK" "$work/none.qh1" empty.bin >/dev/null)
(cd in && "$QHPACK" "$work/many.qh1" a.txt empty.bin docs >/dev/null)
(cd in && "$QHPACK" -pfuzz "$work/password.qh1" a.txt docs/b.txt >/dev/null)
(cd in && "$QHPACK" "-s$work/stub.bin" "$work/selfextract.qh1" a.txt >/dev/null)
for f in one none many password selfextract; do cp "$f.qh1" "$C/archive/$f"; done

# --- command lines: 2 bytes of output size, the line, a zero byte, a response file ---
seed() {  # seed FOLDER NAME SIZE LINE [RESPONSE]
  local size=$3
  { printf "\\$(printf '%03o' $((size & 255)))\\$(printf '%03o' $((size >> 8)))"
    printf '%s' "$4"
    if [ $# -ge 5 ]; then printf '\000%s' "$5"; fi; } > "$C/$1/$2"
}
seed zip_command table1 256 '-r -9 test.zip C:\src\ *.c'
seed zip_command table2 256 '-u -q out.zip *.*'
seed zip_command table3 256 '-f -1 -r -R a.zip x/y.txt'
seed zip_command table4 256 '-bC:\tmp a.zip'
seed zip_command empty 16 ''
seed zip_command quoted 40 '-9x "my files.zip" "C:\a b\" x"y"z'
seed zip_command unsupported 10 '-r a.zip -m *.txt'
seed zip_command response 256 '-r a.zip @' $'"C:\\base dir\\"\r\nx/y.txt\r\n[[]1].txt\r\n[-]a.txt\r\n'
seed zip_command sfx 256 '--sfx=stub.dat a.zip'
seed unzip_command table1 256 'a.zip C:\out\ *.txt'
seed unzip_command table2 256 '-o -j a.zip'
seed unzip_command table3 256 '--i -l a.zip'
seed unzip_command table4 256 '-t a.zip'
seed unzip_command table5 256 '-n a.zip D:\x/y\'
seed unzip_command table6 256 '-x a.zip *.*'
seed unzip_command password 0 '-P"se cret" a.zip "@" *.c' $'a/b.c\n[[]x].c\n'
seed unzip_command unsupported 3 '-Z a.zip'

printf '%s' '-r -9 test.zip C:\src\ *.c' > "$C/split_command_line/plain"
printf '%s' ' "a b"c	d"e f" "unclosed x' > "$C/split_command_line/quotes"
printf '\203\134 "\202\240\134" x\n' > "$C/split_command_line/double_byte"

printf '\000%s' $'"C:\\base dir\\"\r\nx/y.txt\r\n[[]1].txt\r\n[-]a.txt\r\n' > "$C/response_file/zip_base"
printf '\000%s' $'C:\\tmp\\\tfile.txt\n' > "$C/response_file/zip_tab"
printf '\001%s' $'a/b.c\n[[]x].c\n[-]y\n' > "$C/response_file/unzip"
printf '\000a\000b/c\000' > "$C/response_file/zeros"
du -sh "$C"
