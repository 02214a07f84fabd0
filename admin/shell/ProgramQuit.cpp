#include "ProgramQuit.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
QuitHandler& Handler() {
    static QuitHandler handler;
    return handler;
}
}  // namespace

void SetQuitHandler(QuitHandler handler) { Handler() = std::move(handler); }

void PostQuitRequest(int exitCode) {
    if (Handler()) return Handler()(QuitMode::Posted, exitCode);
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void QuitProgramNow(int exitCode) {
    if (Handler()) return Handler()(QuitMode::Immediate, exitCode);
    // Nothing is left to save at this point; skipping static destructors avoids tearing
    // Qt down underneath the still-living application object.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
