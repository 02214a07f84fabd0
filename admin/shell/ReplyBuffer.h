#pragma once
// The copy of the last reply that the pages read, with its one read position.
// Every reader stops at the end of what was received: past the end a number
// reads as 0 and a text as empty, and the position never passes the end.
#include "core/CString.h"
#include "core/Collections.h"

class ReplyBuffer {
public:
    // Replaces the buffer with a received reply; the position goes back to the start.
    void Assign(const CDWordArray& reply);
    void Empty();
    const CDWordArray& GetElements() const { return m_replyBuffer; }
    int GetReplyPos() const { return m_replyPos; }

    void ResetReplyCursor() { m_replyPos = 0; }
    unsigned ReadReplyByte();
    // Steps over the echoed item and the status; the -1 is what pages have always been given.
    int SkipReplyHeader();
    // Elements after the item and status; 0 for a reply shorter than that.
    int GetReplyLength() const;
    int ReadReplyBcd();

    // A 0 element ends each text: the system pads its texts with zeros.
    CString ReadReplyText();
    CString ReadReplyString();
    CString ReadReplyChars(int n);
    CString ReadReplyDigits();
    CString ReadReplyDigitsN(int n);

private:
    int Remaining() const { return m_replyBuffer.GetSize() - m_replyPos; }
    DWORD Next() { return Remaining() > 0 ? m_replyBuffer[m_replyPos++] : 0; }

    CDWordArray m_replyBuffer;
    int m_replyPos = 0;
};
