#include "ModelChecks.h"

#include <cstring>

#include "common/app/TransferProfile.h"

namespace ModelChecks {
namespace {

constexpr const char* IS_S = "This is VARO-S system. Select the proper system again";
constexpr const char* IS_M = "This is VARO-M system. Select the proper system again";
constexpr const char* IS_L = "This is VARO-L system. Select the proper system again";
constexpr const char* IS_MX = "This is VARO-M Exp system. Select the proper system again";

// A refused model character for a System Type, with its text on each link.
struct ModelRow {
    int systemType;
    char model;  // V[2]
    const char* text[3];  // Serial, Lan, Isdn
};

// Mertok numbers VARO-M 0, VARO-MX 1, VARO-S 2.
constexpr ModelRow MERTOK_MODELS[] = {
    {0, '9', {IS_S, IS_S, IS_S}},
    {0, '6', {IS_L, IS_L, IS_MX}},
    {1, '9', {IS_S, IS_S, IS_S}},
    {1, '3', {IS_M, IS_M, IS_M}},
    {2, '3', {IS_M, IS_M, IS_M}},
    {2, '6', {IS_L, IS_MX, IS_MX}},
};

// Pellan numbers VARO-M 0, VARO-S 1, VARO-MX 2.
constexpr ModelRow PELLAN_MODELS[] = {
    {0, '9', {IS_S, IS_S, IS_S}},
    {0, '6', {IS_MX, IS_L, IS_L}},
    {1, '3', {IS_M, IS_M, IS_M}},
    {1, '6', {IS_MX, IS_MX, IS_MX}},
    {2, '9', {IS_S, IS_S, IS_S}},
    {2, '3', {IS_M, IS_M, IS_M}},
};

// A refusal of the upload: F[fileAt] and V[systemAt] as given, for the System Types in types.
struct UploadRow {
    unsigned types;  // bit n: System Type n
    int fileAt;
    char fileChar;
    int systemAt;
    char systemChar;
    const char* text;
};

constexpr UploadRow UPLOADS[] = {
    {0b111, 3, '0', 3, '1', "You're not allowed to upload KM40T file to KM41T system"},
    {0b001, 2, '3', 2, '8', "This is VARO-M Hotel system. Select the Hotel file again"},
    {0b001, 2, '8', 2, '3', "This is VARO-M Office system. Select the Office file again"},
    {0b110, 3, '0', 3, '2', "This is Hotel system. Select the Hotel file again"},
    {0b110, 3, '2', 3, '0', "This is Office system. Select the Office file again"},
};

// The character at a position of a text, 0 past its end: a short text matches nothing.
char At(const char* text, int position) {
    if (!text) return 0;
    return std::strlen(text) > size_t(position) ? text[position] : 0;
}

// The model V[2] names, for the model check: a VARO-M Hotel system ('8') is refused
// wherever a VARO-M ('3') is, with the same text.
char CheckedModel(const char* version) {
    const char model = At(version, 2);
    return model == '8' ? '3' : model;
}

}  // namespace

const char* ModelRefusal(Tool tool, Link link, int systemType, const char* version) {
    const char model = CheckedModel(version);
    auto find = [&](const auto& rows) -> const char* {
        for (const ModelRow& row : rows)
            if (row.systemType == systemType && row.model == model) return row.text[int(link)];
        return nullptr;
    };
    return tool == Tool::Mertok ? find(MERTOK_MODELS) : find(PELLAN_MODELS);
}

void StoreVersionType(const char* version) {
    if (At(version, 2) != '9') return;
    const char type = At(version, 3);
    if (type == '0' || type == '1') TransferProfile::Write(TransferProfile::VersionType, type - '0');
}

const char* UploadRefusal(int systemType, const char* fileVersion, const char* systemVersion) {
    if (systemType < 0 || systemType > 2) return nullptr;
    for (const UploadRow& row : UPLOADS) {
        if (!(row.types & (1u << systemType))) continue;
        if (At(fileVersion, row.fileAt) == row.fileChar && At(systemVersion, row.systemAt) == row.systemChar)
            return row.text;
    }
    return nullptr;
}

}  // namespace ModelChecks
