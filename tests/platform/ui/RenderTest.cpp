// Pictures of sample windows in <build>/artefacts, for a person to check that templates
// come out tidy; the test checks that they are drawn and that nothing overlaps.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <memory>

#include "SampleDialogTemplates.h"
#include "ui/DialogDriver.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"
#include "ui/Ui.h"

using namespace platform;
using namespace platform::dlg;

namespace {

// Every control lies inside its window and no two visible leaf controls overlap.
void ExpectTidy(QWidget* top, const char* name) {
    QList<QWidget*> leaves;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if top were shown, so controls hidden on
        // purpose drop out whatever the state of top itself. Widgets without a control id are not
        // dialog controls and are not judged.
        if (!w->isVisibleTo(top) || !w->property("varoCtrlId").isValid()) continue;
        // A group box surrounds other controls by design, so it would intersect each control
        // placed inside it.
        if (w->inherits("QGroupBox")) continue;
        leaves << w;
    }
    for (QWidget* w : leaves) {
        // Controls may sit in different parents, so both rectangles are mapped to the coordinates
        // of top before they are compared.
        QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
        EXPECT_TRUE(top->rect().contains(r)) << name << ": control " << w->property("varoCtrlId").toInt()
                                             << " lies outside its window";
        for (QWidget* o : leaves) {
            // A control nested in another one shares its area rightly. Each remaining pair is met
            // twice, once from either side, so one overlap is reported twice.
            if (o == w || o->isAncestorOf(w) || w->isAncestorOf(o)) continue;
            QRect s(o->mapTo(top, QPoint(0, 0)), o->size());
            EXPECT_FALSE(r.intersects(s)) << name << ": controls " << w->property("varoCtrlId").toInt() << " and "
                                          << o->property("varoCtrlId").toInt() << " overlap";
        }
    }
}

class RenderTest : public ::testing::Test {
protected:
    // CDialog and CPropertyPage find their templates by id, so registration must come before a
    // test creates a window. It runs again for each test, with the same ids.
    void SetUp() override { RegisterSampleDialogTemplates(); }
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
        // A failed ASSERT leaves the whole test, so the samples after this one are then not drawn.
        ASSERT_TRUE(dlg.Create(s.id));
        // Of the five templates only 9401 has control 1062, so this cast also serves as the test
        // for that dialog. The unchecked cast of 1061 below rests on it: both lists belong to the
        // same template.
        if (auto* port = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1062))) {
            for (const char* p : {"COM1", "COM2", "COM3", "COM4"}) port->AddString(p);
            port->SetCurSel(0);
            auto* baud = static_cast<CComboBox*>(dlg.GetDlgItem(1061));
            for (const char* b : {"1200", "2400", "4800", "9600", "19200", "38400"}) baud->AddString(b);
            // The index counts from zero, so 4 selects "19200".
            baud->SetCurSel(4);
            dlg.SetDlgItemText(1073, "192.168.0.10");
            dlg.SetDlgItemText(1002, "C:\\VARO\\SITE1.USR");
        }
        if (auto* bar = dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(1262))) bar->SetPos(25);
        if (auto* anim = dynamic_cast<CAnimateCtrl*>(dlg.GetDlgItem(1274))) anim->Play();
        QString path = ArtefactsDir() + "/" + s.file;
        ASSERT_TRUE(DialogDriver(dlg).SavePng(path)) << s.file;
        // Reading the file back checks what reached the disk. An image that cannot be loaded has
        // width and height 0 and fails both limits.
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
    // Both pages have a list with id 1118, so it must be looked up through the first page. The
    // lookup comes after sheet.Create(), which brings the page's controls into being.
    auto* list = static_cast<CListCtrl*>(first.GetDlgItem(1118));
    list->InsertColumn(0, "Item", LVCFMT_CENTER, 170);
    list->InsertColumn(1, "Status", LVCFMT_CENTER, 50);
    const char* rows[][2] = {{"Call Waiting", "ON"}, {"Forced Release", "OFF"}, {"Paging Access", "ON"},
                             {"Camp-On", "ON"},      {"Hunt Group", "S"},       {"Ring Pattern", "3"}};
    // The bound repeats the number of rows in the table above; change both together.
    for (int r = 0; r < 6; ++r) {
        // InsertItem makes the row and fills column 0. Only then can SetItemText fill column 1 of
        // that row.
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
