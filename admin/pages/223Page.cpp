/*
 * Sends one LCR initialisation command per button, all through RequestLCRPgm, where the item
 * number tells them apart: 1 to 3 for the day zones, then 4, 5 and 6 for the constants below. Each
 * handler turns its list positions into table values itself, and an argument its item does not use
 * goes out empty or as 0. No state is kept between presses, and the handlers do not depend on one
 * another.
 */
#include "223Page.h"

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"

namespace {
constexpr const char* kDayZoneNames[] = {"Day Zone 1", "Day Zone 2", "Day Zone 3"};
constexpr int kCoGroupItem = 4, kAlternativeItem = 5, kAllItem = 6;
// Sized by the raw category code the log-on stored, not by the system category.
constexpr int kVaroSOfficeCode = 32, kVaroSHotelCode = 64;
constexpr int kLastCoGroupVaroS = 24, kLastCoGroup = 72;
}  // namespace

C223Page::C223Page() : CPropertyBasePage(IDD_PGM223) {
    MapClicked(IDC_INIT_DAY_ZONE_BUTTON, [this] { InitDayZone(); });
    MapClicked(IDC_INIT_CO_GROUP_BUTTON, [this] { InitCoGroup(); });
    MapClicked(IDC_INIT_ALTERNATIVE_BUTTON, [this] { InitAlternativeDmt(); });
    MapClicked(IDC_INIT_ALL_BUTTON, [this] { InitAll(); });
}

BOOL C223Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CComboBox* zones = lcr::Combo(*this, IDC_INIT_DAY_ZONE))
        for (const char* zone : kDayZoneNames) zones->AddString(zone);
    // "NO" is added ahead of the numbers, so in these lists position 0 is "NO" and DMT index 0 is
    // position 1.
    for (int id : kInitDmtLists) lcr::FillNumbers(*this, id, 0, lcr::kHighestDmtIndex, "NO");
    const int code = Logon().GetSystemCategoryCode();
    lcr::FillNumbers(*this, IDC_INIT_CO_GROUP, 1,
                     code == kVaroSOfficeCode || code == kVaroSHotelCode ? kLastCoGroupVaroS : kLastCoGroup);
    lcr::FillNumbers(*this, IDC_INIT_ALTERNATIVE, 0, lcr::kHighestDmtIndex, "NO");
    return TRUE;
}

// The zone and all three DMT lists must have an entry chosen before anything is sent; the first
// one missing stops the command with its message. "NO" counts as a choice, since its position 0 is
// not negative.
void C223Page::InitDayZone() {
    UpdateData(TRUE);
    const int zone = lcr::Selected(*this, IDC_INIT_DAY_ZONE);
    if (zone < 0) {
        AfxMessageBox(kSelectDayZoneFirst);
        return;
    }
    CByteArray indexes;
    for (int id : kInitDmtLists) {
        const int position = lcr::Selected(*this, id);
        if (position < 0) {
            AfxMessageBox(kSelectDmtIndexFirst);
            return;
        }
        indexes.Add(lcr::DmtValue(position, lcr::kNone));
    }
    // The zone's position plus 1 is the item, so "Day Zone 3" at position 2 goes out as item 3,
    // just below kCoGroupItem.
    Services().TablesGateway().RequestLCRPgm(kOperationWrite, zone + 1, indexes, 0);
}

void C223Page::InitCoGroup() {
    UpdateData(TRUE);
    const int position = lcr::Selected(*this, IDC_INIT_CO_GROUP);
    if (position < 0) {
        AfxMessageBox(kSelectCoGroupFirst);
        return;
    }
    // This list has no "NO" entry and starts at group 1, so position 23 is group 24.
    Services().TablesGateway().RequestLCRPgm(kOperationWrite, kCoGroupItem, {}, position + 1);
}

void C223Page::InitAlternativeDmt() {
    UpdateData(TRUE);
    // "NO" or nothing chosen: there is nothing to initialise, and nothing is said.
    const int position = lcr::Selected(*this, IDC_INIT_ALTERNATIVE);
    if (position <= 0) return;
    // Here "NO" comes first, so the index is one less than the position: position 1 sends index 0.
    Services().TablesGateway().RequestLCRPgm(kOperationWrite, kAlternativeItem, {}, position - 1);
}

// None of the page's lists is consulted, so the command goes out whatever is chosen in them.
void C223Page::InitAll() {
    UpdateData(TRUE);
    Services().TablesGateway().RequestLCRPgm(kOperationWrite, kAllItem, {}, 0);
}
