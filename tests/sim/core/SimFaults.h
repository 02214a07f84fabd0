#pragma once
// Faults the simulated system can be told to make on the wire.
#include <set>
#include <utility>

#include "core/WinTypes.h"

struct SimFaults {
    // Noise written before every frame (it holds a stray 0xBA to exercise resync).
    bool garbageBetweenFrames = false;
    // Each frame is written in pieces of this many bytes, with a pause between, so
    // that it arrives in several TCP segments; 0 writes frames whole.
    int splitFrameBytes = 0;
    int splitPauseMs = 10;
    // Consecutive answer records of one request share a frame while they fit.
    bool twoRecordsPerFrame = false;
    // Requests with these command codes get no answer.
    std::set<WORD> withholdAnswer;
    // Writes with these command codes are answered as refused (result 1) and change
    // nothing; reads of these are refused with status 3.
    std::set<WORD> refuseWrite;
    std::set<WORD> refuseRead;
    // Reads of this command code naming this entry (its leading key byte) are refused with
    // status 3: one answer of a table read missing.
    std::set<std::pair<WORD, WORD>> refuseReadOfEntry;
    // A request with one of these command codes drops the connection instead.
    std::set<WORD> dropOnRequest;
    // The address the system answers from: 31 or 64.
    WORD replyAddress = 31;
};
