#pragma once
// Command group 0x22 as the system answers it: the station ID type with its associated
// station, the station attributes I, II and III, the ISDN station attributes and the
// 48 flexible buttons, kept per station in the keyed store. A request
// names a station range; a write sets every station of the range, a read answers
// with the values of the range's first station. How many values a station holds
// depends on the model and the MPB version.
#include <optional>
#include <string>

#include "core/SimModel.h"
#include "core/SimRecord.h"

namespace SimStnHandler {
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read whose range holds no station.
inline constexpr BYTE kStatusNoSuchStation = 2;

// The bytes one station holds for the attributes of request code, on a system of
// model with the MPB version text given (its last five characters, as "2.2Ah").
size_t ValueCount(WORD code, const SimModel& model, const std::string& versionText);

void Handle(SimRequestContext& ctx);
// The form of the request record of code; none for a code the group does not have.
std::optional<SimForm> FormOf(WORD code);
}  // namespace SimStnHandler
