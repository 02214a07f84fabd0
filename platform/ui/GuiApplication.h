#pragma once
// The application object of a windowed program, started the way a Windows program
// starts from its shortcut.
#include <QApplication>
#include <memory>

namespace platform {
// Makes the program's QApplication. A display that cannot be opened ends the process
// with one line on stderr naming the program and exit code 1, where Qt would abort.
std::unique_ptr<QApplication> OpenGuiApplication(int& argc, char** argv, const char* program);
}  // namespace platform
