#!/usr/bin/env bash
# Makes the cut fixtures with quob itself (QUOB=path/to/quob bash make_cut_files.sh): a
# portable file of X = 1..40 cut after 15 values, a WKS worksheet of X and Y = 1..40 cut at
# byte 500 (inside its cells, before the end record), a DIF file cut after its first word.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'all 40\nset x = t\nset y = 2*t\nopen copy p.prt\ncopy(format=portable) / x\nclose copy\nopen copy l.wks\ncopy(format=wks, org=col) / x y\n' >"$work/make.qpf"
(cd "$work" && "$QUOB" -run make.qpf)
head -c 350 "$work/p.prt" >cut.prt
head -c 500 "$work/l.wks" >cut.wks
printf 'TABLE\n' >cut.dif
