#include "ReplyBuffer.h"

#include <algorithm>
#include <string_view>

namespace {
// The two digit readers have always differed on 14 and 15: pages that show a
// number up to its end read 14 as 'D' and know 'F'; pages that read a fixed
// field read 14 as 'E' and have no letter for 15.
constexpr std::string_view kDigitsToEnd = "0*#PDF";
constexpr std::string_view kDigitsOfField = "0*#PE";

char DigitChar(DWORD code, std::string_view lettersFrom10) {
    if (code >= 10 && code - 10 < lettersFrom10.size()) return lettersFrom10[code - 10];
    return char(BYTE('0' + code));
}

char AsChar(DWORD element) { return char(BYTE(element)); }
}  // namespace

void ReplyBuffer::Assign(const CDWordArray& reply) {
    m_replyBuffer = reply;
    m_replyPos = 0;
}

void ReplyBuffer::Empty() {
    m_replyBuffer.RemoveAll();
    m_replyPos = 0;
}

unsigned ReplyBuffer::ReadReplyByte() { return Next(); }

int ReplyBuffer::SkipReplyHeader() {
    m_replyPos += std::min(2, Remaining());
    return -1;
}

int ReplyBuffer::GetReplyLength() const { return std::max(0, m_replyBuffer.GetSize() - 2); }

int ReplyBuffer::ReadReplyBcd() {
    const DWORD value = Next();
    // The hex digits read as decimal, 0xA standing for 0; B to F end the number.
    int shift = 28;
    while (shift > 0 && ((value >> shift) & 0xF) == 0) shift -= 4;
    int result = 0;
    for (; shift >= 0; shift -= 4) {
        const DWORD nibble = (value >> shift) & 0xF;
        if (nibble > 0xA) break;
        result = result * 10 + int(nibble == 0xA ? 0 : nibble);
    }
    return result;
}

CString ReplyBuffer::ReadReplyText() { return ReadReplyChars(Remaining()); }

CString ReplyBuffer::ReadReplyString() {
    CString text;
    while (Remaining() > 0) {
        const DWORD element = Next();
        if (element == 0) break;
        text += AsChar(element);
    }
    return text;
}

CString ReplyBuffer::ReadReplyChars(int n) {
    CString text;
    bool ended = false;
    for (int i = std::min(n, Remaining()); i > 0; --i) {
        const DWORD element = Next();
        ended = ended || element == 0;
        if (!ended) text += AsChar(element);
    }
    return text;
}

CString ReplyBuffer::ReadReplyDigits() {
    CString text;
    while (Remaining() > 0 && m_replyBuffer[m_replyPos] != 0) text += DigitChar(Next(), kDigitsToEnd);
    return text;
}

CString ReplyBuffer::ReadReplyDigitsN(int n) {
    CString text;
    for (int i = std::min(n, Remaining()); i > 0; --i) {
        const DWORD code = Next();
        if (code != 0) text += DigitChar(code, kDigitsOfField);
    }
    return text;
}
