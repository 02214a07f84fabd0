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

    int WriteLink(const BYTE* data, int count) override {
        written.insert(written.end(), data, data + count);
        writeSizes.push_back(count);
        return 1;
    }
    int readline() override {
        if (input.empty()) return -1;
        int b = input.front();
        input.pop_front();
        return b;
    }
    int ClearRxBuffer() override {
        input.clear();
        return 0;
    }
    void LogLine(const CString& text) override { log.push_back(text.str()); }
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
    std::deque<int> input;
    std::vector<std::string> log;
    bool sending = false;
};

inline std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }
