#!/usr/bin/env bash
# Makes the pictures of the demo that the README shows, from the demo's own
# start on a simulated display, drawn as the VGA draws them (textwin-snap):
#
#   demo-start.png   the mail listing with the reminder over it
#   demo-tour.png    the listing in the offset tour, shifted two columns
#   demo-editor.png  the editor after a line of typing
#
#   scripts/pictures.sh [--snap PATH] [--out DIR]
#
# --snap is the textwin-snap to use (default: the dev build's; build it with
# `cmake --build --preset dev --target textwin-snap`), --out the folder to
# write to (default: docs/images). A case of snap_test checks that the
# committed pictures are what this script makes now.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
snap=$root/build/dev/tools/snap/textwin-snap
out=$root/docs/images
while [ $# -gt 0 ]; do
    case "$1" in
    --snap) snap=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: scripts/pictures.sh [--snap PATH] [--out DIR]" >&2; exit 2 ;;
    esac
done
if [ ! -x "$snap" ]; then
    echo "pictures.sh: no textwin-snap at $snap" >&2
    exit 1
fi
mkdir -p "$out"

# The demo waits for two keys at its reminder and one at each of the nine
# steps of the tour (offsets -4 to 4), then edits until Esc.
reminder=2
tour=9
presses() { printf '%*s' "$1" ''; }

"$snap" --demo "$out/demo-start.png"
"$snap" --demo --type "$(presses $((reminder + 6)))" "$out/demo-tour.png"
# Home (scan code 0x47), Down (0x50) to the empty row under the listing,
# and a line of typing.
"$snap" --demo --type "$(presses $((reminder + tour)))" --keys "4700 $(printf '5000 %.0s' {1..15})" \
    --type "Dear Tovo, thanks for the note!" "$out/demo-editor.png"
