// Caldra's side of a reply: Sabrel's walk posts to the main frame, which routes the reply
// into the reply buffer and to the current page's OnReceiveData, for every page built,
// on every model. Arrays of any values are also posted straight to the frame, and
// another program's server address comes by WM_COPYDATA (CMainFrame::OnCopyData).
#include <QDir>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "FuzzSupport.h"
#include "core/MessageBox.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "link/Link.h"
#include "shell/CaldraApp.h"
#include "shell/CategoryPages.h"
#include "shell/CategoryWindow.h"
#include "shell/MainFrame.h"
#include "shell/PgmPageRegistry.h"
#include "shell/ProgramQuit.h"

namespace {
// An MPB version of each model.
constexpr const char* kModelVersions[] = {"30002.2Ah", "90002.2Ah", "80002.2Ah", "92002.2Ah", "60002.2Ah", "62002.2Ah"};

class AcceptingLink : public CLink {
public:
    int Open() override { return 1; }
    void Close() override {}
    int Send(const BYTE*, int) override { return 1; }
    int IsConnected() override { return 1; }
    int Setting() override { return 1; }
};

struct Caldra {
    Caldra() {
        // A request to end the program leaves it running for the next input.
        SetQuitHandler([](QuitMode, int) {});
        QDir::setCurrent(QString::fromUtf8(fuzz::WorkDir()));
        app = new CCaldraApp;
        if (!app->InitInstance()) std::abort();
        frame = app->GetMainFrame();
        if (!frame) std::abort();
        // Requests go to a line that takes them, so that the session stays up.
        CProtocolEngine::Get()->GetLinkManager().SetLink(kLinkLan, std::make_unique<AcceptingLink>());
        // The engine goes before the message box script it may still report to.
        std::atexit([] { CProtocolEngine::DestroyInstance(); });
        // Nothing here is looked at: painting the windows cost more than the pages' work.
        if (QWidget* widget = frame->GetWidget()) widget->setUpdatesEnabled(false);
    }
    platform::ScriptedMessageBoxes boxes;
    CCaldraApp* app;  // lives as long as the program
    CMainFrame* frame;
};

const CategoryPagesRow* CategoryOf(int pgm) {
    for (const CategoryPagesRow& row : CategoryPages)
        for (int p : row.pgms)
            if (p == pgm) return &row;
    return nullptr;
}
}  // namespace

// Input: the model, the page, eight payload lengths, then the payloads; an odd page
// byte posts the payloads as arrays of 16-bit values instead.
//
// A page is built once and then fed the replies of every input that picks it, as it is
// fed all the replies of a session. A category window built on another model is closed
// first, as the log-on to another system closes them all; the others stay, out of use.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Caldra* c = new Caldra;
    static const char* loggedOnAs = nullptr;
    static std::map<int, const char*> builtOn;
    const auto pages = BuiltPgmPages();
    if (pages.empty()) return 0;
    fuzz::Input in(data, size);
    const char* version = kModelVersions[in.Byte() % std::size(kModelVersions)];
    const BYTE pageChoice = in.Byte();
    const PgmPageEntry& entry = pages[size_t(pageChoice >> 1) % pages.size()];
    const std::vector<BYTE> splits = in.Take(8);
    const CategoryPagesRow* category = CategoryOf(entry.pgm);
    if (!category) std::abort();

    CCaldraApp& app = *c->app;
    if (version != loggedOnAs) {
        app.LogonState().SetMpbVersion(version);
        app.LogonState().SetLoggedOn(1);
        loggedOnAs = version;
    }
    if (CCategoryWindow* open = c->frame->FindCategoryWindow(category->category);
        open && builtOn[category->category] != version) {
        open->SendMessage(WM_CLOSE, 0, 0);
        fuzz::RunPosted();
    }
    builtOn[category->category] = version;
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
        }
    }
    // Another program's server address arriving during the session: kept for the next log-on.
    if (!rest.empty()) {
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
    c->boxes.Clear();
    return 0;
}
