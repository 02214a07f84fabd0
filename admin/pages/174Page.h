#pragma once
// PGM 174, RS-232C Port Setting: the system's five serial ports, named by 174.dat, read
// with one request that goes as a frame per port and is answered port by port: baud rate
// (a record of 174_1.dat), CTS/RTS, P-Break and lines per page. "Setting" writes the
// selected port from the port dialog at once; Apply does nothing.
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/DataTable.h"
#include "shell/EntryTablePage.h"
#include "shell/GatewaySystem.h"
#include "shell/PageHelpers.h"
#include "ui/DataExchange.h"

inline constexpr UINT IDD_PGM174 = 175;            // RS-232C Port Setting
inline constexpr UINT IDD_COM_PORT_SETTING = 246;  // its port dialog

inline constexpr int k174Baud = 1182, k174CtsRts = 1183, k174PBreak = 1184, k174Lpp = 1185;
inline constexpr int k174LeastLpp = 1, k174MostLpp = 199;

inline constexpr EntryField k174Fields[] = {
    {.id = k174Baud, .label = "Baud Rate", .key = nullptr, .coding = EntryCoding::TableValue, .width = 70,
     .table = "174_1"},
    {.id = k174CtsRts, .label = "CTS/RTS", .key = nullptr, .coding = EntryCoding::Flag, .words = "ON|OFF", .width = 70},
    {.id = k174PBreak, .label = "P-Break", .key = nullptr, .coding = EntryCoding::Flag, .words = "ON|OFF", .width = 70},
    {.id = k174Lpp, .label = "LPP", .key = nullptr, .coding = EntryCoding::Number, .width = 70},
};
inline constexpr EntryTable k174Table = {.list = 1172, .heading = "COM Port", .count = 5, .first = 1,
    .key = EntryKey::Item, .readEach = false, .dialog = IDD_COM_PORT_SETTING, .set = 1154, .setText = "Setting",
    .names = "174"};

// The fastest baud value each port takes (174_1.dat values its bauds by their order).
inline constexpr int k174Fastest38400 = 7, k174Fastest19200 = 6;
inline constexpr const char* kMaxSpeed38400 = "Max Speed is 38400 BAUD. Check Limits!!";
inline constexpr const char* kMaxSpeed19200 = "Max Speed is 19200 BAUD. Check Limits!!";

class C174Page : public CEntryTablePage {
public:
    C174Page() : CEntryTablePage(IDD_PGM174, k174Table, k174Fields) {}

protected:
    // A read asks for every port at once, a write carries the port's four bytes.
    int Send(int op, int entry, const CByteArray& data) override {
        CGatewaySystem& gateway = Services().SystemGateway();
        if (op == kOperationRead) {
            CByteArray ports;
            for (int port = k174Table.first; port < k174Table.first + k174Table.count; ++port) ports.Add(BYTE(port));
            return gateway.RequestSYSRS232Set(op, ports, {}, {}, {}, {});
        }
        if (data.GetSize() < 4) return -1;
        return gateway.RequestSYSRS232Set(op, {BYTE(entry)}, {data[0]}, {data[1]}, {data[2]}, {data[3]});
    }
    // Lines per page are checked while the dialog is open.
    void CheckEntryDialog(CDataExchange* pDX, const std::vector<CString>& texts) override {
        pDX->PrepareEditCtrl(k174Lpp);
        DDV_MinMaxInt(pDX, ToInt(texts[3]), k174LeastLpp, k174MostLpp);
    }
    // Ports 1, 4 and 5 run up to 38400 baud, port 3 up to 19200, port 2 at any speed.
    bool CheckEntry(int entry, const std::vector<CString>& texts) override {
        const CDataTable* bauds = ValueTable(k174Fields[0]);
        const int baud = bauds ? bauds->ValueAt(bauds->IndexOfName(texts[0].c_str())) : -1;
        if ((entry == 1 || entry == 4 || entry == 5) && baud > k174Fastest38400) {
            AfxMessageBox(kMaxSpeed38400);
            return false;
        }
        if (entry == 3 && baud > k174Fastest19200) {
            AfxMessageBox(kMaxSpeed19200);
            return false;
        }
        return true;
    }
};
