#pragma once
// The decoded values of one reply, one DWORD per value (a byte as 0-255, a 16-bit
// field as 0-65535). Made by a receiver for each message that carries one; the
// window that receives the message owns it.
#include "core/Collections.h"

class CReplyArray : public CDWordArray {
public:
    void AddByte(int index, BYTE value) { SetAtGrow(index, value); }
    void AddWord(int index, WORD value) { SetAtGrow(index, value); }
};
