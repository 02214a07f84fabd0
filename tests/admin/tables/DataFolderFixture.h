#pragma once
// A private program folder for the data files a case writes, and a quit handler that
// records the shell's quit requests instead of ending the test program.
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageBox.h"
#include "core/Paths.h"
#include "shell/ProgramQuit.h"

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        platform::SetProgramDirForTesting(m_dir.path().toUtf8().constData());
        SetQuitHandler([this](QuitMode mode, int code) { m_quits.emplace_back(mode, code); });
    }
    void TearDown() override {
        SetQuitHandler(nullptr);
        platform::SetProgramDirForTesting(nullptr);
    }
    // relativePath as "dataM/141.dat".
    void WriteDataFile(const std::string& relativePath, const std::string& bytes) {
        QString path = m_dir.filePath(QString::fromStdString(relativePath));
        QDir().mkpath(QFileInfo(path).path());
        std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
    }

    QTemporaryDir m_dir;
    platform::ScriptedMessageBoxes m_boxes;
    std::vector<std::pair<QuitMode, int>> m_quits;
};
