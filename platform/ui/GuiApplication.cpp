#include "GuiApplication.h"

#include <QString>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {
const char* g_program = "";
QtMessageHandler g_previousHandler = nullptr;
// What Qt says while it opens the display: kept back, and passed on only when it succeeds.
std::vector<std::pair<QtMsgType, QString>>* g_heldNotes = nullptr;

void HoldStartNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (g_heldNotes) g_heldNotes->emplace_back(type, text);
        return;
    }
    (void)context;
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray which = display.isEmpty() && wayland.isEmpty() ? QByteArray("neither DISPLAY nor WAYLAND_DISPLAY is set")
                             : display.isEmpty()                   ? "WAYLAND_DISPLAY=" + wayland
                                                                   : "DISPLAY=" + display;
    std::fprintf(stderr,
                 "%s: cannot open the display (%s); it needs a graphical desktop session, or for a window-less trial "
                 "QT_QPA_PLATFORM=offscreen.\n",
                 g_program, which.constData());
    std::fflush(stderr);
    std::_Exit(1);
}
}  // namespace

std::unique_ptr<QApplication> OpenGuiApplication(int& argc, char** argv, const char* program) {
    g_program = program;
    std::vector<std::pair<QtMsgType, QString>> notes;
    g_heldNotes = &notes;
    g_previousHandler = qInstallMessageHandler(HoldStartNotes);
    // Menus stay in their window, as on the system's platform. A desktop's global menu bar
    // would also be looked for over D-Bus (starting a session bus when none runs) while
    // the main frame is built, before its window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    auto app = std::make_unique<QApplication>(argc, argv);
    // Qt's raster engine hands a tall fill or line to the global thread pool, which starts a
    // thread per core (each with its stack, event dispatcher and heap arena) in the middle of
    // the first paint; for windows of this size one helper thread draws as fast.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    qInstallMessageHandler(g_previousHandler);
    g_heldNotes = nullptr;
    for (const auto& [type, text] : notes) qt_message_output(type, QMessageLogContext(), text);
    return app;
}
}  // namespace platform
