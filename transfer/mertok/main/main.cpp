/*
 * Creates the QApplication first, then runs CTransferApp set up by MertokTool.
 */
#include <QApplication>

#include "app/MertokTool.h"
#include "common/app/TransferApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CTransferApp theApp(MertokTool());
    theApp.InitInstance();
    return 0;
}
