// The page of category 10 (VoIP), PGM 340. It is laid out automatically, so this file
// is not one of the template sets render-dialog draws on its own.
#include "PageTemplates.h"

#include "340Page.h"
#include "ui/DialogTemplate.h"

#include <vector>

using namespace platform;

namespace {
// The board choice is on top, with two untitled groups side by side below it: the addresses and
// the trace password at the left, the codec, gain and TOS settings at the right.
DialogTemplate Page340() {
    using namespace dlg;
    // Pairs a label with its control as one balanced piece, so a setting is added or moved as a
    // single line.
    auto field = [](const char* label, ControlTemplate control) {
        return std::vector<ControlTemplate>{Label(label), std::move(control)};
    };
    // The Row and the first untitled group open at the end of the first piece. {End(), Group("")}
    // changes to the right-hand group, and the last piece closes that group and the Row.
    // ES_PASSWORD shows the typed trace password as masking characters.
    return {IDD_PGM340,
            "VOIB IP Setting",
            0,
            0,
            Controls({{Group("Board Number"), Row(), DropList(kVoipBoardList).Size(70, 0),
                       Button(kVoipGetBoard, "Get Selected Board"), Stretch(), End(), End(), Row(), Group("")},
                      field("IP Address", IPAddress(kVoipAddresses[0])),
                      field("Gateway Address", IPAddress(kVoipAddresses[1])),
                      field("Subnet Mask", IPAddress(kVoipAddresses[2])),
                      field("DNS Address", IPAddress(kVoipAddresses[3])),
                      field("Trace Password", Edit(kVoipPassword, ES_PASSWORD | ES_AUTOHSCROLL).Size(70, 0)),
                      {End(), Group("")},
                      field("Default CODEC", DropList(kVoipSettings[0]).Size(80, 0)),
                      field("Default Gain", DropList(kVoipSettings[1]).Size(80, 0)),
                      field("No Delay(TOS)", DropList(kVoipSettings[2]).Size(80, 0)),
                      field("Throughput(TOS)", DropList(kVoipSettings[3]).Size(80, 0)),
                      field("Reliability(TOS)", DropList(kVoipSettings[4]).Size(80, 0)),
                      {End(), End(), Stretch()}}),
            DS_CHILD_PAGE};
}
}  // namespace

void RegisterVoipDialogTemplates() { RegisterDialogTemplate(Page340()); }
