#!/usr/bin/env bash
# make-ico.sh OUT.ico SQUARE.png...: an icon file whose images are the given
# PNG pictures as they are (Windows Vista and later read PNG entries), in the
# order given. Sizes come from each PNG's header.
set -euo pipefail
out="$1"
shift
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
{
  le16 0; le16 1; le16 $#
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    width=$(png_width "$png")
    size=$(stat -c %s "$png")
    cell=$width
    [ "$width" -ge 256 ] && cell=0
    printf "\\x$(printf %02x "$cell")\\x$(printf %02x "$cell")\\x00\\x00"
    le16 1; le16 32; le32 "$size"; le32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} >"$out.tmp"
mv "$out.tmp" "$out"
