/*
 * Holds the parts the object dialogs share: checking a name, filling and editing the resources
 * grid, and linking a row to an external file. The external file passes through four steps in a
 * fixed order. Browsing sets an ExternalMode, PlanExternalFile turns it into a plan before the
 * edit, ApplyExternalFile carries the plan into the row during the edit, and CompleteExternalFile
 * touches the disk after the commit. The grid helpers share one text form, "file|location" entries
 * joined by ";", and fit the row count before they fill.
 */
#include "dialogs/ObjectDialogParts.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/GlobalRoutines.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/ResourceGrid.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {
// The least number of rows the resources grid is given once it is fitted, so a short list still
// leaves blank rows to type into.
constexpr int kResourceRows = 100;
const QString kServerPath = QStringLiteral("%(_ServerPath)");
// Works only inside a catch block, because std::current_exception is null elsewhere.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }
QString resolved(const QString& stored) { return ResolvedPath(stored); }
}  // namespace

// The resolver changes its argument in place, so it is given a copy and the stored name stays as
// it was.
QString ResolvedPath(const QString& stored) {
    QString path = stored;
    MIF::ResolveProjectPath(GlobalRoutines::objProject().get(), nullptr, path);
    return path;
}

// The characters are tested even when the name is unchanged, so an old name with an illegal one is
// refused too. The duplicate test reads the scan only for a changed name that passed the first
// test.
QString CheckObjectName(const QString& kind, const QString& duplicateText, const QString& name,
                        const QString& nameAtLoad, dao::Recordset& scan) {
    if (!tree::CheckName(name))
        return QStringLiteral("The ") + kind + QStringLiteral(" name contains illegal characters. Avoid these characters: ") +
               tree::NameCharacterList();
    if (name != nameAtLoad && tree::NameIsDuplicate(scan, name, nameAtLoad)) return duplicateText;
    return {};
}

// The state passed in comes back whenever no new one was taken, so the caller can store the answer
// without a test. With the box ticked and no path, neither callback runs and the label keeps its
// visibility.
int ApplyExternalLock(QCheckBox* box, QLabel* label, const QString& fullPath, bool bResource, int state,
                      const std::function<void()>& lock, const std::function<void()>& unlock) {
    if (!box->isChecked()) {
        unlock();
        label->setVisible(false);
        return state;
    }
    if (fullPath.isEmpty()) return state;
    state = ShowExternalAccess(label, fullPath, bResource);
    // A missing file unlocks like a writable one, since there is no file code to protect and
    // PlanExternalFile will have the file written from the row.
    if (state == eaReadWrite || state == eaFileNotFound)
        unlock();
    else
        lock();
    return state;
}

// Resolving first and shortening afterwards gives one text for every spelling: a bare name and the
// full path of the same file in the project folder come out alike. Empty text returns early,
// before it could be resolved into a path.
QString ExternalSourceText(const QString& sFile) {
    if (sFile.isEmpty()) return {};
    const lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    QString path = sFile;
    MIF::ResolveProjectPath(project, nullptr, path);
    MIF::MakeProjectRelativePath(project, nullptr, path);
    return path;
}

namespace {

// Lives as a child of the box it watches, so it is destroyed with it and m_box cannot outlive its
// target.
class FocusOutNormalizer : public QObject {
public:
    explicit FocusOutNormalizer(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::FocusOut && !m_box->text().isEmpty())
            platform::tryStep([this] { m_box->setText(ExternalSourceText(m_box->text())); });
        // False lets the event go on to the line edit, which needs it for its own focus handling.
        return false;
    }

private:
    QLineEdit* m_box;
};

}  // namespace

// Nothing has to keep or delete the filter, as the box is its parent. One call for each box is
// enough; a second would add a second filter.
void NormalizeExternalSourceOnFocusOut(QLineEdit* box) { new FocusOutNormalizer(box); }

