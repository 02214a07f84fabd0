#pragma once
// A programming page of the program's own category windows, driven against the
// simulated system: opened as the Item Window opens it, applied and reloaded as the
// operator does it.
#include <functional>
#include <string>
#include <vector>

#include "admin/CaldraSessionFixture.h"
#include "resources/ResourceIds.h"
#include "shell/AttributeListPage.h"
#include "shell/ChildFrame.h"
#include "shell/PropertyBaseSheet.h"
#include "ui/RenderWidget.h"

class PageSessionFixture : public CaldraSessionFixture {
protected:
    using CaldraSessionFixture::CaldraSessionFixture;
    // A system of that model whose MPB version ("2.2Ag") is set before the log-on, so
    // that Caldra, Sabrel and the system agree on it.
    PageSessionFixture(const char* model, const char* mpbVersion)
        : CaldraSessionFixture(model, mpbVersion), m_mpbVersion(mpbVersion) {}

    void SetUp() override {
        CaldraSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        app->SetCategoryWindowFactory(nullptr);
        if (m_mpbVersion && !Kept()) {
            const SimModel& model = system.Model();
            system.SetVersionText(std::string("MP") + char(model.categoryCode) + model.modelCode + m_mpbVersion);
            LogOn();
        }
    }

    // Opens (or switches to) the page and waits until its read has filled it.
    template <class Page>
    Page* OpenPage(const char* title, int category, int pgm, const std::function<bool(Page&)>& filled) {
        if (frame->OpenPgmWindow(title, category, pgm) != 1) return nullptr;
        if (!OpenPgmPage<Page>(category, pgm)) return nullptr;
        // Looked up afresh each time: a session that ends meanwhile takes the window with it.
        const auto ready = [&] {
            Page* page = OpenPgmPage<Page>(category, pgm);
            return page && filled(*page) && !app->IsWaitDialogOpen();
        };
        if (!PumpUntil(ready)) return nullptr;
        return OpenPgmPage<Page>(category, pgm);
    }
    template <class Page>
    Page* OpenPgmPage(int category, int pgm) {
        CPropertyBaseSheet* sheet = Sheet(category);
        return sheet ? dynamic_cast<Page*>(sheet->FindPgmPage(pgm)) : nullptr;
    }
    CPropertyBaseSheet* Sheet(int category) {
        auto* window = dynamic_cast<CChildFrame*>(frame->FindCategoryWindow(category));
        return window ? window->GetSheet() : nullptr;
    }

    // The sheet's Apply; a write waits in the wait window for its answer. sends: the
    // page is expected to write (false: it refuses before sending).
    void PressApply(int category, bool sends = true) {
        boxes.Clear();
        if (sends) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_NE(Sheet(category), nullptr);
        ASSERT_TRUE(platform::DialogDriver(*Sheet(category)).Click(ID_APPLY_NOW));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "Apply wrote nothing";
    }
    // Every message shown since boxes were last cleared, in order.
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const auto& r : boxes.Records()) texts.push_back(r.text);
        return texts;
    }
    void Reload(const std::function<bool()>& done) {
        frame->Command(ID_RELOAD);
        ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && done(); })) << "Reload never finished";
    }

    // Writes of the system set-up group (0x21) with this request code sent since the log-on.
    size_t WritesSent(BYTE code) const { return WritesOf(WORD(0x2100 | code)); }

    static std::vector<CString> Rows(platform::DialogDriver& d, int id) {
        std::vector<CString> rows;
        for (int row = 0; row < d.ListRowCount(id); ++row) rows.push_back(d.ListCell(id, row, 0));
        return rows;
    }

    // Attribute-list pages. Opens one, which reads nothing yet, and reads from..to through
    // its range "Setting"; rangeDialog with its caption is the range dialog the page opens.
    template <class Page>
    Page* OpenWithRange(const char* title, int category, int pgm, UINT rangeDialog, const char* caption, int from,
                        int to) {
        Page* page = OpenPage<Page>(title, category, pgm, [](Page&) { return true; });
        return page && ReadRange(*page, rangeDialog, caption, from, to) ? page : nullptr;
    }
    // A range page's range "Setting" with from..to; waits until the page shows that range.
    template <class Page>
    bool ReadRange(Page& page, UINT rangeDialog, const char* caption, int from, int to) {
        dialogs.Expect(rangeDialog, [=](platform::DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), caption);
            d.SetText(IDC_RANGE_FROM, std::to_string(from).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(to).c_str());
            d.Ok();
        });
        page.m_from = page.m_to = 0;
        platform::DialogDriver(page).Click(kRangeSetting);
        return PumpUntil([&] { return page.m_from == from && page.m_to == to && !app->IsWaitDialogOpen(); });
    }
    // The status column as shown.
    static std::vector<CString> Statuses(CAttributeListPage& page) {
        platform::DialogDriver d(page);
        std::vector<CString> cells;
        for (int row = 0; row < d.ListRowCount(kAttributeList); ++row)
            cells.push_back(d.ListCell(kAttributeList, row, 1));
        return cells;
    }
    // "Setting Status" on row, the dialog it opens (0: none) answered by fill.
    void EditRow(CAttributeListPage& page, int row, UINT dialog, platform::ScriptedDialogs::Filler fill = nullptr) {
        boxes.Clear();
        platform::DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kAttributeList, row));
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        ASSERT_TRUE(d.Click(kStatusSetting));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "row " << row << " opened no dialog " << dialog;
    }
    // Dialog answers: a button then OK; a status list entry (after checking the one
    // preselected, if given) then OK; a text then OK.
    static platform::ScriptedDialogs::Filler Choose(int control) {
        return [control](platform::DialogDriver& d) {
            d.Click(control);
            d.Ok();
        };
    }
    static platform::ScriptedDialogs::Filler Pick(int index, const char* preselected = nullptr) {
        return [index, preselected](platform::DialogDriver& d) {
            if (preselected) { EXPECT_EQ(d.Text(IDC_STATUS_LIST), preselected) << "preselected entry"; }
            d.ChooseComboIndex(IDC_STATUS_LIST, index);
            d.Ok();
        };
    }
    static platform::ScriptedDialogs::Filler Type(int control, std::string text) {
        return [control, text](platform::DialogDriver& d) {
            d.SetText(control, text.c_str());
            d.Ok();
        };
    }

private:
    const char* m_mpbVersion = nullptr;
};
