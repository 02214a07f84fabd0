// Caldra: the administration program of the VARO system.
#include "shell/CaldraApp.h"
#include "ui/FrameWnd.h"
#include "ui/GuiApplication.h"

int main(int argc, char** argv) {
    const auto qtApp = platform::OpenGuiApplication(argc, argv, "caldra");
    CCaldraApp theApp;
    if (!theApp.InitInstance()) return theApp.ExitInstance();
    platform::RunMessageLoop();
    return theApp.ExitInstance();
}