ExternalRow CreateExternalRow(QWidget* form, int top) {
    auto named = [](QWidget* w, const char* name) { w->setObjectName(QString::fromLatin1(name)); };
    ExternalRow row{};
    row.chkIsExternal = new QCheckBox(QStringLiteral("      &This object is stored outside the Project Database:"), form);
    named(row.chkIsExternal, "chkIsExternal");
    Twips::setGeometryTwips(row.chkIsExternal, 120, top, 5000, 255);
    // Created after the check box, so it is stacked above it and shows over the caption's leading
    // blanks.
    row.picExternal = new TransPicOCX(form);
    named(row.picExternal, "picExternal");
    Twips::setGeometryTwips(row.picExternal, 360, top, 240, 240);
    row.txtExternalSource = new QLineEdit(form);
    named(row.txtExternalSource, "txtExternalSource");
    GlobalRoutines::SetTextControlLocked(row.txtExternalSource, true);
    Twips::setGeometryTwips(row.txtExternalSource, 120, top + 300, 6960, 315);
    row.butBrowse = new QPushButton(QStringLiteral("..."), form);
    named(row.butBrowse, "butBrowse");
    Twips::setGeometryTwips(row.butBrowse, 7140, top + 300, 420, 315);
    row.labAccessRights = new QLabel(QStringLiteral("Access rights:"), form);
    named(row.labAccessRights, "labAccessRights");
    row.labAccessRights->setVisible(false);
    // The file box ends at top + 615 (300 + 315), so the label starts 45 twips below it.
    Twips::setGeometryTwips(row.labAccessRights, 120, top + 660, 4000, 255);
    return row;
}

// Columns and rows of the grid count from 1 in these calls, and row 0 holds the headers.
ResourcesPage CreateResourcesPage(QWidget* page, int gridHeight, int rows) {
    ResourcesPage out{};
    auto* grid = out.ssResources = new platform::grid::SpreadGrid(page);
    grid->setObjectName(QStringLiteral("ssResources"));
    Twips::setGeometryTwips(grid, 120, 120, 7080, gridHeight);
    grid->setMaxCols(2);
    grid->setMaxRows(rows);
    grid->setCellText(1, 0, QStringLiteral("Resource"));
    grid->setCellText(2, 0, QStringLiteral("Location"));
    grid->setColWidth(1, 28);
    grid->setColWidth(2, 16);
    // The grid's top margin, its height and a gap of the same size. With gridHeight 3000 the
    // buttons start at 3240 and end at 3615, and the note below starts at 3720.
    const int buttons = 120 + gridHeight + 120;
    out.butAddResources = new QPushButton(QStringLiteral("&Add Resources..."), page);
    out.butAddResources->setObjectName(QStringLiteral("butAddResources"));
    Twips::setGeometryTwips(out.butAddResources, 120, buttons, 1800, 375);
    out.butRemoveRow = new QPushButton(QStringLiteral("R&emove Row"), page);
    out.butRemoveRow->setObjectName(QStringLiteral("butRemoveRow"));
    Twips::setGeometryTwips(out.butRemoveRow, 2040, buttons, 1800, 375);
    auto* note = new QLabel(QStringLiteral("To copy the resource to the template's publication location, use the system "
                                           "identifier %(_ServerPath). E.g. %(_ServerPath)SubDir"),
                            page);
    note->setObjectName(QStringLiteral("labResourcesNote"));
    note->setWordWrap(true);
    Twips::setGeometryTwips(note, 120, buttons + 480, 7080, 480);
    return out;
}

void FillSyntaxList(QComboBox* box) {
    // The position in this list becomes the item data, so the order is part of the stored meaning:
    // "CSS" is 4 and "PHP" is 7. A new syntax belongs at the end, or the numbers after it would
    // shift.
    const QStringList syntaxes{QStringLiteral("(default)"), QStringLiteral("Client-side VBScript"), QStringLiteral("ASP"),
                               QStringLiteral("Client-side JScript"), QStringLiteral("CSS"), QStringLiteral("JSP"),
                               QStringLiteral("Perl"), QStringLiteral("PHP")};
    for (int i = 0; i < syntaxes.size(); ++i) box->addItem(syntaxes[i], i);
}

int ShowExternalAccess(QLabel* label, const QString& fullPath, bool bResource) {
    // The state call works on local copies, so the caller's path and flag stay as they are.
    QString path = fullPath;
    bool isResource = bResource;
    const int state = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
    label->setText(QStringLiteral("File access rights: ") + GlobalRoutines::AccessStateText(state, false));
    label->setVisible(true);
    return state;
}

void LockResourceGrid(platform::grid::SpreadGrid* grid, bool locked) {
    // Column -1 with row -1 addresses all cells at once. Code that works on a single row or column
    // afterwards has to set its own first, as RemoveResourceRows does.
    grid->setCol(-1);
    grid->setRow(-1);
    grid->setLock(locked);
    grid->setProtect(locked);
    grid->setLockBackColor(platform::ui::kSystemColorFlag | 15u);
    grid->setLockForeColor(0);
}

