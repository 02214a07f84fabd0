#pragma once
// Whole files as bytes: what a transfer wrote, or a file handed to one.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <string>
#include <vector>

#include "core/WinTypes.h"

// The file's bytes; none when it cannot be read.
inline std::vector<BYTE> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::vector<BYTE>(data.begin(), data.end());
}
inline std::vector<BYTE> ReadAll(const std::string& path) { return ReadAll(QString::fromStdString(path)); }

// Writes the file anew with these bytes.
inline void WriteAll(const QString& path, const std::vector<BYTE>& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}
inline void WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
    WriteAll(QString::fromStdString(path), bytes);
}
