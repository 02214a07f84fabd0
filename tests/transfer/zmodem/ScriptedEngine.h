#pragma once
// An engine whose link is two byte queues: what it writes, and what it will read.
#include <deque>
#include <string>
#include <vector>

#include "common/zmodem/ZmodemEngine.h"

class ScriptedEngine : public CZmodemEngine {
public:
    using CZmodemEngine::FlushOutput;
    using CZmodemEngine::PutEscaped;
    using CZmodemEngine::PutEscapedBlock;

    int WriteLink(const BYTE* data, int count) override {
        written.insert(written.end(), data, data + count);
        writeSizes.push_back(count);
        return 1;
    }
    int readline() override {
        writtenAtRead.push_back(written.size());
        if (input.empty()) return -1;
        int b = input.front();
        input.pop_front();
        return b;
    }
    // With block set, the link hands over up to that many bytes at a time, as a socket does.
    int ReadBlock(BYTE* buffer, int capacity) override {
        if (block <= 0) return CZmodemEngine::ReadBlock(buffer, capacity);
        writtenAtRead.push_back(written.size());
        int n = 0;
        while (n < capacity && n < block && !input.empty()) {
            buffer[n++] = BYTE(input.front());
            input.pop_front();
        }
        return n > 0 ? n : -1;
    }
    int ClearRxBuffer() override {
        input.clear();
        DropBuffered();
        return 0;
    }
    void LogLine(const CString& text) override { log.push_back(text.str()); }
    int GatherLimit() override { return gather; }
    bool IsSending() const override { return sending; }

    void Feed(const std::vector<BYTE>& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    void Feed(const std::string& bytes) {
        for (char c : bytes) input.push_back(BYTE(c));
    }
    std::vector<BYTE> Take() {
        std::vector<BYTE> out;
        out.swap(written);
        writeSizes.clear();
        return out;
    }

    std::vector<BYTE> written;
    std::vector<int> writeSizes;
    std::vector<std::size_t> writtenAtRead;  // bytes written when each read began
    std::deque<int> input;
    std::vector<std::string> log;
    bool sending = false;
    int block = 0;
    int gather = 0;  // the output buffer's gather limit: 0 writes every frame at once
};

inline std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }
