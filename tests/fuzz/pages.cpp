// Caldra's side of a reply: Sabrel's walk posts to the main frame, which routes the reply
// into the reply buffer and to the current page's OnReceiveData, for every page built,
// on every model. Arrays of any values are also posted straight to the frame, and
// another program's server address comes by WM_COPYDATA (CMainFrame::OnCopyData).
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/MessageBox.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "link/Link.h"
#include "link/LinkManager.h"
#include "resources/ResourceIds.h"
#include "shell/CaldraApp.h"
#include "shell/CategoryPages.h"
#include "shell/CategoryWindow.h"
#include "shell/MainFrame.h"
#include "shell/PgmPageRegistry.h"
#include "shell/ProgramQuit.h"
#include "ui/Dialog.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

namespace {
// An MPB version of each model.
constexpr const char* kModelVersions[] = {"30002.2Ah", "90002.2Ah", "80002.2Ah", "92002.2Ah", "60002.2Ah", "62002.2Ah"};
constexpr size_t kModels = std::size(kModelVersions);

class AcceptingLink : public CLink {
public:
    int Open() override { return 1; }
    void Close() override {}
    int Send(const BYTE*, int) override { return 1; }
    int IsConnected() override { return 1; }
    int Setting() override { return 1; }
};

using CategoryWindows = std::map<int, std::unique_ptr<CCategoryWindow>>;

class FuzzCaldraApp : public CCaldraApp {
public:
    // The wait window without an owner to disable: disabling the main window walks every
    // widget of every category window kept (Qt disables each one), for nothing a page does.
    void DropWaitOwner() { SetWaitOwner(nullptr); }
};

struct Caldra {
    Caldra() {
        // A start that asks to end the program (no item table beside it) is no start: the
        // inputs would meet a Caldra without its data.
        bool quitAtStart = false;
        SetQuitHandler([&quitAtStart](QuitMode, int) { quitAtStart = true; });
        QDir::setCurrent(QString::fromUtf8(fuzz::WorkDir()));
        app = new FuzzCaldraApp;
        if (!app->InitInstance() || quitAtStart) std::abort();
        // A request to end the program leaves it running for the next input.
        SetQuitHandler([](QuitMode, int) {});
        frame = app->GetMainFrame();
        if (!frame) std::abort();
        app->DropWaitOwner();
        // A reply that ends the session closes the category windows: here they are kept
        // for the next input, which logs on again (building them anew costs a second).
        // An input may end the session more than once.
        app->GetLogonSession().SetFrame(frame, [this] {
            CategoryWindows taken = frame->TakeCategoryWindows();
            closed.merge(taken);
            frame->PutBackCategoryWindows(std::move(taken));
        });
        // The engine goes before the message box script it may still report to.
        std::atexit([] { CProtocolEngine::DestroyInstance(); });
        // Nothing here is looked at: painting the windows cost more than the pages' work.
        if (QWidget* widget = frame->GetWidget()) widget->setUpdatesEnabled(false);
        // A dialog a reply opens is answered before its loop turns: OK or Cancel as the
        // input chose (Cancel too when OK leaves it open: what it shows is refused); the
        // wait of a write it starts ends unanswered. What is not answered is cancelled.
        dialogs.AnswerBeforeTheLoop();
        dialogs.SetHandler([this](platform::DialogDriver& dialog) {
            if (dialog.TemplateId() == IDD_COMMUNICATING || !answerOk) return false;
            dialog.Ok();
            const CDialog* shown = dialog.Dialog();
            return shown && shown->GetModalResult() != -1;
        });
        BuildEveryWindow();
    }

    // Every page of every category on every model, each shown once (so loaded once, as
    // on its first display): the inputs then only choose among them.
    void BuildEveryWindow() {
        for (size_t model = 0; model < kModels; ++model) {
            LogOn(model);
            for (const CategoryPagesRow& row : CategoryPages)
                for (int pgm : row.pgms) {
                    if (!HasPageForPgm(pgm)) continue;
                    frame->OpenPgmWindow(row.label, row.category, pgm);
                    fuzz::RunPosted();
                    app->CloseWaitDialog();
                }
            fuzz::Pump(1);
        }
        app->ClearPendingReplies();
        boxes.Clear();
        dialogs.ClearRecords();
    }

