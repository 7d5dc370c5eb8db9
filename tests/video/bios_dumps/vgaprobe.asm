; Performs the EGA and VGA text services under a PC BIOS and writes what they
; leave behind to PROBE.BIN: records of a 4-byte tag, a 16-bit length and the
; bytes (registers, the BIOS data area, palette and colour registers read
; back, video memory). tests/video/bios_dump_test.cpp performs the same steps
; on the simulated display and compares record by record.
        org 100h

%macro DUMP 4                   ; tag, segment, offset, length
        mov si, %%tag
        mov ax, %2
        mov di, %3
        mov cx, %4
        call dump
        jmp %%after
%%tag:  db %1
%%after:
%endmacro

%macro REGS 1                   ; the four registers as the service left them
        call save_regs
        DUMP %1, cs, regbuf, 8
%endmacro

%macro STATE 1                  ; BIOS data area, palette, colour registers
        DUMP %1, 0040h, 0049h, 42h
        call read_palette
        DUMP 'PAL ', cs, palbuf, 17
        call read_dac
        DUMP 'DAC ', cs, dacbuf, 768
%endmacro

%macro BDA 1
        DUMP %1, 0040h, 0049h, 42h
%endmacro

%macro SETMODE 1
        mov ax, %1
        int 10h
%endmacro

start:
        mov ah, 3Ch
        xor cx, cx
        mov dx, fname
        int 21h
        mov [handle], ax

; The state each text mode sets.
        SETMODE 0000h
        STATE 'M0  '
        SETMODE 0001h
        STATE 'M1  '
        SETMODE 0002h
        STATE 'M2  '
        SETMODE 0007h
        STATE 'M7  '
        SETMODE 0003h
        STATE 'M3  '

; What the display is.
        mov ax, 1A00h
        int 10h
        REGS '1A00'
        mov ah, 12h
        mov bx, 0FF10h
        mov cx, 0FFFFh
        int 10h
        REGS '1210'
%assign sel 0
%rep 8
        mov ax, 1130h
        mov bh, sel
        xor cx, cx
        xor dx, dx
        int 10h
        push cs                 ; 1130h leaves ES:BP at the font
        pop es
        REGS '1130'
%assign sel sel+1
%endrep

; Palette and colour registers.
        mov ax, 1000h
        mov bx, 3F01h           ; register 1 <- 3Fh
        int 10h
        mov ax, 1001h
        mov bh, 15h             ; border
        int 10h
        mov ax, 1007h
        mov bl, 1
        int 10h
        REGS '1007'
        mov ax, 1008h
        int 10h
        REGS '1008'
        STATE 'P1  '
        mov ax, 1002h
        mov dx, paltab
        int 10h
        mov ax, 1010h
        mov bx, 7
        mov dh, 3Fh
        mov cx, 1020h           ; green 10h, blue 20h
        int 10h
        mov ax, 1012h
        mov bx, 16
        mov cx, 4
        mov dx, dactab
        int 10h
        mov ax, 1015h
        mov bx, 7
        int 10h
        REGS '1015'
        STATE 'P2  '
        mov ax, 1013h
        mov bx, 0100h           ; 16 pages of 16
        int 10h
        mov ax, 1013h
        mov bx, 0301h           ; page 3
        int 10h
        mov ax, 101Ah
        int 10h
        REGS '101A'
        mov ax, 1013h
        mov bx, 0000h           ; 4 pages of 64
        int 10h
        mov ax, 1013h
        mov bx, 0201h           ; page 2
        int 10h
        mov ax, 101Ah
        int 10h
        REGS '101A'
        mov ax, 1013h
        mov bx, 0001h           ; back to page 0
        int 10h
        mov ax, 1003h
        mov bl, 0               ; bright backgrounds
        int 10h
        STATE 'P3  '
        mov ax, 1003h
        mov bl, 1               ; blinking
        int 10h
        BDA 'P4  '
        mov ax, 1003h
        mov bl, 0
        int 10h
        SETMODE 0003h           ; a mode set brings the defaults back
        STATE 'P5  '

; Write string, its four forms.
        SETMODE 0003h
        mov ax, 1300h
        mov bx, 001Eh
        mov cx, s0len
        mov dx, 0102h
        mov bp, s0
        int 10h
        REGS '1300'
        mov ax, 1301h
        mov bx, 0071h
        mov cx, s1len
        mov dx, 024Bh           ; row 2, column 75: wraps
        mov bp, s1
        int 10h
        REGS '1301'
        mov ax, 1302h
        mov bx, 0000h
        mov cx, s2len/2
        mov dx, 0300h
        mov bp, s2
        int 10h
        REGS '1302'
        mov ax, 1303h
        mov bx, 0000h
        mov cx, s3len/2
        mov dx, 184Eh           ; row 24, column 78: wraps and scrolls
        mov bp, s3
        int 10h
        REGS '1303'
        mov ax, 1301h
        mov bx, 0142h           ; page 1, not shown
        mov cx, s1len
        mov dx, 0A4Bh
        mov bp, s1
        int 10h
        REGS '1301'
        mov ax, 1301h
        mov bx, 0042h
        mov cx, 0               ; nothing
        mov dx, 0505h
        mov bp, s1
        int 10h
        REGS '1301'
        BDA 'W   '
        DUMP 'VID0', 0B800h, 0, 4000
        DUMP 'VID1', 0B800h, 1000h, 4000

