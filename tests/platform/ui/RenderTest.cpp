// Pictures of sample windows in <build>/artefacts, for a person to check that templates
// come out tidy; the test checks that they are drawn and that nothing overlaps.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <memory>

#include "ui/DialogDriver.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"
#include "ui/Ui.h"

using namespace platform;
using namespace platform::dlg;

namespace {

void RegisterSamples() {
    // Automatic layout: groups, form rows, a row with a button, a check box, buttons.
    RegisterDialogTemplate(
        {9401, "User Information - Mertok VAROM/VAROMX/VAROS B.0Bd", 0, 0,
         Controls({{Group("Remote Site Info"), Label("&System"), Value(1000, "VARO-M"), Label("IP Address :", 1055),
                    Combo(1073), Label("&Admin Password :"), Edit(1003, ES_PASSWORD).Size(60, 0), Label("Serial P&ort"),
                    DropList(1062), Label("&Baud Rate"), DropList(1061), End(), Group("File Info"),
                    Label("Database File :"), Row(), Edit(1002), Button(1004, "Browse"), End(),
                    Check(1069, "Reset VARO system after uploading DB successfully"), End()},
                   {Button(3, "&Test Method", WS_DISABLED), Button(4, "S&ettings"), DefButton(IDOK, "&Next"),
                    Button(IDCANCEL, "&Quit")}})});
    RegisterDialogTemplate({9402, "Communicating with VARO System...", 0, 0,
                            {Animate(1274), Label("Now send command to VARO System", 1335, SS_CENTER)}});
    RegisterDialogTemplate({9403, "Enter Range", 0, 0,
                            Controls({{Group("Range"), Label("From"), Edit(1238, ES_NUMBER).Size(50, 0), Label("To"),
                                       Edit(1239, ES_NUMBER).Size(50, 0), End()},
                                      OkCancel()})});
    // Placed layout in dialog units, as a resource script places controls.
    RegisterDialogTemplate({9404, "VARO-Series Caldra", 190, 76,
                            {Group("Enter Password", 1603).At(7, 7, 176, 40), Label("Password :").At(16, 24, 44, 10),
                             Edit(1266, ES_PASSWORD).At(64, 22, 70, 13), DefButton(IDOK, "OK").At(7, 55, 54, 14),
                             Button(IDCANCEL, "Cancel").At(68, 55, 54, 14), Button(1154, "Setting").At(129, 55, 54, 14)}});
    RegisterDialogTemplate(
        {9405, "Progress & Information - Upgrade VAROM/VAROMX/VAROS B.0Be", 0, 0,
         Controls({{Row(), Group("User Info"), Label("File Name", 1063), Value(1265, "C:\\VARO\\MPB22AH.BIN"),
                    Label("IP Address :", 1056), Value(1001, "192.168.0.10"), End(), Group("System Info"),
                    Label("System"), Value(1011, "VARO-M"), Label("Ver."), Value(1015, "2.2Ah"), Label("Status"),
                    Value(1272, "BEGINNING"), Label("Retry"), Value(1273, "0"), End(), End(), Group("File Transfer"),
                    Label("Total"), Value(1268, "1048576"), Label("Current"), Value(1269, "262144"), Progress(1262),
                    End()},
                   {Button(1012, "&Start"), Button(1018, "&Back"), Button(1028, "&Monitor"), Button(1020, "&Quit")}})});
    RegisterDialogTemplate({9406, "Station Attribute l", 0, 0,
                            {Group("Range"), Row(), Label("From"), Value(1257, "100"), Label("To"), Value(1258, "131"),
                             Stretch(), Button(1122, "Setting"), End(), End(), Group("Status"), List(1118).Size(230, 130),
                             Row(), Stretch(), Button(1123, "Setting Status"), End(), End()},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate({9407, "Station Attribute ll", 0, 0, {List(1118)}, DS_CHILD_PAGE});
}

// Every control lies inside its window and no two visible leaf controls overlap.
void ExpectTidy(QWidget* top, const char* name) {
    QList<QWidget*> leaves;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || !w->property("varoCtrlId").isValid()) continue;
        if (w->inherits("QGroupBox")) continue;
        leaves << w;
    }
    for (QWidget* w : leaves) {
        QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
        EXPECT_TRUE(top->rect().contains(r)) << name << ": control " << w->property("varoCtrlId").toInt()
                                             << " lies outside its window";
        for (QWidget* o : leaves) {
            if (o == w || o->isAncestorOf(w) || w->isAncestorOf(o)) continue;
            QRect s(o->mapTo(top, QPoint(0, 0)), o->size());
            EXPECT_FALSE(r.intersects(s)) << name << ": controls " << w->property("varoCtrlId").toInt() << " and "
                                          << o->property("varoCtrlId").toInt() << " overlap";
        }
    }
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSamples(); }
};

