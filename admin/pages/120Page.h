#pragma once
// PGM 120, the ICM tenancy groups: per group its attendant station and the access
// groups it may reach. The page reads nothing when shown: "Get Data" reads the group
// chosen, Apply writes it.
#include <vector>

#include "shell/PropertyBasePage.h"

inline constexpr int kTenancyGroupList = 1133;
inline constexpr int kTenancyAttendant = 1135;
inline constexpr int kTenancySetAccessGroup = 1136;
inline constexpr int kTenancyGetData = 1137;

class C120Page : public CPropertyBasePage {
public:
    C120Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

    // Tenancy groups and access flags: 5 on VARO-S, 15 on every other model.
    static int GroupCountOf(int systemCategory);
    const std::vector<int>& Flags() const { return m_flags; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnGetData();
    void OnSetAccessGroup();
    // The flags the reply, the dialog and the write count, by the raw category code.
    int FlagCount() const;
    // The chosen tenancy group from 0; with none chosen, the refusal has been shown.
    int ChosenGroup() const;

    std::vector<int> m_flags;
};
