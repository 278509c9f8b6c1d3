#!/usr/bin/env bash
# The text-size keys as a keyboard sends them under Xvfb: Ctrl+plus (Shift and equal on most
# layouts), Ctrl+equal and Ctrl+minus step FontSize through the sizes of Choose Font, Ctrl+0 goes
# back to the size the reader started with, and the exit stores the size.
#   bash tests/e2e/text_size.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

new_config steps "David CLM"
printf '"FontSize"=dword:0000000c\n' >>"$REG"
start_reader "$BIN" "$E2E_TMP/steps.log"
xdotool key --delay 300 ctrl+plus ctrl+plus ctrl+equal ctrl+minus
sleep 0.5
close_reader
expect_eq "FontSize after +, +, =, - from 12" "$(reg_dword "$REG" FontSize)" 16

start_reader "$BIN" "$E2E_TMP/reset.log"
xdotool key --delay 300 ctrl+minus ctrl+minus ctrl+0 ctrl+minus
sleep 0.5
close_reader
expect_eq "FontSize after -, -, 0, - from 16" "$(reg_dword "$REG" FontSize)" 14
