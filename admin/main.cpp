// Caldra: the administration program of the VARO system.
#include <QApplication>

#include "shell/CaldraApp.h"
#include "ui/FrameWnd.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    CCaldraApp theApp;
    if (!theApp.InitInstance()) return theApp.ExitInstance();
    platform::RunMessageLoop();
    return theApp.ExitInstance();
}
