#pragma once
// PGM 340, the network settings of one VoIP interface board (VOIB): its four addresses,
// from MPB 2.0Ba its codec, gain and three TOS choices, and a trace password. The page
// reads nothing when shown; "Get Selected Board" reads the board chosen, Apply writes
// it, each only for a slot the rack slot table shows holding a VOIB.
#include <array>
#include <optional>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM340 = 315;  // VOIB IP Setting

inline constexpr int kVoipBoardList = 1165;
inline constexpr int kVoipGetBoard = 1344;
// IP address, gateway, subnet mask, DNS address: in the order of the record.
inline constexpr int kVoipAddresses[] = {1022, 1024, 1025, 1023};
inline constexpr int kVoipPassword = 1343;
inline constexpr int kVoipPasswordLength = 10;
// Default CODEC, Default Gain, No Delay, Throughput, Reliability: in the order of the record.
inline constexpr int kVoipSettings[] = {1456, 1457, 1458, 1459, 1460};

class C340Page : public CPropertyBasePage {
public:
    C340Page();

    // Reads nothing: a board is read when chosen.
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnGetBoard();
    void OnBoardChosen();

    // From 2.2Aa the list shows rack slots numbered from 1, below it boards from 0.
    bool BySlot() const;
    bool HasSettings() const;
    // The VOIB check on the slot of the list position; false (with its message) for another.
    bool IsVoib(int position) const;
    int SelectedPosition() const;

    // Per setting list, a value read that no entry stands for, written back as read.
    std::array<std::optional<int>, 5> m_unshown;
};
