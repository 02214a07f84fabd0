#pragma once
// Request and answer records as the system reads and writes them, for every command
// group of the programming items: the parsing of a fixed or counted request, the
// answer records, and the faults that refuse a read or a write.
#include <optional>
#include <vector>

#include "core/SimSystem.h"

// Counted: code, length (the bytes after it), item, operation, data. Fixed: code,
// item, operation and a set number of data bytes, no length; answered alike (item,
// status and the same number of bytes). Laid out: a counted record whose length byte
// the system does not read; it takes every byte after the operation and judges their
// number by the item's layout. Answered as a counted record.
enum class SimForm : BYTE { Counted, Fixed, LaidOut };

inline constexpr BYTE kSimRead = 0x00;
inline constexpr BYTE kSimWrite = 0x10;
inline constexpr BYTE kSimStatusData = 0x00;
inline constexpr BYTE kSimStatusWriteAnswer = 0x10;
// What a read refused by SimFaults::refuseRead answers.
inline constexpr BYTE kSimStatusRefused = 0x03;
inline constexpr WORD kSimResultOk = 0;
inline constexpr WORD kSimResultRefused = 1;

struct SimRequest {
    WORD code = 0;
    BYTE item = 0;
    BYTE op = 0;
    std::vector<BYTE> data;
};

// The record of payload in the given form; none when it is malformed (too short,
// or a length that is not the bytes that follow it).
std::optional<SimRequest> ParseSimRequest(const std::vector<BYTE>& payload, SimForm form, size_t fixedData = 2);

// Whether the faults refuse this operation of code: refuseRead for a read,
// refuseWrite for a write.
bool SimRefuses(const SimSystem& system, WORD code, BYTE op);

// The answers to one request, all of one reply code.
class SimAnswer {
public:
    SimAnswer(SimRequestContext& ctx, WORD replyCode, SimForm form, size_t fixedData = 2)
        : m_ctx(ctx), m_code(replyCode), m_form(form), m_fixedData(fixedData) {}

    // Status 0 and the data (a fixed answer padded or cut to its size).
    void Data(BYTE item, const std::vector<BYTE>& data) { Record(item, kSimStatusData, data); }
    // A refusal status; padding fills the record up to what the host reads of it.
    void Refuse(BYTE item, BYTE status, const std::vector<BYTE>& padding = {}) { Record(item, status, padding); }
    // Status 0x10, the bytes before, then the 16-bit result.
    void Result(BYTE item, WORD result, std::vector<BYTE> before = {});

private:
    void Record(BYTE item, BYTE status, const std::vector<BYTE>& data);

    SimRequestContext& m_ctx;
    WORD m_code;
    SimForm m_form;
    size_t m_fixedData;
};

// The form of the request record of code, as the system's handlers read it; none
// for a code no handler reads as a record (SimHandlerTable.cpp).
std::optional<SimForm> SimRequestFormOf(WORD code);
// Every request of code that reached the system from request index `from` on, read
// as records (malformed counted ones left out; a fixed one keeps what follows its operation).
std::vector<SimRequest> SimRequestsOf(const SimSystem& system, WORD code, size_t from = 0);
