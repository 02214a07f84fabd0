#pragma once
// PGM 115, Flex Buttons Assignment: the 48 flexible buttons of the keysets of a station
// range, one reply per button. A button is edited in CSetFlexButtonDlg and written at
// once to the whole range, then all 48 are read again; Apply writes nothing.
//
// A button type is a record of 115.dat, addressed by its position (the type index, the
// dialog's rules) and by its code (the wire's). Our files keep these pairs:
//   index  0 code  0 none            index 11 code 13 page zone (115_1.dat)
//   index  3 code  1 loop, data 0    index 12 code 14 pickup type (115_2.dat)
//   index  4 code  5 station         index 13 code 19 no data
//   index  5 code  6 feature         index 16 code 18 no data, written as 0
//   index 10 code 12 station group   index 17 code 10 text
//   index 19 code  6 ACD status      index 18 code 11 text, from 2.2Ba
//   index 20 code  4 no data shown   index 21 code 20 not selectable
// The codes 0, 1 and 19 carry no data in a reply, 5 a station in packed decimal, 6 a
// feature code, 10 and 11 text; every other code one number. The ACD status button
// is written as feature 139.
#include <memory>

#include "shell/DataTable.h"
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

namespace flexbutton {
// Type indexes with rules of their own.
inline constexpr int kNone = 0;
inline constexpr int kLoop = 3;
inline constexpr int kStation = 4;
inline constexpr int kFeature = 5;
inline constexpr int kStationGroup = 10;
inline constexpr int kPageZone = 11;
inline constexpr int kPickup = 12;
inline constexpr int kFirstWithoutData = 13;
inline constexpr int kZeroData = 16;
inline constexpr int kText = 17;
inline constexpr int kSecondText = 18;
inline constexpr int kAcdStatus = 19;
inline constexpr int kLastWithoutData = 20;
inline constexpr int kNotSelectable = 21;
// Type codes with rules of their own in a reply.
inline constexpr int kCodeNone = 0;
inline constexpr int kCodeLoop = 1;
inline constexpr int kCodeStation = 5;
inline constexpr int kCodeFeature = 6;
inline constexpr int kCodeText = 10;
inline constexpr int kCodeSecondText = 11;
inline constexpr int kCodeNoData = 19;
// A type whose data the page never shows.
inline constexpr int kCodeHiddenData = 4;
// Features with an extra value from 2.2Ba, and the ACD status feature.
inline constexpr int kUcdDnd = 87;
inline constexpr int kPreselectedMessage = 51;
inline constexpr int kCustomMessage = 52;
inline constexpr int kAcdStatusFeature = 139;
inline constexpr int kHighestMessageIndex = 20;
inline constexpr WORD kMessageActivation = 0xFFFF;
// The most characters a text button takes: what one request frame carries after the
// range and the two words.
inline constexpr int kMaxText = 50;

// The name of a feature code ("Different Ring"); empty for a code without one.
const char* FeatureName(int code);
// The Data column of a feature button; extra is only there from 2.2Ba.
CString FeatureText(int code, bool hasExtra, WORD extra);
}  // namespace flexbutton

class C115Page : public CPropertyBasePage {
public:
    C115Page();

    int RequestData() override;
    int OnReceiveData() override;

    static constexpr int kButtons = 48;

    int m_from = 0;
    int m_to = 0;
    CString m_keysetId;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListCtrl* List() const;
    void InsertRows();
    void ChangeRange();
    void EditButton();
    int Read(int from, int to);
    void EnableEditing(bool enable);

    std::unique_ptr<CDataTable> m_types;
    std::unique_ptr<CDataTable> m_pageZones;
    std::unique_ptr<CDataTable> m_pickups;
};

// The type and data of one flexible button; the page presets the type index, choice
// code, data and text, and reads them (with the feature code and extra value) after OK.
class CSetFlexButtonDlg : public CDialog {
public:
    // logon: the version and category of the connected system, the station numbers.
    explicit CSetFlexButtonDlg(const CLogonState& logon, CWnd* parent = nullptr);

    WORD m_extra = 0;
    WORD m_featureCode = 0;
    std::unique_ptr<CDataTable> m_types;
    std::unique_ptr<CDataTable> m_pageZones;
    std::unique_ptr<CDataTable> m_pickups;
    int m_typeIndex = -1;
    int m_choiceCode = 0;
    int m_data = 0;
    CString m_text;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnTypeChosen();
    void EnableData(bool number, bool choice);
    void FillChoices(int typeIndex);
    // The feature entry from 2.2Ba, by its decimal text; false after a refusal.
    bool TakeFeature();
    bool TakeChoice(const CDataTable* table, int highest, const char* refusal);
    const CLogonState& Logon() const { return m_logon; }

    const CLogonState& m_logon;
};
