#pragma once
// A run of one transfer tool with an empty profile of its own, and message boxes that
// answer by script and record what they said.
#include <gtest/gtest.h>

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

class ToolFixture {
public:
    explicit ToolFixture(const TransferTool& tool) : m_tool(tool) {
        // A settings folder of its own, so every case starts with an empty profile.
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        m_previousConfig = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        m_app = std::make_unique<CWinApp>(tool.name);
        m_app->SetRegistryKey(tool.registryKey);
        SetCurrentTool(tool);
        SessionResult = -1;
        UserAbortRequested = 0;
        TransferRunning = 0;
        DataSentFlag = 0;
        ProgramStep = STEP_SYSTEM_SELECT;
    }
    ~ToolFixture() {
        m_app.reset();
        setenv("XDG_CONFIG_HOME", m_previousConfig.c_str(), 1);
    }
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

private:
    const TransferTool& m_tool;
    QTemporaryDir m_config;
    std::string m_previousConfig;
    std::unique_ptr<CWinApp> m_app;
    platform::ScriptedMessageBoxes m_boxes;
};

inline const TransferTool& ToolNamed(const char* name) {
    return std::string(name) == "Mertok" ? MertokTool() : PellanTool();
}
