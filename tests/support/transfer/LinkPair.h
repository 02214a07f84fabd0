#pragma once
// Two ends of a line for ZMODEM tests: a socket pair or a pseudo-terminal in raw mode,
// a scratch folder, and lrzsz's programs started on the far end.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zmtest {

enum class LineKind { SocketPair, Pty };

// ours: the descriptor this process talks on; theirs: the one a child gets as its stdio.
struct Line {
    int ours = -1;
    int theirs = -1;
    ~Line();
    void CloseTheirs();
};
bool OpenLine(LineKind kind, Line& line);

// A folder removed with everything in it at the end of the test. Path() is empty when
// none could be made, and Error() then says why.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    std::filesystem::path m_path;
    std::string m_error;
};

// A child process with the line as stdin and stdout and stderr into a log file.
class Child {
public:
    Child() = default;
    ~Child();
    bool Start(const std::vector<std::string>& argv, int stdio, const std::filesystem::path& dir,
               const std::filesystem::path& log);
    // The exit status within timeoutMs on the programs' clock, or -1 (the child is then killed).
    int Wait(int timeoutMs);

private:
    int m_pid = -1;
};

std::vector<unsigned char> RandomBytes(std::size_t size, unsigned seed);
bool WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFile(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

}  // namespace zmtest