void SetResourceLocationHeader(platform::grid::SpreadGrid* grid, QWidget* form) {
    const QString server = GlobalRoutines::objProject()->ServerLocation();
    if (server.isEmpty()) {
        grid->setCellText(2, 0, QStringLiteral("Location"));
        return;
    }
    // The last character gives way to the dots, so "W:\Site\" is shown as "W:\Site...".
    const QString shown = server.left(server.size() - 1) + QStringLiteral("...");
    grid->setCellText(2, 0, QStringLiteral("Location\n") + shown);
    const int needed = QFontMetrics(form->font()).horizontalAdvance(shown) + Twips::toPxX(300, form);
    // The two width calls count columns from 0, unlike setCellText, so 1 is the Location column
    // here. It is only widened, which leaves a larger width alone.
    if (grid->columnWidth(1) < needed) grid->setColumnWidth(1, needed);
    // The header text now has two lines, so the height hint is doubled to make room for the
    // second.
    grid->horizontalHeader()->setMinimumHeight(2 * grid->horizontalHeader()->sizeHint().height());
}

void FitResourceRows(platform::grid::SpreadGrid* grid, int entries) {
    // Twenty spare rows follow the entries once the minimum is passed: 80 entries give 100 rows,
    // 81 give 101.
    grid->setMaxRows(std::max(kResourceRows, entries + 20));
}