TEST_F(RenderTest, SampleDialogsAreDrawnTidily) {
    struct Sample {
        UINT id;
        const char* file;
    } samples[] = {{9401, "sample-user-information.png"},
                   {9402, "sample-communicating.png"},
                   {9403, "sample-enter-range.png"},
                   {9404, "sample-placed-logon.png"},
                   {9405, "sample-progress.png"}};
    for (const Sample& s : samples) {
        CDialog dlg(s.id);
        ASSERT_TRUE(dlg.Create(s.id));
        if (auto* port = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1062))) {
            for (const char* p : {"COM1", "COM2", "COM3", "COM4"}) port->AddString(p);
            port->SetCurSel(0);
            auto* baud = static_cast<CComboBox*>(dlg.GetDlgItem(1061));
            for (const char* b : {"1200", "2400", "4800", "9600", "19200", "38400"}) baud->AddString(b);
            baud->SetCurSel(4);
            dlg.SetDlgItemText(1073, "192.168.0.10");
            dlg.SetDlgItemText(1002, "C:\\VARO\\SITE1.USR");
        }
        if (auto* bar = dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(1262))) bar->SetPos(25);
        if (auto* anim = dynamic_cast<CAnimateCtrl*>(dlg.GetDlgItem(1274))) anim->Play();
        QString path = ArtefactsDir() + "/" + s.file;
        ASSERT_TRUE(DialogDriver(dlg).SavePng(path)) << s.file;
        QImage img(path);
        EXPECT_GT(img.width(), 150) << s.file;
        EXPECT_GT(img.height(), 60) << s.file;
        ExpectTidy(dlg.GetWidget(), s.file);
    }
}

TEST_F(RenderTest, SamplePropertySheetIsDrawnTidily) {
    CPropertyPage first(9406), second(9407);
    CPropertySheet sheet("Station Base Program");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    for (int id : {IDCANCEL, ID_APPLY_NOW}) sheet.GetDlgItem(id)->ShowWindow(SW_SHOW);
    sheet.GetDlgItem(IDCANCEL)->SetWindowText("Close");
    sheet.GetDlgItem(ID_APPLY_NOW)->EnableWindow(TRUE);
    auto* list = static_cast<CListCtrl*>(first.GetDlgItem(1118));
    list->InsertColumn(0, "Item", LVCFMT_CENTER, 170);
    list->InsertColumn(1, "Status", LVCFMT_CENTER, 50);
    const char* rows[][2] = {{"Call Waiting", "ON"}, {"Forced Release", "OFF"}, {"Paging Access", "ON"},
                             {"Camp-On", "ON"},      {"Hunt Group", "S"},       {"Ring Pattern", "3"}};
    for (int r = 0; r < 6; ++r) {
        list->InsertItem(r, rows[r][0]);
        list->SetItemText(r, 1, rows[r][1]);
    }
    DialogDriver(first).SelectListRow(1118, 1);
    QString path = ArtefactsDir() + "/sample-property-sheet.png";
    ASSERT_TRUE(DialogDriver(sheet).SavePng(path));
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    ExpectTidy(sheet.GetWidget(), "property sheet");
}

}  // namespace
