// The pages of category 11 (Nation Specific): the gain pages PGM 400 to 411 as the gain
// family lays them out, the other gain table in the group boxes of the PGMs it covers,
// and the tone pages with each tone's T1 and T2 side by side. They are laid out with the
// families' templates of the shell, so this file is not one of the template sets
// render-dialog draws on its own.
#include "PageTemplates.h"

#include <span>
#include <string>
#include <vector>

#include "400Page.h"
#include "412Page.h"
#include "420Page.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
ControlTemplate FieldOf(const FormRow& row) {
    using namespace dlg;
    if (row.coding == FieldCoding::Number) return Edit(row.id, ES_NUMBER | ES_AUTOHSCROLL).Size(40, 0);
    return DropList(row.id).Size(90, 0);
}

// Rows in group boxes, the groups in two columns side by side.
DialogTemplate GroupedTemplate(UINT id, std::string caption, std::span<const FormRow> rows,
                               std::span<const GainGroup> groups) {
    using namespace dlg;
    std::vector<ControlTemplate> controls{Row(), Group("")};
    const size_t secondColumn = (groups.size() + 1) / 2;
    size_t next = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g == secondColumn) {
            controls.push_back(End());
            controls.push_back(Group(""));
        }
        controls.push_back(Group(groups[g].text));
        for (int i = 0; i < groups[g].rows && next < rows.size(); ++i, ++next) {
            controls.push_back(Label(rows[next].label));
            controls.push_back(FieldOf(rows[next]));
        }
        controls.push_back(End());
    }
    controls.insert(controls.end(), {End(), End(), Stretch()});
    return {id, std::move(caption), 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// Each tone's T1 and T2 side by side in a group box named after the tone.
DialogTemplate PairsTemplate(UINT id, std::string caption, std::span<const FormRow> rows,
                             std::span<const char* const> names) {
    using namespace dlg;
    std::vector<ControlTemplate> controls;
    for (size_t i = 0; i < names.size() && 2 * i + 1 < rows.size(); ++i) {
        controls.insert(controls.end(), {Group(names[i]), Row()});
        for (const FormRow& row : rows.subspan(2 * i, 2)) {
            controls.push_back(Label(row.label));
            controls.push_back(FieldOf(row));
        }
        controls.insert(controls.end(), {Stretch(), End(), End()});
    }
    controls.push_back(Stretch());
    return {id, std::move(caption), 0, 0, std::move(controls), DS_CHILD_PAGE};
}
}  // namespace

void RegisterNationSpecificDialogTemplates() {
    for (const GainPage& page : kGainPages)
        RegisterDialogTemplate(FormTemplate(page.templateId, page.caption, GainPageRows(page.pgm)));
    RegisterDialogTemplate(GroupedTemplate(IDD_PGM412, "Other Gain Table", k412Rows, k412Groups));
    RegisterDialogTemplate(PairsTemplate(IDD_PGM420, "System Tone Frequency", k420Rows, k420Tones));
    RegisterDialogTemplate(PairsTemplate(IDD_PGM421, "Differential Ring Frequency", k421Rows, k421Rings));
    RegisterDialogTemplate(PairsTemplate(IDD_PGM422, "Distinct CO Ring Frequency", k421Rows, k421Rings));
    RegisterDialogTemplate(PairsTemplate(IDD_PGM423, "ACNR Tone Cadence", k423Rows, k423Tones));
}
