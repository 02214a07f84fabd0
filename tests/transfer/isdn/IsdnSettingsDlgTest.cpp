// The ISDN settings dialog and its warning, opened as a person would from the user
// information step's Settings button, and run on their own in each tool.
#include <gtest/gtest.h>

#include "transfer/WizardFixture.h"
#include "common/isdn/IsdnDialogIds.h"
#include "common/isdn/IsdnTimingDlg.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;

// Opens the ISDN settings dialog through scripted handlers, each registered for a dialog template
// and run when that dialog comes up. The first test reaches it from the wizard, the second runs it
// alone for a table of cases. Both judge the outcome by the process-wide table that
// GetIsdnTimingTable returns, so SettingsRun sets that table before each case and puts a default
// one back after it.
constexpr UINT kSystem = 161, kLink = 155, kUser = 129;
// The controls of a phase are found by adding the phase number to the first id of their group. The
// same offsets serve IDC_RETRY_FIRST.
constexpr int kChecksumWait = IDC_WAIT_FIRST + ISDN_PHASE_CHECKSUM;

// Returns -2 when the dialog has no such control, which keeps that apart from the -1 of a combo
// box without a selection. The cast is unchecked, so the id must be that of a combo box.
int Selection(DialogDriver& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.Window().GetDlgItem(id));
    return combo ? combo->GetCurSel() : -2;
}

IsdnTimingTable WithChecksumWait(int seconds) {
    IsdnTimingTable table;
    table.waitSeconds[ISDN_PHASE_CHECKSUM] = seconds;
    return table;
}

TEST(IsdnSettingsDialog, SettingsButtonOpensItShowingTheDefaultsAndTakesATraceLevelWithoutWarning) {
    WizardRun run(MertokTool());
    run.Expect(kSystem, [](DialogDriver& d) { d.Ok(); });
    run.Expect(kLink, [](DialogDriver& d) {
        d.Click(1026);  // ISDN
        d.Ok();
    });
    run.Expect(kUser, [](DialogDriver& d) {
        d.Click(4);  // "S&ettings"
        d.Cancel();
    });
    run.Expect(IDD_ISDN_TIMING, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), " ISDN Settings - Mertok VAROM/VAROMX/VAROS B.0Bd");
        // The waiting times are listed from 1 s upwards, so the index is the seconds less one: 10
        // s stands at 9.
        EXPECT_EQ(Selection(d, IDC_WAIT_FIRST), 9) << "line connection 10 s";
        EXPECT_EQ(Selection(d, kChecksumWait), 19) << "checksum 20 s";
        EXPECT_EQ(Selection(d, IDC_RETRY_FIRST + ISDN_PHASE_OTHERS), 6);
        EXPECT_EQ(Selection(d, IDC_RETRY_FIRST + ISDN_PHASE_LINE_DISCONNECTION), 1);
        EXPECT_TRUE(d.IsChecked(IDC_TRACE_MINIMUM));
        EXPECT_EQ(d.Text(IDC_WAIT_FIRST + ISDN_PHASE_OTHERS), "5");
        Picture(d, "mertok-isdn-settings.png");
        d.Click(IDC_TRACE_ALL_DETAILS);
        d.Ok();
    });
    EXPECT_EQ(run.Run(), 0);
    IsdnTimingTable expected;
    expected.traceLevel = ISDN_TRACE_ALL_DETAILS;
    // The wizard was cancelled at its own step, yet the trace level stays, because the settings
    // dialog's OK had already stored it.
    EXPECT_EQ(GetIsdnTimingTable(), expected);
    for (const auto& record : run.dialogs.Records()) EXPECT_NE(record.templateId, IDD_DEFAULTS_WARNING);
}

// Runs the settings dialog of a tool on its own, the table starting as given.
struct SettingsRun {
    SettingsRun(const TransferTool& tool, const IsdnTimingTable& start) : fixture(tool) {
        tool.registerTemplates();
        SetIsdnTimingTable(start);
    }
    // The table outlives the dialog, so without this the next test would start from the values of
    // this case.
    ~SettingsRun() { SetIsdnTimingTable({}); }
    int Run() {
        CIsdnTimingDlg dialog;
        return dialog.DoModal();
    }
    ToolFixture fixture;
    platform::ScriptedDialogs dialogs;
};

// The cases show that a changed waiting time brings the warning when it differs from the default.
// Going back to the default, or confirming a non-default table as it was, brings none.
TEST(IsdnSettingsDialog, OtherValuesThanTheDefaultsAreTakenOnlyAfterTheWarning) {
    struct Case {
        const char* what;
        const TransferTool& tool;
        IsdnTimingTable start;
        // Index 29 picks 30 s and 19 picks 20 s; -1 leaves the combo box alone.
        int checksumIndex;      // chosen in the dialog
        bool setDefaults;       // "&Set defaults" pressed first
        int warningAnswer;      // 0: no warning expected
        bool closedWithOk;
        IsdnTimingTable after;
    } cases[] = {
        {"30 s, Yes", MertokTool(), {}, 29, false, IDOK, true, WithChecksumWait(30)},
        {"30 s, No keeps the dialog open", PellanTool(), {}, 29, false, IDCANCEL, false, {}},
        {"back to the default from 30 s stores the default", MertokTool(), WithChecksumWait(30), 19, false, 0, true,
         {}},
        {"unchanged non-default values", PellanTool(), WithChecksumWait(30), 29, false, 0, true, WithChecksumWait(30)},
        {"set defaults, then cancel", MertokTool(), WithChecksumWait(30), -1, true, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRun run(c.tool, c.start);
        bool warned = false;
        run.dialogs.Expect(IDD_ISDN_TIMING, [&](DialogDriver& d) {
            // This case never presses OK and still ends with the default table, so the button
            // itself stores the defaults and the Cancel below does not undo them.
            if (c.setDefaults) d.Click(IDC_SET_DEFAULTS);
            if (c.checksumIndex >= 0) d.ChooseComboIndex(kChecksumWait, c.checksumIndex);
            if (!c.setDefaults) d.Ok();
            // A modal result of -1 means the dialog is still open, as after a No to the warning.
            // It must then be cancelled here, or DoModal would not return.
            if (d.Dialog()->GetModalResult() == -1) {
                if (!c.setDefaults) {
                    EXPECT_EQ(GetIsdnTimingTable(), c.start) << "nothing taken while the dialog stays open";
                }
                d.Cancel();
            }
        });
        if (c.warningAnswer) {
            run.dialogs.Expect(IDD_DEFAULTS_WARNING, [&](DialogDriver& d) {
                warned = true;
                // The tool is recognised by its address, which needs MertokTool to return the same
                // object at each call.
                const bool mertok = &c.tool == &MertokTool();
                EXPECT_EQ(d.Caption(), mertok ? " Mertok VAROM/VAROMX/VAROS B.0Bd" : "Upgrade VAROM/VAROMX/VAROS B.0Be");
                EXPECT_EQ(d.Text(IDCANCEL), "&No");
                Picture(d, mertok ? "mertok-isdn-defaults-warning.png" : "pellan-isdn-defaults-warning.png");
                d.Click(c.warningAnswer);
            });
        }
        EXPECT_EQ(run.Run(), c.closedWithOk ? IDOK : IDCANCEL);
        EXPECT_EQ(warned, c.warningAnswer != 0);
        EXPECT_EQ(GetIsdnTimingTable(), c.after);
        // A dialog that was expected but never opened would still be pending here.
        EXPECT_TRUE(run.dialogs.Pending().empty());
    }
}

}  // namespace
