#pragma once
// PGM 140, CO Service Type: the service type of a CO line range, one radio per type,
// written by Apply; beside each radio a button that reads the type's sub-attributes
// and edits them in a dialog of its own (CNormalCoDlg, CAnalogDidDlg, CTieLineDlg),
// which writes them on OK. Nothing is read until a range is chosen with "Setting".
#include <vector>

#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

class C140Page : public CPropertyBasePage {
public:
    C140Page();

    int RequestData() override;
    int ApplyData() override;
    int OnReceiveData() override;

    int m_from = 0;
    int m_to = 0;
    // 0 before a reply checked a radio; 1 to 5 for the radios in order.
    int m_type = 0;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int item) override;

private:
    void ChooseRange();
    void ReadServiceType(int from, int to);
    void ChooseType(int index);
    void ReadSubAttributes(int index);
    void EnableTypeButtons(int enabledIndex);

    // The last sub-attribute reply, kept for its dialog: its range and data bytes.
    int m_subFrom = 0;
    int m_subTo = 0;
    std::vector<BYTE> m_subBytes;
};

// DISA service and voice announcement of day, night and weekend: nine bytes, every
// third a spare 0.
class CNormalCoDlg : public CDialog {
public:
    explicit CNormalCoDlg(CWnd* parent = nullptr);
    int m_from = 0;
    int m_to = 0;
    std::vector<BYTE> m_bytes;  // in: as read; out after IDOK: as written

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Start signal and VMIB message of an Analog DID line.
class CAnalogDidDlg : public CDialog {
public:
    CAnalogDidDlg(const CStringArray& refusedDigits, CWnd* parent = nullptr);
    int m_from = 0;
    int m_to = 0;
    std::vector<BYTE> m_bytes;  // signal (1 to 3), VMIB (0 none, 1 to 70)

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    const CStringArray& m_refusedDigits;
};

// The TIE line type, codes 2 to 6 for "RD" to "EM-I" both ways.
class CTieLineDlg : public CDialog {
public:
    explicit CTieLineDlg(CWnd* parent = nullptr);
    int m_from = 0;
    int m_to = 0;
    std::vector<BYTE> m_bytes;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Our own refusal: Apply after a reply whose type no radio shows would make the lines
// Normal CO unasked.
inline constexpr const char* kSelectServiceType = "Select the CO service type first.";
inline constexpr const char* kInvalidVmib = "You must enter a valid VMIB number!";
