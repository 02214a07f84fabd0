#pragma once
// PGM 233, Weekly Time Table: when day, night and weekend service start on each weekday,
// in 16 weekly time tables numbered from 0. Nothing is read when shown and Apply writes
// nothing: the operator chooses a table and a weekday and presses "Select"; the reply
// opens CWeekTimeDlg, whose OK writes the record at once under the reply's table and
// weekday.
#include <array>

#include "core/CString.h"
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM233 = 202;
inline constexpr UINT IDD_WEEK_TIME = 294;

// The page.
inline constexpr int IDC_WEEK_TABLE = 1165;
inline constexpr int IDC_WEEK_DAY = 1130;  // the dialog's weekday list too
inline constexpr int IDC_WEEK_SELECT = 1308;
inline constexpr int kWeekTimeTables = 16;

inline constexpr const char* kChooseTableIndex = "You must choose table index";
inline constexpr const char* kChooseDayIndex = "You must choose day index";

// The dialog's hour and minute lists of day, night and weekend service, in the order the
// record carries their start times.
struct StartTimeLists {
    int hour;
    int minute;
    const char* group;
};
inline constexpr std::array<StartTimeLists, 3> kStartTimeLists{{
    {1163, 1164, "Day Start Time"},
    {1165, 1166, "Night Start Time"},
    {1168, 1170, "Weekend Start Time"},
}};
inline constexpr int kStartTimeChars = 2;

// A start time travels as hour x 100 + minute (8:30 is 830); 0xFFFF is none, shown as two
// empty texts.
inline constexpr WORD kNoStartTime = 0xFFFF;
struct StartTimeTexts {
    CString hour;
    CString minute;
};
StartTimeTexts StartTimeToTexts(WORD time);
// None unless both texts hold something: an hour without a minute is no time.
WORD StartTimeFromTexts(const StartTimeTexts& texts);

class C233Page : public CPropertyBasePage {
public:
    C233Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void OnSelect();

    // The record of the last reply, written back under its table.
    int m_table = 0;
    int m_weekday = 0;
    std::array<WORD, 3> m_starts{kNoStartTime, kNoStartTime, kNoStartTime};
};

// One weekday's start times. The weekday list only shows the record's day: in m_weekday
// the reply's code, out after IDOK the code to write (the one read when the list holds
// no entry for it). m_times in and out as the hour and minute lists show them. OK stays
// open on an hour above 23, a minute above 59 or a text that is no number, naming the list.
class CWeekTimeDlg : public CDialog {
public:
    explicit CWeekTimeDlg(CWnd* parent = nullptr);

    int m_weekday = 0;
    std::array<StartTimeTexts, 3> m_times;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
