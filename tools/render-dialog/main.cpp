// Draws registered dialog and page templates to PNG files, without running a program:
//   render-dialog --list
//   render-dialog [--set NAME] [--out DIR] [ID ... | all]
// Each set is drawn on its own (sets may reuse ids). Pages are drawn inside a sheet. An ID
// that no set drawn has, or that is no number, is named and ends it with status 1 or 2.
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"

namespace {

QString FileName(const std::string& set, UINT id, const std::string& caption) {
    QString c = QString::fromStdString(caption).toLower();
    c.replace(QRegularExpression("[^a-z0-9]+"), "-");
    c.remove(QRegularExpression("^-+|-+$"));
    return QString("%1-%2%3.png").arg(QString::fromStdString(set)).arg(id).arg(c.isEmpty() ? "" : "-" + c);
}

bool Render(UINT id, const QString& path) {
    const platform::DialogTemplate* t = platform::FindDialogTemplate(id);
    if (!t) return false;
    if (t->style & platform::DS_CHILD_PAGE) {
        CPropertyPage page(id);
        CPropertySheet sheet(t->caption.c_str());
        sheet.AddPage(&page);
        if (!sheet.Create()) return false;
        for (int b : {IDOK, IDCANCEL, ID_APPLY_NOW}) sheet.GetDlgItem(b)->ShowWindow(SW_SHOW);
        return platform::RenderWindowToPng(sheet.GetWidget(), path);
    }
    CDialog dlg(id);
    if (!dlg.Create(id)) return false;
    return platform::RenderWindowToPng(dlg.GetWidget(), path);
}

// Decimal digits alone, within a template id.
std::optional<UINT> DialogNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    return UINT(std::stoul(text));
}

int Usage() {
    std::fprintf(stderr, "usage: render-dialog --list\n"
                         "       render-dialog [--set NAME] [--out DIR] [ID ... | all]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::vector<std::string> sets;
    std::vector<UINT> ids;
    QString out = ".";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") list = true;
        else if (a == "--set" && i + 1 < argc) sets.push_back(argv[++i]);
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "all") ids.clear();
        else if (std::optional<UINT> id = DialogNumber(a)) ids.push_back(*id);
        else if (a.empty() || a[0] != '-') {
            std::fprintf(stderr, "render-dialog: \"%s\" is not a dialog number\n", a.c_str());
            return Usage();
        } else return Usage();
    }
    if (sets.empty()) sets = platform::TemplateSetNames();
    if (sets.empty()) {
        std::fprintf(stderr, "no template sets are built into this tool\n");
        return 1;
    }
    QDir().mkpath(out);
    int failures = 0;
    std::set<UINT> drawn;  // ids a set has, drawn or listed
    for (const std::string& set : sets) {
        platform::ClearDialogTemplates();
        if (!platform::LoadTemplateSet(set.c_str())) {
            std::fprintf(stderr, "unknown template set %s\n", set.c_str());
            ++failures;
            continue;
        }
        std::vector<UINT> todo = ids.empty() ? platform::RegisteredDialogTemplates() : ids;
        for (UINT id : todo) {
            const platform::DialogTemplate* t = platform::FindDialogTemplate(id);
            if (!t) continue;
            drawn.insert(id);
            if (list) {
                std::printf("%s\t%u\t%s\n", set.c_str(), id, t->caption.c_str());
                continue;
            }
            QString path = out + "/" + FileName(set, id, t->caption);
            if (Render(id, path))
                std::printf("%s\n", path.toLocal8Bit().constData());
            else {
                std::fprintf(stderr, "cannot draw %s %u\n", set.c_str(), id);
                ++failures;
            }
        }
    }
    // Sets may reuse ids: a dialog asked for is missing when no set drawn has it.
    for (UINT id : std::set<UINT>(ids.begin(), ids.end()))
        if (!drawn.count(id)) {
            std::fprintf(stderr, "render-dialog: no dialog %u in %s\n", id,
                         sets.size() == 1 ? ("template set " + sets.front()).c_str() : "any template set");
            ++failures;
        }
    return failures ? 1 : 0;
}
