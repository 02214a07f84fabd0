// The pages of categories 12 (Initialization(DB Init)) and 13 (Print DataBase): a
// page of buttons each, in two columns, laid out automatically.
#include "PageTemplates.h"

#include <span>
#include <vector>

#include "450Page.h"
#include "451Page.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
using namespace platform::dlg;
using ControlList = std::vector<ControlTemplate>;

constexpr int kButtonWidth = 170;

// The buttons of rows, the first `left` of them in the left column.
template <class ButtonRow>
ControlList TwoColumns(std::span<const ButtonRow> rows, size_t left) {
    ControlList controls{Row(), Group("")};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == left) {
            controls.push_back(Stretch());
            controls.push_back(End());
            controls.push_back(Group(""));
        }
        // A row each: buttons next to each other in a column would share one row.
        controls.insert(controls.end(), {Row(), Button(rows[i].id, rows[i].text).Size(kButtonWidth, 0), End()});
    }
    controls.insert(controls.end(), {Stretch(), End(), End(), Stretch()});
    return controls;
}

// PGM 450: the database parts on the left, the reset and the later parts on the right.
DialogTemplate Page450() {
    return {IDD_PGM450, "Flexible Numbering Plan Initialization", 0, 0,
            TwoColumns(std::span<const InitButton>(kInitButtons), 13), DS_CHILD_PAGE};
}

// PGM 451: the print types in order, eight on the left.
DialogTemplate Page451() {
    return {IDD_PGM451, "Flexible Numbering Plan Print", 0, 0,
            TwoColumns(std::span<const PrintButton>(kPrintButtons), 8), DS_CHILD_PAGE};
}
}  // namespace

void RegisterMaintenanceDialogTemplates() {
    RegisterDialogTemplate(Page450());
    RegisterDialogTemplate(Page451());
}
