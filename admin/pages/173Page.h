#pragma once
// PGM 173, PLA Priority: the priority (1 to 4) of four call types. The read shows all
// four with every list disabled; a radio chooses the call type whose list opens, and
// Apply writes that one type's priority and reads the item again.
#include <array>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM173 = 174;  // PLA Priority

struct PlaCallType {
    const char* label;
    int radio;
    int list;  // "1" to "4": the priority is the entry's position + 1
};
// Call types 1 to 4, in the order of the item's data.
inline constexpr PlaCallType k173CallTypes[] = {
    {"XFR", 1010, 1181},
    {"REC", 1011, 1182},
    {"INC", 1012, 1183},
    {"QUE", 1013, 1184},
};

inline constexpr const char* kSelectCallType = "Select the call type first.";

class C173Page : public CPropertyBasePage {
public:
    C173Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // 1 to 4 once a radio has been clicked; 0 before.
    int m_callType = 0;

protected:
    BOOL OnInitDialog() override;

private:
    void ChooseCallType(int type);
    int Read();

    // The priorities read, written back for a list that shows no entry for its value.
    std::array<int, std::size(k173CallTypes)> m_read{};
};