    // The windows of the model go back into the main frame, those of the model before out.
    void LogOn(size_t model) {
        // Requests go to a line that takes them, so that the session stays up; the end of a
        // session drops the LAN link.
        CLinkManager& links = CProtocolEngine::Get()->GetLinkManager();
        if (!links.GetLink(kLinkLan)) links.SetLink(kLinkLan, std::make_unique<AcceptingLink>());
        if (!closed.empty()) frame->PutBackCategoryWindows(std::move(closed));
        closed.clear();
        if (model != current) {
            if (current < kModels) windows[current] = frame->TakeCategoryWindows();
            frame->PutBackCategoryWindows(std::move(windows[model]));
            app->LogonState().SetMpbVersion(kModelVersions[model]);
            current = model;
        }
        // A reply may have ended the session.
        app->LogonState().SetLoggedOn(1);
    }

    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    bool answerOk = false;
    FuzzCaldraApp* app;  // lives as long as the program
    CMainFrame* frame;
    std::array<CategoryWindows, kModels> windows;
    // The windows of the current model a reply closed.
    CategoryWindows closed;
    size_t current = kModels;
};

const CategoryPagesRow* CategoryOf(int pgm) {
    for (const CategoryPagesRow& row : CategoryPages)
        for (int p : row.pgms)
            if (p == pgm) return &row;
    return nullptr;
}
}  // namespace

// Input: the model (and whether dialogs are answered OK and an address arrives by
// WM_COPYDATA), the page, eight payload lengths, then the payloads; an odd page byte posts
// the payloads as arrays of 16-bit values instead.
//
// Every page is built before the first input and then fed the replies of every input
// that picks it, as it is fed all the replies of a session. Each model has its own
// category windows, kept out of the main frame while another model is logged on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Caldra* c = new Caldra;
    const auto pages = BuiltPgmPages();
    if (pages.empty()) return 0;
    fuzz::Input in(data, size);
    const BYTE modelChoice = in.Byte();
    const BYTE pageChoice = in.Byte();
    const PgmPageEntry& entry = pages[size_t(pageChoice >> 1) % pages.size()];
    const std::vector<BYTE> splits = in.Take(8);
    const CategoryPagesRow* category = CategoryOf(entry.pgm);
    if (!category) std::abort();

    c->LogOn(modelChoice % kModels);
    c->answerOk = (modelChoice / kModels) & 1;
    const bool sendAddress = (modelChoice / (2 * kModels)) & 1;
    CCaldraApp& app = *c->app;
    const std::vector<BYTE> rest = in.Rest();
    if (c->frame->OpenPgmWindow(category->label, category->category, entry.pgm) == 1) {
        fuzz::RunPosted();
        for (const auto& payload : fuzz::Split(rest, splits)) {
            if (pageChoice & 1) {
                auto array = std::make_unique<CReplyArray>();
                for (size_t i = 0; i + 1 < payload.size(); i += 2)
                    array->SetAtGrow(int(i / 2), DWORD(payload[i] << 8 | payload[i + 1]));
                PostOwnedMessage(c->frame->GetSafeHwnd(), WM_PROTOCOL_REPLY, 0, std::move(array));
            } else if (CProtocolEngine* engine = CProtocolEngine::Get()) {
                engine->DispatchReplies(CByteArray(payload));
            }
            fuzz::RunPosted();
            // No more replies after the first dialog a reply opened: building one costs some
            // twenty milliseconds, and an input of short replies to such a page opened
            // dozens, each the same way (the page keeps its state for the next input).
            if (!c->dialogs.Records().empty()) break;
        }
    }
    // Another program's server address arriving during the session, kept for the next
    // log-on, when the input asks for it: each one that differs is a write of the profile.
    if (sendAddress && !rest.empty()) {
        const std::vector<BYTE> address(rest.begin(), rest.begin() + long(std::min<size_t>(rest.size(), 64)));
        COPYDATASTRUCT cds;
        cds.dwData = 1;
        cds.cbData = DWORD(address.size());
        cds.lpData = address.data();
        c->frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    app.CloseWaitDialog();
    // The timers and whatever else the event loop holds, once.
    fuzz::Pump(1);
    // What is deleted later outside any handler (the menus of a menu bar made anew when a
    // window is activated) waits for an event loop to return, and none runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    c->boxes.Clear();
    c->dialogs.ClearRecords();
    return 0;
}
