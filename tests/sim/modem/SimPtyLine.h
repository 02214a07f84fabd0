#pragma once
// A serial line made of a pseudo-terminal: the PC opens the device path (a stable
// link to the pty's slave side), the simulation holds the master side and serves it
// on a thread of its own. Hanging the line up replaces the pty, so every handle the
// PC holds sees the hang-up (as a lost carrier does on a real port) while the path
// leads to a fresh line at once.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "core/WinTypes.h"

class SimPtyLine {
public:
    SimPtyLine();
    virtual ~SimPtyLine();
    SimPtyLine(const SimPtyLine&) = delete;
    SimPtyLine& operator=(const SimPtyLine&) = delete;

    // linkPath empty: a fresh path in the runtime folder.
    bool StartLine(const std::string& linkPath = "");
    // Derived classes call it first in their destructor.
    void StopLine();
    const std::string& DevicePath() const { return m_linkPath; }

    // To the PC; dropped while nobody has the line open, and once the session it was
    // written in has ended. A PC slow to read is waited for, on the programs' clock. Safe
    // from any thread, also while the line's thread is in OnReceive: a writer never waits
    // for Lock().
    void WriteLine(const BYTE* bytes, int count);
    void WriteLine(const char* text);
    // Hangs the line up now.
    void HangUpLine();

protected:
    // On the line's thread, under Lock(): bytes from the PC, and the PC's last handle closed.
    virtual void OnReceive(const BYTE* bytes, int count) = 0;
    virtual void OnPcClosed() = 0;
    // Runs on the line's thread after each round, outside OnReceive.
    virtual void OnIdle() {}
    // On the line's thread, under Lock(), after a look found the PC's side of the line
    // changed and before the line reads it: a test makes the PC act just then.
    virtual void BeforeRead(short /*revents*/) {}
    // Hands OnReceive what the PC wrote that the line has not read yet: a drop ordered from
    // outside calls it first, so that the system takes all that reached it before the line went.
    void TakeWhatArrived();
    std::recursive_mutex& Lock() { return m_mutex; }
    void Wake();

private:
    bool NewPty();
    void Run();
    // Under Lock(): takes what the kernel told of the PC's openings and closes of the line;
    // true when the PC closed it and opened it again since the line last saw it closed.
    bool ClosedAndOpenedAgain();
    // The PC's session is over: a writer still at its bytes stops.
    void EndSession();

    std::recursive_mutex m_mutex;
    // Guards the master for writers; changed only under both locks, so the line's thread
    // reads it under m_mutex alone.
    std::mutex m_masterMutex;
    int m_master = -1;
    int m_wakeFd = -1;
    // Counts the PC's sessions ended; a writer leaves when it changes, woken through
    // m_writerWakeFd, which is open from the line's start to its stop.
    std::atomic<unsigned> m_sessionsEnded{0};
    int m_writerWakeFd = -1;
    // The PC's openings and closes of the current pseudo-terminal, as inotify tells them: a
    // hang-up report ends as the PC opens the line again, so a close the line's thread was
    // too late to see shows only here. Under m_mutex.
    int m_slaveEvents = -1;
    int m_slaveWatch = -1;
    int m_openings = 0;
    bool m_closedUnseen = false;
    bool m_ownLink = false;
    std::string m_linkPath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
