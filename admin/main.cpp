// Caldra: the administration program of the VARO system.
#include "shell/CaldraApp.h"
#include "shell/ProgramQuit.h"
#include "ui/FrameWnd.h"
#include "ui/GuiApplication.h"

int main(int argc, char** argv) {
    const auto qtApp = platform::OpenGuiApplication(argc, argv, "caldra");
    CCaldraApp theApp;
    if (!theApp.InitInstance()) {
        // Silent, as each failed step is, but not taken for a run that went well.
        theApp.ExitInstance();
        return kFailedStartExitCode;
    }
    platform::RunMessageLoop();
    return theApp.ExitInstance();
}
