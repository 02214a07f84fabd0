/*
 * Asks for a file to open or save and keeps the chosen path, from which the name, extension, title
 * and folder are derived. DoModal either shows a Qt file dialog or, when a modal observer is
 * installed, lets that observer answer through Choose without any window. Either way the path is
 * emptied first, so a cancelled dialog leaves none from an earlier run.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ModalHooks.h"
#include "ScriptedDialogs.h"
#include "core/Paths.h"

namespace {
// "Text (*.x)|*.x|..." into Qt's "Text (*.x *.X);;..." with "*.*" meaning every file.
QStringList QtFilters(const CString& filter) {
    // Description and pattern alternate. "Text (*.x)|*.x|All Files (*.*)|*.*||" splits into six
    // parts; the last two are empty and end the loop, giving "Text (*.x *.X)" and "All Files (*)".
    QStringList parts = filter.toQString().split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (desc.isEmpty() && pattern.isEmpty()) break;
        QStringList patterns;
        for (QString p : pattern.split(';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == "*.*") {
                patterns << "*";
                continue;
            }
            patterns << p;
            // Adds the upper and lower case forms only where they differ: "*.Txt" yields three
            // patterns, "*.x" two.
            if (p.toUpper() != p) patterns << p.toUpper();
            if (p.toLower() != p) patterns << p.toLower();
        }
        int paren = desc.indexOf('(');
        // The description's own list is cut off because Qt reads the patterns from the parentheses
        // added below.
        if (paren > 0) desc = desc.left(paren).trimmed();
        // The two-argument arg fills both places at once, so a "%2" inside a description stays as
        // written.
        out << QString("%1 (%2)").arg(desc, patterns.join(' '));
    }
    return out;
}
}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         CWnd* pParentWnd)
    : CDialog(0, pParentWnd),
      m_open(bOpenFileDialog),
      m_defExt(defExt),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter) {}

void CFileDialog::Choose(const char* path) {
    m_path = path ? path : "";
    m_nModalResult = IDOK;
    EndDialog(IDOK);
}

int CFileDialog::DoModal() {
    m_path.Empty();
    // Cancel is the result unless Choose runs while the observer is answering.
    m_nModalResult = IDCANCEL;
    constexpr UINT id = platform::ScriptedDialogs::kFileDialog;
    if (platform::detail::GetModalObserver()) {
        // A test answers instead of a person: no window is shown.
        CreateHandle();
        m_bModal = true;
        // The observer answers inside this call, so the handle must exist before it, and
        // m_nModalResult is final once it returns.
        platform::detail::ModalStarting(*this, id);
        m_bModal = false;
        platform::detail::ModalEnded(*this, id, m_nModalResult);
        DestroyHandle();
        return m_nModalResult;
    }
    CWnd* parent = m_pParentWnd;
    QFileDialog dlg(parent && parent->GetWidget() ? parent->GetWidget()->window() : nullptr);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(m_open && (m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the question is switched off when the flag is
    // absent.
    if (!(m_flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setWindowTitle(!m_title.IsEmpty() ? m_title.toQString() : (m_open ? "Open" : "Save As"));
    if (!m_defExt.IsEmpty()) dlg.setDefaultSuffix(m_defExt.toQString());
    QStringList filters = QtFilters(m_filter);
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    if (!m_initialDir.IsEmpty()) dlg.setDirectory(platform::MapPath(m_initialDir).toQString());
    // A name with '*' is a pattern rather than a file, so it is not preselected.
    if (!m_fileName.IsEmpty() && !m_fileName.toQString().contains('*')) dlg.selectFile(m_fileName.toQString());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return IDCANCEL;
    m_path = CString(dlg.selectedFiles().first());
    return IDOK;
}

CString CFileDialog::GetFileName() const { return CString(QFileInfo(m_path.toQString()).fileName()); }
CString CFileDialog::GetFileExt() const { return CString(QFileInfo(m_path.toQString()).suffix()); }
// Drops only the last suffix: "a.b.txt" gives "a.b", while GetFileExt gives "txt" without the dot.
CString CFileDialog::GetFileTitle() const { return CString(QFileInfo(m_path.toQString()).completeBaseName()); }
CString CFileDialog::GetFolderPath() const { return CString(QFileInfo(m_path.toQString()).absolutePath()); }
