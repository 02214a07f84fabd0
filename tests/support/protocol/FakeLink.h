/*
 * Open and Close count their calls and switch the connected flag, while Send copies the bytes into
 * writes before it calls onSend. FramePayloads later runs those copies through the link's frame
 * parser, so a test can compare payloads without knowing the framing.
 */
#pragma once
// A link that keeps what is written to it and answers as a test tells it.
#include <functional>
#include <vector>

#include "link/Link.h"
#include "link/LinkFrameParser.h"

class FakeLink : public CLink {
public:
    int Open() override {
        ++opens;
        // A refused open leaves connected as it was, so it does not count as a disconnect.
        if (openResult) connected = 1;
        return openResult;
    }
    void Close() override {
        ++closes;
        connected = 0;
    }
    int Send(const BYTE* bytes, int count) override {
        writes.emplace_back(bytes, bytes + count);
        // The callback runs before sendResult is read, so it can still change the answer to this
        // very send.
        if (onSend) onSend(bytes, count);
        return sendResult;
    }
    int IsConnected() override { return connected; }
    int Setting() override {
        ++settings;
        return settingResult;
    }
    int WritePauseMs() const override { return pauseMs; }
    unsigned GetBytesPerSecond() override { return bytesPerSecond; }
    void SetPacing(int pause, unsigned maxWrite) override {
        pacingPause = pause;
        pacingMaxWrite = maxWrite;
    }

    // The payloads of the frames written, in order.
    std::vector<std::vector<BYTE>> FramePayloads() const {
        std::vector<std::vector<BYTE>> out;
        CLinkFrameParser parser([&](WORD, const BYTE* p, int n) { out.emplace_back(p, p + n); });
        for (const auto& w : writes) parser.Feed(w.data(), int(w.size()));
        return out;
    }

    int openResult = 1;
    int sendResult = 1;
    int settingResult = 1;
    int connected = 0;
    int pauseMs = 0;
    unsigned bytesPerSecond = 0;
    int pacingPause = -1;
    unsigned pacingMaxWrite = 99;
    int opens = 0;
    int closes = 0;
    int settings = 0;
    std::vector<std::vector<BYTE>> writes;
    std::function<void(const BYTE*, int)> onSend;
};
