/*
 * Splits raw payloads into code, item, operation and data, and frames answers in the matching
 * form. Parsing and answering share the layout given by the form: a fixed record has no length
 * byte, the others carry one after the code. SimRequestsOf runs the same parser over the requests
 * the system holds.
 */
#include "SimRecord.h"

std::optional<SimRequest> ParseSimRequest(const std::vector<BYTE>& p, SimForm form, size_t fixedData) {
    const WORD code = p.size() >= 2 ? WORD(p[0] << 8 | p[1]) : 0;
    if (form == SimForm::Fixed) {
        if (p.size() != 4 + fixedData) return std::nullopt;
        return SimRequest{code, p[2], p[3], std::vector<BYTE>(p.begin() + 4, p.end())};
    }
    // The length byte counts item, operation and data: 22 15 02 03 00 is five bytes, and 5 - 3
    // gives 2. A laid-out record skips this check.
    if (p.size() < 5 || (form == SimForm::Counted && size_t(p[2]) != p.size() - 3)) return std::nullopt;
    return SimRequest{code, p[3], p[4], std::vector<BYTE>(p.begin() + 5, p.end())};
}

bool SimRefuses(const SimSystem& system, WORD code, BYTE op) {
    const SimFaults faults = system.Faults();
    if (op == kSimRead) return faults.refuseRead.count(code) != 0;
    if (op == kSimWrite) return faults.refuseWrite.count(code) != 0;
    return false;
}

void SimAnswer::Result(BYTE item, WORD result, std::vector<BYTE> before) {
    // The result goes last, high byte first, so in a fixed answer the bytes before it plus two
    // must fit m_fixedData, or Record cuts it off.
    before.push_back(BYTE(result >> 8));
    before.push_back(BYTE(result));
    Record(item, kSimStatusWriteAnswer, before);
}

void SimAnswer::Record(BYTE item, BYTE status, const std::vector<BYTE>& data) {
    std::vector<BYTE> record{BYTE(m_code >> 8), BYTE(m_code)};
    if (m_form == SimForm::Fixed) {
        record.insert(record.end(), {item, status});
        for (size_t i = 0; i < m_fixedData; ++i) record.push_back(i < data.size() ? data[i] : BYTE(0));
    } else {
        record.insert(record.end(), {BYTE(data.size() + 2), item, status});
        record.insert(record.end(), data.begin(), data.end());
    }
    m_ctx.Reply(std::move(record));
}

std::vector<SimRequest> SimRequestsOf(const SimSystem& system, WORD code, size_t from) {
    std::vector<SimRequest> out;
    const std::optional<SimForm> form = SimRequestFormOf(code);
    if (!form) return out;
    const auto requests = system.Requests();
    for (size_t i = from; i < requests.size(); ++i) {
        const auto& p = requests[i];
        if (p.size() < 2 || WORD(p[0] << 8 | p[1]) != code) continue;
        // A fixed record's width is its code's: what follows the operation, whatever it is.
        const size_t fixedData = *form == SimForm::Fixed && p.size() >= 4 ? p.size() - 4 : 2;
        // A fixed payload under four bytes gets width 2, which needs six bytes, so the parser
        // rejects it.
        if (auto record = ParseSimRequest(p, *form, fixedData)) out.push_back(std::move(*record));
    }
    return out;
}
