#!/bin/sh
# Assembles vgaprobe.asm and runs it under DOSBox's BIOS with no display,
# leaving its records in probe.bin beside this script. Needs nasm and dosbox
# (scripts/deps.sh bios); the tests read probe.bin and need
# neither.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nasm -f bin -o "$work/PROBE.COM" "$here/vgaprobe.asm"
cat >"$work/dosbox.conf" <<'CONF'
[sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[speaker]
pcspeaker=false
tandy=off
[autoexec]
CONF
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work" timeout 120 \
    dosbox -conf "$work/dosbox.conf" -c "mount c $work" -c "c:" -c "PROBE.COM" -c "exit" \
    >"$work/dosbox.log" 2>&1
cp "$work/PROBE.BIN" "$here/probe.bin"
echo "wrote $here/probe.bin ($(wc -c <"$here/probe.bin") bytes)"
