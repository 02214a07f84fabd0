#pragma once
// LinkKind 1, and the line under a modem call: frames over a serial port. A writer
// thread drains a 4096-byte ring to the port (paced at 14.4k baud and faster), a
// reader thread hands received bytes to the link manager. The link's name is also the
// profile section of its line settings.
#include <atomic>
#include <vector>

#include "core/CString.h"
#include "core/Sync.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "serial/SerialPort.h"

class CSerialLink : public CLink {
public:
    static constexpr const char* kComLinkName = LinkProfile::kComLinkSection;
    static constexpr const char* kModemLinkName = LinkProfile::kModemLineSection;
    static constexpr int kRingSize = 4096;
    static constexpr int kReadChunk = 64;
    static constexpr int kFramePauseMs = 100;

    CSerialLink(CWinApp* app, CLinkManager* owner, CString name);
    ~CSerialLink() override;

    int Create() override { return CreateEvents(); }
    // Nothing to make here: the port's waits need no events of their own.
    int CreateEvents() { return 1; }
    int Open() override { return Open(-1); }
    // Opens the configured port, or takes over an open device handle (a modem call's):
    // then the link owns it and closes it, also when the open fails.
    int Open(int adoptedHandle);
    void Close() override;
    int Send(const BYTE* bytes, int count) override { return Write(bytes, count); }
    int Write(const BYTE* bytes, int count);
    int IsConnected() override { return m_open.load(); }
    int Setting() override;
    int WritePauseMs() const override { return kFramePauseMs; }
    unsigned GetBytesPerSecond() override;
    void SetPacing(int pauseMs, unsigned maxWrite) override;

    int ApplyComSettings();

    const CString& GetName() const { return m_name; }
    int IsAdopted() const { return m_adopted; }
    int GetPauseMs() const { return m_pauseMs.load(); }
    unsigned GetMaxWrite() const { return m_maxWrite.load(); }
    // Why the last open or settings change failed, in the port's words.
    CString GetLastError() const { return m_port.LastError(); }
    bool GetPortState(platform::SerialState& state) { return m_port.GetState(state); }
    // True when the line hung up under the link (a modem's carrier dropped).
    bool IsHungUp() const { return m_port.IsHungUp(); }

private:
    void WriterThread();
    void ReaderThread();
    void StopThreads();

    CWinApp* m_pApp;
    CLinkManager* m_pOwner;
    CString m_name;
    platform::SerialPort m_port;
    std::atomic<int> m_open{0};
    int m_adopted = 0;
    std::atomic<bool> m_stop{false};

    CEvent m_writeEvent{false};
    CEvent m_stopEvent{true};
    CCriticalSection m_ringLock;
    std::vector<BYTE> m_ring;
    int m_readPos = 0;
    int m_writePos = 0;

    std::atomic<int> m_pauseMs{0};
    std::atomic<unsigned> m_maxWrite{0};
    CWorkerThread m_reader;
    CWorkerThread m_writer;
};
