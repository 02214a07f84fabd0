/*
 * Reads and writes a dotted address through the four line edits of an IpAddressEdit. The DWORD
 * overloads go through the four-byte ones, with the first field in the high byte. Reading clamps
 * what a field holds, so IsValidAddress looks at the raw texts instead. Without such a widget
 * writes do nothing and reads give zeros.
 */
#include "IPAddressCtrl.h"

#include "ControlWidgets.h"

using platform::detail::IpAddressEdit;

namespace {
IpAddressEdit* Ip(QWidget* w) { return qobject_cast<IpAddressEdit*>(w); }

bool IsOctet(const QString& text) {
    // Three characters at most keep toInt within 999; leading zeros pass, so "007" is an octet.
    if (text.isEmpty() || text.size() > 3) return false;
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return text.toInt() <= 255;
}
}  // namespace

bool IsDottedAddress(const CString& text) {
    const QStringList parts = QString::fromUtf8(text.c_str()).split('.');
    if (parts.size() != 4) return false;
    for (const QString& part : parts)
        if (!IsOctet(part)) return false;
    return true;
}

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
    if (IpAddressEdit* e = Ip(m_widget)) e->setText(QString("%1.%2.%3.%4").arg(f0).arg(f1).arg(f2).arg(f3));
}

void CIPAddressCtrl::SetAddress(DWORD a) { SetAddress(BYTE(a >> 24), BYTE(a >> 16), BYTE(a >> 8), BYTE(a)); }

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
    BYTE* out[4] = {&f0, &f1, &f2, &f3};
    IpAddressEdit* e = Ip(m_widget);
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        QString t = e ? e->fields[i]->text() : QString();
        if (!t.isEmpty()) ++filled;
        *out[i] = BYTE(qBound(0, t.toInt(), 255));
    }
    return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    BYTE f[4];
    int n = GetAddress(f[0], f[1], f[2], f[3]);
    address = (DWORD(f[0]) << 24) | (DWORD(f[1]) << 16) | (DWORD(f[2]) << 8) | f[3];
    return n;
}

void CIPAddressCtrl::ClearAddress() {
    if (IpAddressEdit* e = Ip(m_widget)) e->setText(QString());
}

BOOL CIPAddressCtrl::IsBlank() const {
    BYTE a, b, c, d;
    return GetAddress(a, b, c, d) == 0;
}

BOOL CIPAddressCtrl::IsValidAddress() const {
    IpAddressEdit* e = Ip(m_widget);
    if (!e) return TRUE;
    int blank = 0, octets = 0;
    for (QLineEdit* field : e->fields) {
        if (field->text().isEmpty()) ++blank;
        else if (IsOctet(field->text())) ++octets;
    }
    // Three octets beside one blank field satisfy neither count.
    return blank == 4 || octets == 4;
}