; Fonts and rows.
        SETMODE 0003h
        mov ah, 2
        mov bh, 0
        mov dx, 1405h           ; row 20, column 5
        int 10h
        mov ah, 2
        mov bh, 3
        mov dx, 0203h
        int 10h
        mov ax, 1111h
        mov bl, 0
        int 10h
        BDA 'F14 '
        mov ax, 1130h
        mov bh, 0
        int 10h
        push cs
        pop es
        REGS '1130'
        mov ax, 1112h
        mov bl, 0
        int 10h
        BDA 'F8  '
        mov ax, 1130h
        mov bh, 0
        int 10h
        push cs
        pop es
        REGS '1130'
        mov ax, 1301h           ; writes on the last of 50 rows and scrolls
        mov bx, 0000h
        mov cx, s1len
        mov dx, 314Bh
        mov bp, s1
        int 10h
        REGS '1301'
        mov ax, 1301h
        mov bx, 0000h
        mov cx, s0len
        mov dx, 2A00h
        mov bp, s0
        int 10h
        DUMP 'V50 ', 0B800h, 0, 8000
        mov ax, 1114h
        mov bl, 0
        int 10h
        BDA 'F16 '
        mov ax, 1110h           ; own glyphs, 8 bytes each: 50 rows
        mov bx, 0800h
        mov cx, 2
        mov dx, 41h
        mov bp, glyphs
        int 10h
        BDA 'U10 '
        SETMODE 0003h
        mov ax, 1100h           ; own glyphs without the new rows
        mov bx, 0800h
        mov cx, 2
        mov dx, 41h
        mov bp, glyphs
        int 10h
        BDA 'U00 '

; Scan lines for the next mode set.
        mov ax, 1201h
        mov bl, 30h
        int 10h
        REGS '1230'
        SETMODE 0003h
        BDA 'S350'
        mov ax, 1112h
        mov bl, 0
        int 10h
        BDA 'S43 '
        mov ax, 1130h
        mov bh, 0
        int 10h
        push cs
        pop es
        REGS '1130'
        mov ax, 1200h
        mov bl, 30h
        int 10h
        SETMODE 0003h
        BDA 'S200'
        mov ax, 1202h
        mov bl, 30h
        int 10h
        SETMODE 0003h
        BDA 'S400'

        mov ah, 3Eh
        mov bx, [handle]
        int 21h
        mov ax, 4C00h
        int 21h

; Writes the record: tag at DS:SI, CX bytes at AX:DI.
dump:
        mov [hdr_len], cx
        mov dx, [si]
        mov [hdr], dx
        mov dx, [si+2]
        mov [hdr+2], dx
        push ax
        push cx
        push di
        mov ah, 40h
        mov bx, [handle]
        mov cx, 6
        mov dx, hdr
        int 21h
        pop dx
        pop cx
        pop ax
        push ds
        mov bx, [handle]
        mov ds, ax
        mov ah, 40h
        int 21h
        pop ds
        ret

save_regs:
        mov [regbuf], ax
        mov [regbuf+2], bx
        mov [regbuf+4], cx
        mov [regbuf+6], dx
        ret

read_palette:
        mov ax, 1009h
        mov dx, palbuf
        int 10h
        ret

read_dac:
        mov ax, 1017h
        xor bx, bx
        mov cx, 256
        mov dx, dacbuf
        int 10h
        ret

fname   db 'PROBE.BIN', 0
handle  dw 0
hdr     db 0, 0, 0, 0
hdr_len dw 0
regbuf  dw 0, 0, 0, 0
paltab  db 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 2Ah
dactab  db 1, 2, 3, 10h, 20h, 30h, 3Fh, 3Fh, 3Fh, 0, 0, 3Fh
s0      db 'AB', 13, 'C', 10, 'D', 8, 'E', 7, 'F'
s0len   equ $ - s0
s1      db '0123456789'
s1len   equ $ - s1
s2      db 'P', 1Fh, 'Q', 2Eh, 13, 4Fh, 'R', 5Ah, 10, 0, 'S', 0CEh
s2len   equ $ - s2
s3      db 'x', 1Fh, 'y', 2Fh, 'z', 3Fh, 10, 0, 'w', 4Fh
s3len   equ $ - s3
glyphs  db 0FFh, 81h, 81h, 81h, 81h, 81h, 81h, 0FFh
        db 18h, 3Ch, 7Eh, 0FFh, 0FFh, 7Eh, 3Ch, 18h
palbuf  times 17 db 0
dacbuf  times 768 db 0
