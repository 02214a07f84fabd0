#include "ScriptedDialogs.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <deque>

#include "Dialog.h"
#include "ModalHooks.h"
#include "PropertySheet.h"
#include "UiWnd.h"

namespace platform {

namespace {
std::function<void(const CString&)>& FailureReporter() {
    static std::function<void(const CString&)> report;
    return report;
}
}  // namespace

struct ScriptedDialogs::State : detail::ModalObserver {
    std::deque<std::pair<UINT, Filler>> expected;
    std::function<bool(DialogDriver&)> handler;
    std::vector<Record> records;
    std::vector<HWND> unexpected;
    // Dialogs handed over and still open, in the order they opened.
    std::vector<HWND> open;
    detail::ModalObserver* previous = nullptr;
    bool beforeTheLoop = false;
    int stuckMs = kStuckMs;
    // Set once the guard ended a dialog: the run is over.
    bool givenUp = false;

    // A dialog refused after the run was given up ends inside its loop, where -1 ends it.
    bool AnswersBeforeTheLoop() const override { return beforeTheLoop && !givenUp; }

    void OnModalStarted(CUiWnd& wnd, UINT id) override {
        if (givenUp) {
            // Not shown: the program takes it as a dialog it cannot show and ends.
            if (auto* dlg = dynamic_cast<CDialog*>(&wnd)) dlg->EndDialog(-1);
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&wnd)) sheet->EndDialog(-1);
            return;
        }
        DialogDriver driver(wnd);
        HWND h = wnd.GetSafeHwnd();
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (it->first != id) continue;
            Filler fill = std::move(it->second);
            expected.erase(it);
            if (fill) fill(driver);
            WatchStuck(h);
            return;
        }
        if (handler && handler(driver)) {
            WatchStuck(h);
            return;
        }
        unexpected.push_back(h);
        // Nobody is there to answer it: cancel as a person closing it would.
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ForceEnd(h);
    }

    static bool Ended(HWND h) {
        if (auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandle(h))) return dlg->GetModalResult() != -1;
        if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(h))) return sheet->GetModalResult() != -1;
        return false;
    }

    // A window that refuses Cancel is ended all the same, or the test would hang.
    static void ForceEnd(HWND h) {
        if (auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandle(h)); dlg && dlg->GetModalResult() == -1)
            dlg->EndDialog(IDCANCEL);
        if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(h)); sheet && sheet->GetModalResult() == -1)
            sheet->EndDialog(IDCANCEL);
    }

    void WatchStuck(HWND h) {
        auto* wnd = CWnd::FromHandle(h);
        if (!wnd || !wnd->GetWidget() || Ended(h)) return;
        open.push_back(h);
        std::weak_ptr<int> alive = token;
        QTimer::singleShot(stuckMs, wnd->GetWidget(), [this, h, alive] {
            if (alive.expired() || !IsWindow(h) || Ended(h)) return;
            GiveUp(h);
        });
    }

    // A filled dialog still open after the guard's while is a test that waits for
    // something that never comes: the test fails naming it, and the run ends rather than
    // hang. Ending only this dialog would leave its program's step where it was, and the
    // program would show it again until CTest's time-out.
    void GiveUp(HWND h) {
        const QWidget* widget = CWnd::FromHandle(h)->GetWidget();
        const CString text = CString::Formatted(
            "the dialog \"%s\" was still open after %g s and was ended, and the run with it",
            widget ? widget->windowTitle().toLocal8Bit().constData() : "", stuckMs / 1000.0);
        givenUp = true;
        if (const auto& report = FailureReporter())
            report(text);
        else
            std::fprintf(stderr, "ScriptedDialogs: %s\n", text.c_str());
        // The innermost first: an outer loop returns only after the ones above it.
        const std::vector<HWND> ending(open.rbegin(), open.rend());
        for (HWND w : ending) {
            if (!IsWindow(w) || Ended(w)) continue;
            unexpected.push_back(w);
            ForceEnd(w);
        }
    }

    std::shared_ptr<int> token = std::make_shared<int>(0);

    void OnModalEnded(CUiWnd& wnd, UINT id, int result) override {
        Record r;
        r.templateId = id;
        r.caption = wnd.GetWidget() ? CString(wnd.GetWidget()->windowTitle()) : CString();
        r.result = result;
        r.expected = std::find(unexpected.begin(), unexpected.end(), wnd.GetSafeHwnd()) == unexpected.end();
        std::erase(unexpected, wnd.GetSafeHwnd());
        std::erase(open, wnd.GetSafeHwnd());
        records.push_back(r);
    }
};

ScriptedDialogs::ScriptedDialogs() : m_state(std::make_unique<State>()) {
    m_state->previous = detail::GetModalObserver();
    detail::SetModalObserver(m_state.get());
}

ScriptedDialogs::~ScriptedDialogs() { detail::SetModalObserver(m_state->previous); }

void ScriptedDialogs::Expect(UINT templateId, Filler fill) { m_state->expected.emplace_back(templateId, std::move(fill)); }

void ScriptedDialogs::SetHandler(std::function<bool(DialogDriver&)> handler) { m_state->handler = std::move(handler); }

void ScriptedDialogs::AnswerBeforeTheLoop() { m_state->beforeTheLoop = true; }

void ScriptedDialogs::ClearRecords() { m_state->records.clear(); }

void ScriptedDialogs::SetStuckAfter(int ms) { m_state->stuckMs = ms; }

void ScriptedDialogs::SetFailureReporter(std::function<void(const CString&)> report) {
    FailureReporter() = std::move(report);
}

std::vector<ScriptedDialogs::Record> ScriptedDialogs::Records() const { return m_state->records; }

int ScriptedDialogs::UnexpectedCount() const {
    int n = 0;
    for (auto& r : m_state->records) n += r.expected ? 0 : 1;
    return n;
}

std::vector<UINT> ScriptedDialogs::Pending() const {
    std::vector<UINT> ids;
    for (auto& [id, f] : m_state->expected) ids.push_back(id);
    return ids;
}

}  // namespace platform