// Runs through the templates scan to its end and so moves its position. If reading fails part of
// the way, the paths gathered so far are still returned, but the grid's list is not set.
QStringList FillResourceLocations(platform::grid::SpreadGrid* grid) {
    QStringList seen;
    try {
        dao::Recordset& scan = *GlobalRoutines::objProject()->TemplatesScan();
        QSet<QString> seenSet;
        if (!modShared::IsRecordsetEmpty(scan)) {
            for (; !scan.Eof(); scan.MoveNext()) {
                // The slashes are turned before the comparison, so "img/a" and "img\a" count as
                // one path. Case still matters: "Img" and "img" are both listed.
                const QString path = scan.Fields(QStringLiteral("Path")).AsText().replace(QLatin1Char('/'), QLatin1Char('\\'));
                if (seenSet.contains(path)) continue;
                // The set makes the lookup quick, while the list keeps the table order that the
                // set would lose.
                seenSet.insert(path);
                seen.append(path);
            }
        }
        grid->setCol(2);
        // Row -1 makes the cell type and its list apply to the whole of column 2.
        grid->setRow(-1);
        grid->setCellType(platform::grid::SpreadGrid::TypeComboBox);
        grid->setTypeComboBoxEditable(true);
        // Tabs separate the entries, and the server path comes first. The cells stay editable, so
        // a location outside the list can be typed.
        grid->setTypeComboBoxList(kServerPath + QLatin1Char('\t') + seen.join(QLatin1Char('\t')));
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
    return seen;
}

void AddResourcesToGrid(platform::grid::SpreadGrid* grid, const QString& sNewList) {
    try {
        // The grid's present content is read back as text and extended, so rows typed by hand
        // survive the refill. A grid with "a.gif|img" and the new list "b.css;c.js" gives
        // "a.gif|img;b.css|%(_ServerPath);c.js|%(_ServerPath)".
        QString text = GlobalRoutines::GetResourceGridText(*grid);
        for (const QString& file : sNewList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!text.isEmpty()) text += QLatin1Char(';');
            text += file + QLatin1Char('|') + kServerPath;
        }
        // Entries are one more than the separators, and the rows must be there before the fill.
        // Two ";" mean 3 entries, which stay within the minimum of 100 rows.
        FitResourceRows(grid, int(text.count(QLatin1Char(';'))) + 1);
        GlobalRoutines::FillResourceGrid(*grid, text);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

void PickResources(QWidget* owner, platform::grid::SpreadGrid* grid) {
    try {
        FileRequest request;
        request.owner = owner;
        request.multiple = true;
        request.title = QStringLiteral("Open");
        request.folder = objApplicationSettings->LastFileDialogDir();
        request.filter = QStringLiteral("All files (*)");
        const auto files = interaction().fileDialog(request);
        // A cancelled dialog leaves both the grid and the remembered folder untouched.
        if (!files || files->isEmpty()) return;
        QStringList paths;
        for (const QString& f : *files) paths.append(QDir::toNativeSeparators(f));
        // The folder of the first chosen file is the one remembered for the next dialog.
        objApplicationSettings->setLastFileDialogDir(QFileInfo(files->front()).absolutePath());
        AddResourcesToGrid(grid, paths.join(QLatin1Char(';')));
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

void RemoveResourceRows(platform::grid::SpreadGrid* grid) {
    if (grid->IsBlockSelected()) {
        const int first = grid->SelBlockRow();
        const int last = grid->SelBlockRow2();
        // Goes from the bottom up because a deletion moves the rows below it up by one. For the
        // block 3 to 5 a downward walk would delete the original rows 3, 5 and 7.
        for (int r = last; r >= first; --r) {
            grid->setRow(r);
            grid->setAction(platform::grid::SpreadGrid::ActionDeleteRow);
        }
    } else if (grid->ActiveRow() > 0) {
        grid->setRow(grid->ActiveRow());
        grid->setAction(platform::grid::SpreadGrid::ActionDeleteRow);
    }
}

// Each pass shows the file dialog once, and a refused file leads to another pass. Cancelled leaves
// mode and fullPath as they were on entry, since they are set only on the way to an accepted file.
BrowseEnd BrowseExternalFile(QWidget* owner, QLineEdit* source, const QString& textAtLoad, const QString& proposedName,
                             const QString& filter, bool bResource,
                             const std::function<bool(const QString& fullPath)>& readValid, ExternalMode& mode,
                             QString& fullPath, const std::function<void()>& onImport) {
    const auto& project = *GlobalRoutines::objProject();
    try {
        for (;;) {
            QString folder;
            QString fileName;
            // After a refusal the box holds the refused file, so the next dialog opens in that
            // file's folder. The remembered folder and proposedName serve only while the box is
            // empty.
            if (!source->text().isEmpty()) {
                QString full = source->text();
                MIF::ResolveProjectPath(&project, nullptr, full);
                folder = QFileInfo(full).absolutePath();
                fileName = QFileInfo(full).fileName();
            } else {
                folder = objApplicationSettings->LastFileDialogDir();
                fileName = proposedName;
            }
            const QString chosen =
                vellumkit::VellumUtility::OpenOrNewFileDialog(owner, folder, fileName, QStringLiteral("Open file"), filter);
            if (chosen.isEmpty()) return BrowseEnd::Cancelled;
            vellumkit::VellumFileName file(chosen);
            if (!file.Folder().isEmpty()) objApplicationSettings->setLastFileDialogDir(file.Folder());
            source->setText(file.Folder() == project.ProjectFolder() ? file.FileName() : file.FullPath());
            QString path = file.FullPath();
            bool isResource = bResource;
            const int state = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
            if (state == eaWrite || state == eaNoAccess) {
                MsgBox(QStringLiteral("You have no access to this file, please select another."), mb::Information,
                       ProductTitle());
                continue;
            }
            // There is nothing to read or overwrite, so no question is asked. Export makes
            // PlanExternalFile order the write, and the file itself appears only after the commit.
            if (state == eaFileNotFound) {
                mode = ExternalMode::Export;
                fullPath = file.FullPath();
                return BrowseEnd::Export;
            }
            // The invalid format passes on purpose, so that the overwrite question below can be
            // asked for it.
            if (state != eaRead && state != eaReadWrite && state != eaInvalidFormat) return BrowseEnd::Other;
            if (!readValid(file.FullPath())) {
                // Overwriting is offered only if the file can be written; otherwise another file
                // has to be picked.
                if (!file.IsReadOnly() && file.CanWrite()) {
                    if (MsgBox(QStringLiteral("This file is not a valid Lumivarde object. Do you want to overwrite it?"),
                               mb::YesNo | mb::Question, ProductTitle()) == Yes) {
                        mode = ExternalMode::Export;
                        fullPath = file.FullPath();
                        return BrowseEnd::OverwriteInvalid;
                    }
                    // Puts back the file shown when the dialog was loaded, so the next pass starts
                    // from that one and not from the file just declined.
                    source->setText(textAtLoad);
                    continue;
                }
                MsgBox(QStringLiteral("This is not a valid external object and you have no access to change or overwrite "
                                      "the file. Please select another file."),
                       mb::Information, ProductTitle());
                continue;
            }
            // A file that can only be read skips the question, because "No" would mean writing to
            // it. Its code is then imported.
            if (state != eaRead &&
                MsgBox(QStringLiteral("Do you want to use the code stored in this external object? 'No' means overwrite "
                                      "it with the code stored in the project database."),
                       mb::YesNo | mb::Question, ProductTitle()) == No) {
                mode = ExternalMode::Export;
                fullPath = file.FullPath();
                return BrowseEnd::Export;
            }
            mode = ExternalMode::Import;
            // Runs once the mode is set and readValid has read the file. fullPath still has its
            // earlier value at this point, so the callback must not rely on it.
            onImport();
            fullPath = file.FullPath();
            return BrowseEnd::Import;
        }
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
    return BrowseEnd::Other;
}

// The way the loop ended is not passed on; callers tell it from link.mode and link.fullPath.
// link.record is refilled whenever a file is read, also when the user then chooses to overwrite
// it, so it counts only with the mode Import.
void BrowseObjectFile(QWidget* owner, QLineEdit* source, const QString& textAtLoad, const QString& proposedName,
                      const QString& filter, bool bComponent, ExternalLink& link, const std::function<void()>& onImport) {
    BrowseExternalFile(
        owner, source, textAtLoad, proposedName, filter, false,
        [&](const QString& path) {
            link.record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), bComponent);
            return link.record.bValid;
        },
        link.mode, link.fullPath, onImport);
}

ExternalFilePlan PlanExternalFile(dao::Recordset& rs, bool isExternal, ExternalMode mode, const QString& externalFile,
                                  bool bComponent) {
    ExternalFilePlan plan;
    // Read from the row before the edit changes it, as only the stored value shows that the object
    // is just now becoming internal.
    const bool wasExternal = rs.Fields(QStringLiteral("IsExternal")).AsBool();
    if (!isExternal && wasExternal) {
        plan.oldPath = resolved(rs.Fields(QStringLiteral("ExternalFilename")).AsText());
        plan.removeOld = MsgBox(QStringLiteral("Remove external file?"), mb::YesNo | mb::Question, ProductTitle()) == Yes;
    }
    // An import takes code from the file and never writes to it, so the plan stays empty. For an
    // internal object the plan carries at most the removal of the old file.
    if (!isExternal || mode == ExternalMode::Import) return plan;
    plan.path = resolved(externalFile);
    // An export was settled while browsing, so the file's state is not taken again and the row's
    // code will replace its content.
    if (mode == ExternalMode::Export) {
        plan.write = true;
        return plan;
    }
    // Not browsed: a missing file is made; a valid one gives the row its code first, so the
    // file never gets a stale copy; any other file is left as it is.
    QString path = plan.path;
    bool isResource = false;
    const int state = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
    if (state == eaFileNotFound) {
        plan.write = true;
    } else if (state == eaRead || state == eaReadWrite) {
        plan.record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), bComponent);
        // A valid file that can only be read sets carryFromFile alone; a valid one open for read
        // and write sets both flags, so it is rewritten from a row that already took its code. An
        // invalid file sets neither.
        plan.carryFromFile = plan.record.bValid;
        plan.write = plan.record.bValid && state == eaReadWrite;
    }
    return plan;
}

void ApplyExternalFile(dao::Recordset& rs, const ExternalFilePlan& plan, bool isExternal, ExternalMode mode,
                       const QString& externalFile, const ObjectFileRecord& imported, bool bComponent) {
    // An internal object keeps its old ExternalFilename in the row.
    if (!isExternal) return;
    rs.Fields(QStringLiteral("ExternalFilename")).setValue(externalFile);
    if (mode == ExternalMode::Import) {
        // For an export neither branch applies, as its plan never sets carryFromFile, and the row
        // keeps its own code. After an invalid import only the flag is cleared; the file name
        // written above remains.
        if (imported.bValid)
            GlobalRoutines::ApplyObjectFileToRecord(rs, imported, bComponent, false);
        else
            rs.Fields(QStringLiteral("IsExternal")).setValue(false);
    } else if (plan.carryFromFile) {
        GlobalRoutines::ApplyObjectFileToRecord(rs, plan.record, bComponent, false);
    }
}

// rs has to stand on the committed row, since the file is made from it. A failed write is reported
// but does not undo the commit. Writing and removing never meet in one plan: the first needs an
// external object, the second one turned internal.
void CompleteExternalFile(dao::Recordset& rs, const ExternalFilePlan& plan, bool bComponent) {
    if (plan.write) {
        vellumkit::VellumFileName file;
        if (!GlobalRoutines::WriteObjectFile(rs, file, bComponent, true))
            MsgBox(QStringLiteral("The external object file could not be written: ") + plan.path, mb::Exclamation,
                   ProductTitle());
    }
    // The old file is read again just before its removal, so something else that now lies under
    // that path is kept.
    if (plan.removeOld && QFile::exists(plan.oldPath) &&
        GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(plan.oldPath), bComponent).bValid)
        QFile::remove(plan.oldPath);
}

}  // namespace dialogs
