/*
 * Holds the fixed table of systems the simulator can pose as, finds them by name and builds their
 * version texts.
 */
#include "SimModel.h"

#include <array>

namespace {
// The hotel systems are their office models' hardware with other model codes.
constexpr std::array<SimModel, 6> kModels{{
    {"VARO-S", 32, "9000", "2.2Ah", 12, 128, 0x01000000, 0x90000},
    {"VARO-M", 16, "3000", "2.2Ah", 27, 300, 0x10000000, 0x170000},
    {"VARO-L", 96, "6000", "2.2Ah", 54, 600, 0x10000000, 0x280000},
    {"VARO-S-Hotel", 64, "9200", "2.2Ah", 12, 128, 0x01000000, 0x90000},
    {"VARO-M-Hotel", 48, "8000", "2.2Ah", 27, 300, 0x10000000, 0x170000},
    {"VARO-L-Hotel", 112, "6200", "2.2Ah", 54, 600, 0x10000000, 0x280000},
}};
}  // namespace

std::string SimModel::VersionText() const {
    std::string text = "MP";
    // The code goes in as a raw byte: 32 makes a space, so the default model's text is "MP
    // 90002.2Ah".
    text += char(categoryCode);
    text += modelCode;
    text += version;
    return text;
}

// Without the category byte the default model gives "MP90002.2Ah".
std::string SimModel::TransferVersionText() const { return std::string("MP") + modelCode + version; }

const SimModel* FindSimModel(std::string_view name) {
    // Names must match in full, case included.
    for (const SimModel& m : kModels)
        if (name == m.name) return &m;
    return nullptr;
}

const SimModel& DefaultSimModel() { return kModels[0]; }
