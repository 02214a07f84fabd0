/*
 * Passes a COLP table request on with its own byte copy.
 */
#include "201Page.h"

#include "shell/CaldraApp.h"

int C201Page::Send(int op, int entry, const CByteArray& data) {
    CByteArray bytes = data;
    return GetApp()->RequestISDNCOLPTable(op, entry, bytes);
}
