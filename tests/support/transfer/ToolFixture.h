#pragma once
// A run of one transfer tool with an empty profile and start folder of its own, and
// message boxes that answer by script and record what they said.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/MertokTool.h"
#include "app/PellanTool.h"
#include "common/app/ProgramSteps.h"
#include "common/app/TransferRun.h"
#include "common/session/SessionState.h"
#include "core/MessageBox.h"
#include "core/WinApp.h"

// A settings folder and a current folder of their own while alive.
class PrivateFolders {
public:
    PrivateFolders() {
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        m_previousConfig = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toLocal8Bit().constData(), 1);
        QDir().mkpath(m_dir.path() + "/start");
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path() + "/start");
    }
    ~PrivateFolders() {
        QDir::setCurrent(m_previousCurrent);
        setenv("XDG_CONFIG_HOME", m_previousConfig.c_str(), 1);
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;
    QString StartFolder() const { return m_dir.path() + "/start"; }
    QString Path(const char* name) const { return m_dir.path() + "/" + name; }

private:
    QTemporaryDir m_dir;
    std::string m_previousConfig;
    QString m_previousCurrent;
};

inline void ClearSessionFlags() {
    SessionResult = -1;
    UserAbortRequested = 0;
    TransferRunning = 0;
    DataSentFlag = 0;
    ProgramStep = STEP_SYSTEM_SELECT;
}

class ToolFixture {
public:
    explicit ToolFixture(const TransferTool& tool) : m_tool(tool) {
        m_app = std::make_unique<CWinApp>(tool.name);
        m_app->SetRegistryKey(tool.registryKey);
        SetCurrentTool(tool);
        ClearSessionFlags();
    }
    ~ToolFixture() { m_app.reset(); }
    ToolFixture(const ToolFixture&) = delete;
    ToolFixture& operator=(const ToolFixture&) = delete;

    // The program starts again with what the last run left in the profile.
    void Restart() {
        m_app.reset();
        m_app = std::make_unique<CWinApp>(m_tool.name);
        m_app->SetRegistryKey(m_tool.registryKey);
    }
    const TransferTool& Tool() const { return m_tool; }
    CWinApp& App() { return *m_app; }
    platform::ScriptedMessageBoxes& Boxes() { return m_boxes; }
    const PrivateFolders& Folders() const { return m_folders; }

private:
    const TransferTool& m_tool;
    PrivateFolders m_folders;
    std::unique_ptr<CWinApp> m_app;
    platform::ScriptedMessageBoxes m_boxes;
};

inline const TransferTool& ToolNamed(const char* name) {
    return std::string(name) == "Mertok" ? MertokTool() : PellanTool();
}
