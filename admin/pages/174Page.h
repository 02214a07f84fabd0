#pragma once
// PGM 174, RS-232C Port Setting: the system's five serial ports, named by 174.dat, read
// with one request that goes as a frame per port and is answered port by port: baud rate
// (a record of 174_1.dat), CTS/RTS, P-Break and lines per page. "Setting" writes the
// selected port from the port dialog at once; Apply does nothing. A baud 174_1.dat
// lacks shows an empty cell, and the dialog left without a baud writes back the port's
// baud as read.
#include <array>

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
// What the family writes for a baud left without a choice.
inline constexpr BYTE k174NoBaud = 0xFF;
inline constexpr const char* kMaxSpeed38400 = "Max Speed is 38400 BAUD. Check Limits!!";
inline constexpr const char* kMaxSpeed19200 = "Max Speed is 19200 BAUD. Check Limits!!";

class C174Page : public CEntryTablePage {
public:
    C174Page() : CEntryTablePage(IDD_PGM174, k174Table, k174Fields) {}

    // Keeps the baud value the reply brings for its port, then shows the port.
    int OnReceiveData() override {
        const CDWordArray& elements = Reply().GetElements();
        const int at = Reply().GetReplyPos();
        // Port, a byte not used, the baud value.
        if (elements.GetSize() - at > 2) {
            const int row = int(elements[at]) - k174Table.first;
            if (row >= 0 && row < k174Table.count) m_baudRead[size_t(row)] = BYTE(elements[at + 2]);
        }
        return CEntryTablePage::OnReceiveData();
    }

protected:
    // A read asks for every port at once, a write carries the port's four bytes: the baud
    // left without a choice (the family's 0xFF) is the one the port's last read brought.
    int Send(int op, int entry, const CByteArray& data) override {
        CGatewaySystem& gateway = Services().SystemGateway();
        if (op == kOperationRead) {
            CByteArray ports;
            for (int port = k174Table.first; port < k174Table.first + k174Table.count; ++port) ports.Add(BYTE(port));
            return gateway.RequestSYSRS232Set(op, ports, {}, {}, {}, {});
        }
        const int row = entry - k174Table.first;
        if (data.GetSize() < 4 || row < 0 || row >= k174Table.count) return -1;
        const BYTE baud = data[0] == k174NoBaud ? m_baudRead[size_t(row)] : data[0];
        return gateway.RequestSYSRS232Set(op, {BYTE(entry)}, {baud}, {data[1]}, {data[2]}, {data[3]});
    }
    // Lines per page are checked while the dialog is open; a text that is no number ("1a")
    // is refused as one out of range is.
    void CheckEntryDialog(CDataExchange* pDX, const std::vector<CString>& texts) override {
        pDX->PrepareEditCtrl(k174Lpp);
        DDV_MinMaxInt(pDX, WholeNumber(texts[3]).value_or(k174LeastLpp - 1), k174LeastLpp, k174MostLpp);
    }
    // Ports 1, 4 and 5 run up to 38400 baud, port 3 up to 19200, port 2 at any speed: a
    // baud chosen in the dialog is checked; none chosen goes back as read, unchecked.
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

private:
    // Per port, the baud value its last read brought; 0 before any, as the port arrays start.
    std::array<BYTE, size_t(k174Table.count)> m_baudRead{};
};
