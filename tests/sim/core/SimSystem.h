#pragma once
// The simulated telephone system as a whole: its model, password and stored data,
// the answer handlers per command group and the console words. Sessions (one per
// connection, whatever the transport) share it; it is safe to use from any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "core/SimFaults.h"
#include "core/SimModel.h"

class SimStream;

// Per-connection state of the administration link (what the system keeps for the
// log-on of one connection).
struct SimLinkState {
    bool loggedOn = false;
    // Where the next part of a split write goes: the data its first part carried.
    size_t splitWriteAt = 0;
};

// One request record as it arrived, and the answer records a handler adds.
struct SimRequestContext {
    class SimSystem& system;
    SimLinkState& link;
    const std::vector<BYTE>& payload;  // the whole frame payload; payload[0] is the group
    std::vector<std::vector<BYTE>> replies;
    // The connection ends once the replies have gone (a system that restarts).
    bool dropAfterReplies = false;

    WORD Code() const { return payload.size() >= 2 ? WORD(payload[0] << 8 | payload[1]) : 0; }
    void Reply(std::vector<BYTE> record) { replies.push_back(std::move(record)); }
};

class SimSystem {
public:
    using GroupHandler = std::function<void(SimRequestContext&)>;
    using StreamFactory = std::function<std::unique_ptr<SimStream>(SimSystem&)>;

    explicit SimSystem(const SimModel& model = DefaultSimModel(), std::string password = "1234");
    ~SimSystem();
    SimSystem(const SimSystem&) = delete;
    SimSystem& operator=(const SimSystem&) = delete;

    const SimModel& Model() const { return *m_model; }

    std::string VersionText() const;
    void SetVersionText(std::string text);
    std::string Password() const;
    void SetPassword(std::string password);
    // The password's characters as the log-on request carries them (DigitCode).
    std::vector<BYTE> PasswordKeys() const;

    SimFaults Faults() const;
    void SetFaults(SimFaults faults);

    // Answer handlers by command group (the first payload byte). A group without a
    // handler gets no answer.
    void SetGroupHandler(BYTE group, GroupHandler handler);
    GroupHandler FindGroupHandler(BYTE group) const;

    // A word typed at the console, then a carriage return, switches the session to
    // the stream this factory makes.
    void AddConsoleWord(std::string word, StreamFactory factory);
    StreamFactory FindConsoleWord(const std::string& word) const;

    // Every request payload that arrived, in order (for tests to inspect).
    void RecordRequest(const std::vector<BYTE>& payload);
    std::vector<std::vector<BYTE>> Requests() const;
    size_t RequestCount() const;


    // What a command group's handler keeps in the system: one object per type, made
    // from the model on first use and alive as long as the system. The object guards
    // its own data, since sessions answer on threads of their own.
    template <typename T>
    T& GroupStore() {
        std::lock_guard lock(m_mutex);
        std::shared_ptr<void>& slot = m_groupStores[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*m_model);
        return *static_cast<T*>(slot.get());
    }
    // Forgets what every group keeps: the next request finds each item as the model
    // makes it. Only while no session answers.
    void ResetStores();

private:
    mutable std::mutex m_mutex;
    const SimModel* m_model;
    std::string m_versionText;
    std::string m_password;
    SimFaults m_faults;
    std::map<BYTE, GroupHandler> m_handlers;
    std::map<std::string, StreamFactory> m_consoleWords;
    std::vector<std::vector<BYTE>> m_requests;
    std::map<std::type_index, std::shared_ptr<void>> m_groupStores;
};

// Installs the handlers and console words the simulated system answers with; the
// one place that lists them (SimHandlerTable.cpp).
void InstallSimHandlers(SimSystem& system);
