/*
 * Starts Qt and hands Pellan's record to the shared transfer application.
 */
#include <QApplication>

#include "app/PellanTool.h"
#include "common/app/TransferApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CTransferApp theApp(PellanTool());
    theApp.InitInstance();
    return 0;
}
