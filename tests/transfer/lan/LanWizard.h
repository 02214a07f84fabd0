#pragma once
// Both tools driven through their wizard, as a person would, to a LAN transfer against
// varo-sim's transfer port on loopback; the waits of the sessions run on a paused clock.
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PausedClock.h"

#include "transfer/TransferPort.h"
#include "transfer/WizardFixture.h"
#include "core/SimSystem.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"

namespace lan {

using Bytes = std::vector<BYTE>;

inline constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kProgress = 133, kAgain = 137, kZmodem = 156,
                      kUpgradeWait = 162;
// The System Selection radio of each System Type.
inline constexpr int kMertokModelRadio[3] = {1026, 1045, 1027};
inline constexpr int kPellanModelRadio[3] = {1026, 1027, 1028};

inline constexpr const char* kMertokFailure = "Fail to up/download DB !\nSee Monitor dialog or trace file";
inline constexpr const char* kMertokSuccess = "Success to up/download DB !";
inline constexpr const char* kPellanFailure = "Fail to upgrade MP S/W !\nSee Monitor dialog or trace file";

inline Bytes ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

inline void WriteFileBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// The one trace file of a run, in the folder the tool was started from.
inline std::string TraceOf(const WizardRun& run, const char* prefix) {
    QDir dir(run.StartFolder());
    const QStringList files = dir.entryList({QString(prefix) + "*.txt"}, QDir::Files);
    if (files.size() != 1) return {};
    QFile file(dir.filePath(files.front()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// Files in a folder, hidden ones included.
inline QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class LanWizard : public ::testing::Test {
protected:
    void Start(const char* model) {
        m_port.reset();
        m_server.reset();
        m_system = std::make_unique<SimSystem>(*FindSimModel(model));
        m_server = std::make_unique<SimTcpServer>(*m_system, SimTransferStream::Factory());
        ASSERT_TRUE(m_server->Start(0));
        m_port = std::make_unique<TransferPortForTest>(m_server->Port());
    }
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }

    // The ZMODEM windows open and close by themselves; none, one or several may come.
    static void LetZmodemWindowsRun(WizardRun& run) {
        run.dialogs.SetHandler([](platform::DialogDriver& d) { return d.TemplateId() == kZmodem; });
    }
    static int ZmodemWindowCount(const WizardRun& run) {
        int n = 0;
        for (const auto& r : run.dialogs.Records()) n += r.templateId == kZmodem ? 1 : 0;
        return n;
    }

    // What the test does at the progress step once Start was pressed.
    using During = std::function<void(platform::DialogDriver&)>;

    // Mertok: System Type, download (1) or upload (0) of file, with the reset after an upload.
    void WalkMertok(WizardRun& run, int systemType, int direction, const QString& file, bool reset = false,
                    During during = {}) {
        run.Expect(kSystem, [systemType](platform::DialogDriver& d) {
            d.Click(kMertokModelRadio[systemType]);
            d.Ok();
        });
        run.Expect(kLink, [direction](platform::DialogDriver& d) {
            d.Click(1027);
            d.Click(direction == 1 ? 1063 : 1062);
            d.Ok();
        });
        const std::string password = m_system->Password();
        run.Expect(kUser, [file, password, reset, direction](platform::DialogDriver& d) {
            d.SetText(1002, file.toLocal8Bit().constData());
            d.SetText(1003, password.c_str());
            d.SetText(1073, "127.0.0.1");
            if (direction == 0 && reset) d.SetCheck(1069, true);
            d.Ok();
        });
        ExpectTransfer(run, std::move(during));
    }

    // Pellan: System Type (Pellan's numbering) and the image.
    void WalkPellan(WizardRun& run, int systemType, const QString& image, bool succeeds, During during = {}) {
        run.Expect(kSystem, [systemType](platform::DialogDriver& d) {
            d.Click(kPellanModelRadio[systemType]);
            d.Ok();
        });
        run.Expect(kLink, [](platform::DialogDriver& d) {
            d.Click(1027);
            d.Ok();
        });
        const std::string password = m_system->Password();
        run.Expect(kUser, [image, password](platform::DialogDriver& d) {
            d.SetText(1002, image.toLocal8Bit().constData());
            d.SetText(1003, password.c_str());
            d.SetText(1274, "127.0.0.1");
            d.Ok();
        });
        run.Expect(kProgress, StartThen(std::move(during)));
        if (succeeds) run.Expect(kUpgradeWait, [](platform::DialogDriver& d) { d.Ok(); });
        run.Expect(kAgain, [](platform::DialogDriver& d) { d.Cancel(); });
        LetZmodemWindowsRun(run);
    }

    static platform::ScriptedDialogs::Filler StartThen(During during) {
        return [during = std::move(during)](platform::DialogDriver& d) {
            d.Click(1012);  // "&Start"
            if (during) during(d);
        };
    }

    static void ExpectTransfer(WizardRun& run, During during = {}) {
        run.Expect(kProgress, StartThen(std::move(during)));
        run.Expect(kAgain, [](platform::DialogDriver& d) { d.Cancel(); });
        LetZmodemWindowsRun(run);
    }

    PausedClock m_clock;
    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimTcpServer> m_server;
    std::unique_ptr<TransferPortForTest> m_port;
};

}  // namespace lan
