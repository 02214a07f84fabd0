#pragma once
// Runs a tool as its program does, with every modal dialog handed to the test, and keeps
// pictures of the windows for review.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "EventLoopWait.h"
#include "transfer/ToolFixture.h"
#include "common/app/TransferApp.h"
#include "common/app/TransferProfile.h"
#include "common/session/SessionLog.h"
#include "common/session/TraceFile.h"
#include "common/control/ControlLog.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"
#include "ui/Ui.h"

class WizardRun {
public:
    explicit WizardRun(const TransferTool& tool) : m_tool(tool) { ClearSessionFlags(); }
    ~WizardRun() {
        m_app.reset();
        TheTraceFile().Configure("", "", "", "");
        SetControlLogSinks(nullptr, nullptr);
    }
    WizardRun(const WizardRun&) = delete;
    WizardRun& operator=(const WizardRun&) = delete;

    // Starts the program and walks the wizard with what the test expects; returns what
    // InitInstance returned. A second Run is the program's next start.
    int Run() {
        m_app.reset();
        m_app = std::make_unique<CTransferApp>(m_tool);
        const int result = m_app->InitInstance();
        EXPECT_TRUE(dialogs.Pending().empty()) << "a dialog the test expected never opened";
        EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog the test did not expect opened";
        return result;
    }
    void Expect(UINT id, platform::ScriptedDialogs::Filler fill) { dialogs.Expect(id, std::move(fill)); }
    CTransferApp& App() { return *m_app; }
    QString StartFolder() const { return m_folders.StartFolder(); }
    QString Path(const char* name) const { return m_folders.Path(name); }

    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const auto& r : boxes.Records()) texts.push_back(r.text);
        return texts;
    }

    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;

private:
    const TransferTool& m_tool;
    PrivateFolders m_folders;
    std::unique_ptr<CTransferApp> m_app;
};

// Handles posted messages until ready() holds; the limit only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& ready, int limitMs = 120000) {
    return WaitInEventLoop(ready, limitMs);
}

// Every control lies inside its window and no two visible controls overlap.
inline void ExpectTidy(QWidget* top, const QString& name) {
    QList<QWidget*> leaves;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || !w->property("varoCtrlId").isValid()) continue;
        if (w->inherits("QGroupBox")) continue;
        leaves << w;
    }
    for (QWidget* w : leaves) {
        const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
        EXPECT_TRUE(top->rect().contains(r))
            << name.toStdString() << ": control " << w->property("varoCtrlId").toInt() << " lies outside its window "
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in " << top->width() << "x"
            << top->height();
        for (QWidget* o : leaves) {
            if (o == w || o->isAncestorOf(w) || w->isAncestorOf(o)) continue;
            const QRect s(o->mapTo(top, QPoint(0, 0)), o->size());
            EXPECT_FALSE(r.intersects(s)) << name.toStdString() << ": controls " << w->property("varoCtrlId").toInt()
                                          << " and " << o->property("varoCtrlId").toInt() << " overlap";
        }
    }
}

// Keeps a picture of the window in the artefacts folder and checks it is tidy.
inline void Picture(platform::DialogDriver& d, const char* file) {
    const QString path = platform::ArtefactsDir() + "/" + file;
    ASSERT_TRUE(d.SavePng(path)) << file;
    const QImage image(path);
    EXPECT_GT(image.width(), 100) << file;
    ExpectTidy(d.Window().GetWidget(), file);
}
