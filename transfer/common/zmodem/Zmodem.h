#pragma once
// Byte values, frame types and flags of ZMODEM as this system speaks it.
#include "core/WinTypes.h"

inline constexpr int ZPAD = 0x2A;
inline constexpr int ZDLE = 0x18;
inline constexpr int CAN = 0x18;
inline constexpr int XON = 0x11;
inline constexpr int XOFF = 0x13;

// Header format letters after ZPAD ZDLE.
inline constexpr int ZBIN = 'A';
inline constexpr int ZHEX = 'B';
inline constexpr int ZBIN32 = 'C';
inline constexpr int ZBINR32 = 'D';
inline constexpr int ZVBIN = 'a';
inline constexpr int ZVHEX = 'b';
inline constexpr int ZVBIN32 = 'c';
inline constexpr int ZVBINR32 = 'd';

// Sub-packet ends, and the escaped forms of 0x7F and 0xFF.
inline constexpr int ZCRCE = 'h';
inline constexpr int ZCRCG = 'i';
inline constexpr int ZCRCQ = 'j';
inline constexpr int ZCRCW = 'k';
inline constexpr int ZRUB0 = 'l';
inline constexpr int ZRUB1 = 'm';

// What ReadEscaped gives for a frame end (0x100 + letter) and for five CANs in a row.
inline constexpr int GOTOR = 0x100;
inline constexpr int GOTCRCE = GOTOR | ZCRCE;
inline constexpr int GOTCRCG = GOTOR | ZCRCG;
inline constexpr int GOTCRCQ = GOTOR | ZCRCQ;
inline constexpr int GOTCRCW = GOTOR | ZCRCW;
inline constexpr int GOTCAN = GOTOR | CAN;

// Frame types.
inline constexpr int ZRQINIT = 0;
inline constexpr int ZRINIT = 1;
inline constexpr int ZSINIT = 2;
inline constexpr int ZACK = 3;
inline constexpr int ZFILE = 4;
inline constexpr int ZSKIP = 5;
inline constexpr int ZABORT = 7;
inline constexpr int ZFIN = 8;
inline constexpr int ZRPOS = 9;
inline constexpr int ZDATA = 10;
inline constexpr int ZEOF = 11;

// Positions travel in ZP0..ZP3, least significant first; flags in ZF0 (fourth) and ZF1 (third).
inline constexpr int ZP0 = 0;
inline constexpr int ZP1 = 1;
inline constexpr int ZP2 = 2;
inline constexpr int ZP3 = 3;
inline constexpr int ZF0 = 3;
inline constexpr int ZF1 = 2;

// ZRINIT ZF0 and ZSINIT ZF0 flags; ZRINIT ZF1 bit 0 asks for variable-length headers.
inline constexpr BYTE CANFDX = 0x01;
inline constexpr BYTE CANOVIO = 0x02;
inline constexpr BYTE CANFC32 = 0x20;
inline constexpr BYTE TESCCTL = 0x40;
inline constexpr BYTE CANVHDR = 0x01;

// Results of the receiving operations besides frame types and frame ends.
inline constexpr int ZM_TIMEOUT = -1;
inline constexpr int ZM_BAD_CRC = 'C';   // 67
inline constexpr int ZM_CANCELLED = 'A'; // 65, five CANs inside a sub-packet
inline constexpr int ZM_SUB_TIMEOUT = 'T';
inline constexpr int ZM_BAD_ESCAPE = 'G';
