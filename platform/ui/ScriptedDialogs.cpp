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

struct ScriptedDialogs::State : detail::ModalObserver {
    std::deque<std::pair<UINT, Filler>> expected;
    std::function<bool(DialogDriver&)> handler;
    std::vector<Record> records;
    std::vector<HWND> unexpected;
    detail::ModalObserver* previous = nullptr;
    bool beforeTheLoop = false;

    bool AnswersBeforeTheLoop() const override { return beforeTheLoop; }

    void OnModalStarted(CUiWnd& wnd, UINT id) override {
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

    // A filled dialog still open after a generous while is a test that waits for
    // something that never comes: end it, count it and say so, rather than hang. A
    // dialog that watches a long transfer on a busy machine stays open for minutes.
    void WatchStuck(HWND h) {
        auto* wnd = CWnd::FromHandle(h);
        if (!wnd || !wnd->GetWidget() || Ended(h)) return;
        std::weak_ptr<int> alive = token;
        QTimer::singleShot(kStuckMs, wnd->GetWidget(), [this, h, alive] {
            if (alive.expired() || !IsWindow(h)) return;
            const QWidget* widget = CWnd::FromHandle(h)->GetWidget();
            std::fprintf(stderr, "ScriptedDialogs: the dialog \"%s\" was still open after %d s and was ended\n",
                         widget ? widget->windowTitle().toLocal8Bit().constData() : "", kStuckMs / 1000);
            unexpected.push_back(h);
            ForceEnd(h);
        });
    }

    // Half the time-out CTest gives a group, so that a stuck test is still named.
    static constexpr int kStuckMs = 300000;
    std::shared_ptr<int> token = std::make_shared<int>(0);

    void OnModalEnded(CUiWnd& wnd, UINT id, int result) override {
        Record r;
        r.templateId = id;
        r.caption = wnd.GetWidget() ? CString(wnd.GetWidget()->windowTitle()) : CString();
        r.result = result;
        r.expected = std::find(unexpected.begin(), unexpected.end(), wnd.GetSafeHwnd()) == unexpected.end();
        std::erase(unexpected, wnd.GetSafeHwnd());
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
