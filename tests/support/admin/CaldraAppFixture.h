#pragma once
// Caldra started as the program starts it, with category windows that hold stand-in
// pages recording every reply they are given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "engine/ProtocolEngine.h"
#include "shell/CaldraApp.h"
#include "shell/CategoryPages.h"
#include "shell/CategoryWindow.h"
#include "shell/MainFrame.h"
#include "shell/PgmPageRegistry.h"
#include "shell/ProgramQuit.h"
#include "shell/ProgrammingPage.h"

// A page that keeps what each reply looked like when it was handed over.
class RecordingPage : public ProgrammingPage {
public:
    explicit RecordingPage(int pgm) : m_pgm(pgm) {}
    void SetPgmNumber(int pgm) override { m_pgm = pgm; }
    int GetPgmNumber() const override { return m_pgm; }
    void SetReceived(int received) override { m_received = received; }
    int RequestData() override { return GetApp()->BeginRequest(); }
    int ApplyData() override { return TRUE; }
    int OnReceiveData() override {
        CCaldraApp& app = *GetApp();
        cursorAtEntry.push_back(app.GetReplyBuffer().GetReplyPos());
        std::vector<DWORD> values;
        const int count = app.GetReplyBuffer().GetElements().GetSize();
        for (int i = 0; i < count; ++i) values.push_back(app.ReadReplyByte());
        replies.push_back(values);
        waitOpenAtEntry.push_back(app.IsWaitDialogOpen());
        return TRUE;
    }

    int m_pgm;
    int m_received = 0;
    std::vector<int> cursorAtEntry;
    std::vector<std::vector<DWORD>> replies;
    std::vector<bool> waitOpenAtEntry;
};

// A category window whose sheet is a list of recording pages, one per PGM of its category.
class RecordingCategoryWindow : public CCategoryWindow {
public:
    void InitialUpdateFrame(BOOL bMakeVisible = TRUE) override {
        for (const CategoryPagesRow& row : CategoryPages)
            if (row.category == m_category)
                for (int pgm : row.pgms) pages.push_back(std::make_unique<RecordingPage>(pgm));
        CCategoryWindow::InitialUpdateFrame(bMakeVisible);
        // The sheet's first page becomes the active one, as a real sheet's would.
        SelectPgm(m_selectPgm);
    }
    void SelectPgm(int pgm) override {
        RecordingPage* page = Page(pgm);
        if (!page && !pages.empty() && pgm == -1) page = pages.front().get();
        if (page) GetApp()->Route().SetPage(GetApp()->Route().GetCategory(), page->GetPgmNumber());
        selected.push_back(pgm);
    }
    ProgrammingPage* FindPgmPage(int pgm) override { return Page(pgm); }
    void Reload() override { ++reloads; }
    void ShowHelp() override { ++helps; }

    RecordingPage* Page(int pgm) {
        for (auto& page : pages)
            if (page->GetPgmNumber() == pgm) return page.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<RecordingPage>> pages;
    std::vector<int> selected;
    int reloads = 0;
    int helps = 0;
};

inline void PumpEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Ends Caldra as the program ends it, with its protocol engine.
inline void EndCaldra(std::unique_ptr<CCaldraApp>& holder) {
    if (!holder) return;
    holder->ExitInstance();
    CProtocolEngine::DestroyInstance();
    holder.reset();
    PumpEvents();
}

class CaldraAppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // One Caldra at a time: a session kept by an earlier suite ends here.
        KeptSession().reset();
        EnterFolder(workDir);
        StartCaldra(m_ownApp);
    }
    void TearDown() override {
        StopCaldra(m_ownApp);
        LeaveFolder();
    }

    // Sabrel writes its trace files into the current folder.
    void EnterFolder(const QTemporaryDir& folder) {
        ASSERT_TRUE(folder.isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void LeaveFolder() {
        if (!previousDir.isEmpty()) QDir::setCurrent(previousDir);
    }
    // Starts Caldra as the program starts it, held by holder. A start that would end the
    // program (its item table not found: the data folders not built yet) fails the test
    // here with what Caldra said, instead of ending the test program with the start.
    void StartCaldra(std::unique_ptr<CCaldraApp>& holder) {
        holder = std::make_unique<CCaldraApp>();
        app = holder.get();
        bool quitAsked = false;
        SetQuitHandler([&quitAsked](QuitMode, int) { quitAsked = true; });
        const BOOL started = app->InitInstance();
        SetQuitHandler(nullptr);
        const std::string said = boxes.Count() ? ": " + std::string(boxes.LastText().c_str()) : "";
        ASSERT_TRUE(started && !quitAsked) << "Caldra did not start" << said;
        // The program registers a page's templates when a category sheet makes the page;
        // tests also make pages outside a sheet.
        RegisterPgmPageTemplates();
        app->SetCategoryWindowFactory([] { return std::make_unique<RecordingCategoryWindow>(); });
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void StopCaldra(std::unique_ptr<CCaldraApp>& holder) {
        EndCaldra(holder);
        app = nullptr;
        frame = nullptr;
    }
    // A logged-on session a suite keeps for its next test (see CaldraSessionFixture);
    // whatever holds one holds the process's only Caldra.
    static std::shared_ptr<void>& KeptSession() {
        static std::shared_ptr<void> kept;
        return kept;
    }

    // Logged on as the log-on chain leaves it, with the window of a category open on a page.
    RecordingCategoryWindow* OpenCategory(int category, int pgm, const char* title = "Pre-Programmed") {
        app->LogonState().SetLoggedOn(1);
        frame->OpenPgmWindow(title, category, pgm);
        return dynamic_cast<RecordingCategoryWindow*>(frame->FindCategoryWindow(category));
    }

    // The session timers run on the test's clock: the test delivers each tick.
    void Tick(UINT_PTR timer) {
        ASSERT_NE(app->GetLogonSession().SessionTimerPeriod(timer), 0u) << "timer " << timer << " is not running";
        frame->SendMessage(WM_TIMER, timer);
        PumpEvents();
    }

    // Posts a reply as Sabrel does: the array belongs to the window from then on.
    void PostReply(WPARAM wParam, std::vector<DWORD> values, bool withArray = true) {
        if (!withArray) {
            ::PostMessage(frame->GetSafeHwnd(), WM_PROTOCOL_REPLY, wParam, 0);
            return;
        }
        auto array = std::make_unique<CReplyArray>();
        for (size_t i = 0; i < values.size(); ++i) array->SetAtGrow(int(i), values[i]);
        PostOwnedMessage(frame->GetSafeHwnd(), WM_PROTOCOL_REPLY, wParam, std::move(array));
    }

    QTemporaryDir workDir;
    QString previousDir;
    platform::ScriptedMessageBoxes boxes;
    CCaldraApp* app = nullptr;
    CMainFrame* frame = nullptr;

private:
    std::unique_ptr<CCaldraApp> m_ownApp;
};
