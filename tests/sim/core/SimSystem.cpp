/*
 * Holds the state that sessions share and hands it out by value. Each accessor takes the one mutex
 * just long enough to copy or replace a member, so callers work on snapshots. That mutex isn't
 * recursive, so a method holding it must not call another that locks it.
 */
#include "SimSystem.h"

#include "core/SimStream.h"

// Keeps a pointer to the model, which must therefore outlive the system.
SimSystem::SimSystem(const SimModel& model, std::string password)
    : m_model(&model), m_versionText(model.VersionText()), m_password(std::move(password)) {
    // Runs with the mutex free, since registering a handler or console word locks it.
    InstallSimHandlers(*this);
}

SimSystem::~SimSystem() = default;

std::string SimSystem::VersionText() const {
    std::lock_guard lock(m_mutex);
    return m_versionText;
}

void SimSystem::SetVersionText(std::string text) {
    std::lock_guard lock(m_mutex);
    m_versionText = std::move(text);
}

std::string SimSystem::Password() const {
    std::lock_guard lock(m_mutex);
    return m_password;
}

void SimSystem::SetPassword(std::string password) {
    std::lock_guard lock(m_mutex);
    m_password = std::move(password);
}

// Password "10*#" gives 1, 10, 11, 12. Password() does the locking, so none is taken here.
std::vector<BYTE> SimSystem::PasswordKeys() const {
    std::vector<BYTE> keys;
    for (char c : Password()) {
        if (c >= '1' && c <= '9') keys.push_back(BYTE(c - '0'));
        else if (c == '0') keys.push_back(10);
        else if (c == '*') keys.push_back(11);
        else if (c == '#') keys.push_back(12);
        else keys.push_back(0xFF);  // never typed on a keypad: no log-on matches it
    }
    return keys;
}

SimFaults SimSystem::Faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void SimSystem::SetFaults(SimFaults faults) {
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

// A second handler for the same group replaces the first.
void SimSystem::SetGroupHandler(BYTE group, GroupHandler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[group] = std::move(handler);
}

SimSystem::GroupHandler SimSystem::FindGroupHandler(BYTE group) const {
    std::lock_guard lock(m_mutex);
    auto it = m_handlers.find(group);
    // Returns a copy, so the handler runs unlocked and can itself call GroupStore(); an empty
    // function means no handler.
    return it == m_handlers.end() ? GroupHandler() : it->second;
}

void SimSystem::AddConsoleWord(std::string word, StreamFactory factory) {
    std::lock_guard lock(m_mutex);
    m_consoleWords[std::move(word)] = std::move(factory);
}

SimSystem::StreamFactory SimSystem::FindConsoleWord(const std::string& word) const {
    std::lock_guard lock(m_mutex);
    auto it = m_consoleWords.find(word);
    return it == m_consoleWords.end() ? StreamFactory() : it->second;
}

void SimSystem::RecordRequest(const std::vector<BYTE>& payload) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(payload);
}

std::vector<std::vector<BYTE>> SimSystem::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t SimSystem::RequestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void SimSystem::ResetStores() {
    std::lock_guard lock(m_mutex);
    // Destroys the stores, leaving references obtained from GroupStore() dangling.
    m_groupStores.clear();
}
