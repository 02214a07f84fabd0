#pragma once
// PGM 167, DID/DISA Destination: where DID and DISA calls go when the called party is
// busy, the number is wrong, nobody answers and (from MPB 2.2Fb) the call was forwarded
// to a busy party, each a tone, the attendant or a station group; and whether the VMIB
// plays its prompts in five situations.
#include <array>
#include <optional>

#include "shell/PropertyBasePage.h"

// One destination: its type list ("TONE", "Attendant", "Station Group" travel as 1 to
// 3) and the station group edit, enabled only for "Station Group".
struct DidDisaDestination {
    int typeList;
    int groupEdit;
    const char* label;
    const char* since;  // least MPB version; nullptr for every version
};
inline constexpr DidDisaDestination k167Destinations[] = {
    {1171, 1331, "Busy Destination", nullptr},
    {1170, 1332, "Error Destination", nullptr},
    {1172, 1333, "No Answer Destination", nullptr},
    {1173, 1334, "Fwded Busy Destination", "2.2Fb"},
};
inline constexpr const char* k167Types[] = {"TONE", "Attendant", "Station Group"};
inline constexpr int kStationGroupType = 3;

// One prompt flag, 1 on, 0 off, as a pair of radio buttons.
struct PromptUsage {
    int on;
    int off;
    const char* label;
};
inline constexpr PromptUsage k167Prompts[] = {
    {1349, 1350, "BUSY Prompt Usage"},
    {1351, 1352, "ERROR Prompt Usage"},
    {1353, 1354, "DND Prompt Usage"},
    {1355, 1356, "NO ANSWER Prompt Usage"},
    {1018, 1019, "Attendant Transfer Prompt Usage"},
};

inline constexpr const char* kInvalidStationGroup = "Enter valid station group number";

class C167Page : public CPropertyBasePage {
public:
    static constexpr size_t kDestinations = std::size(k167Destinations);
    static constexpr size_t kPrompts = std::size(k167Prompts);

    C167Page();

    int RequestData() override;
    // Type and group of each destination the version has, then the five prompts; the
    // item counts as read once all of them came.
    int OnReceiveData() override;
    // The whole item: each type with its group (a station group checked, 0 for the other
    // types), then the prompts; refused before a reply has filled the page.
    int ApplyData() override;

    // Per destination: the list's position (-1 none), the type read that no entry
    // stands for, and the station group number.
    std::array<int, kDestinations> m_types{-1, -1, -1, -1};
    std::array<std::optional<int>, kDestinations> m_unshownTypes;
    std::array<int, kDestinations> m_groups{};
    std::array<int, kPrompts> m_prompts{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsPresent(const DidDisaDestination& destination) const;
    void ShowType(size_t index, int type);
    void OnTypeChosen(size_t index);
    void SetPrompt(size_t index, int on);
};
