/*
 * Declares the main window's commands as data: tools, menus, the menu bar, the tool bars and the
 * picture of each tool. A single build run registers menus and tools in order, then adjusts some
 * of them by key, and finally lists the keys for the menu bar and the bands. Everything is joined
 * by string keys, so a renamed key must change in every table that mentions it. Both public
 * functions build their table on the first call and return the same constant object afterwards.
 */
#include "mainwindow/MainTools.h"

#include <QSet>

namespace mainwindow::MainTools {

using platform::toolbars::BandDef;
using platform::toolbars::MenuDef;
using platform::toolbars::ToolDef;
using platform::toolbars::ToolKind;
using platform::toolbars::ToolSetDef;

namespace {

// One entry as a menu lists it: caption and key; "-" is a separator.
struct Entry {
    // An ampersand marks the access key, as usual in Qt menus. It counts when captions are
    // compared, so "&Delete..." and "Delete..." are different captions.
    const char* caption;
    // Not read for a separator, which is why those entries pass an empty string.
    const char* key;
};

// Builds the definitions menu by menu: a tool is made where it is first listed, with that
// caption; a later entry with another caption shows the tool under its own caption there.
class Builder {
public:
    // Filled in place by the methods below and moved out at the end of build.
    ToolSetDef defs;

    // Adds the tool without checking for an earlier one with the same key. A second call would
    // list the tool twice, and find would then reach only the first, so menu asks m_captions
    // before it calls this.
    void tool(const QString& key, const QString& caption, const QString& category, ToolKind kind = ToolKind::Button) {
        defs.tools.push_back({key, caption, category, QString(), kind, false});
        m_captions.insert(key, caption);
    }

    // Registers the menu's own tool, then each entry's tool if its key is new, and last the menu
    // with its entries. New entry tools get entryCategory, or the menu's own category when that is
    // empty. Entries that are already known keep the category, kind and caption of their first
    // registration.
    void menu(const QString& key, const QString& caption, const QString& category, std::initializer_list<Entry> entries,
              const QString& entryCategory = QString()) {
        // A key first met as an entry is already a plain button and is not turned into a menu
        // here. A submenu must therefore be built before the menu that lists it.
        if (!m_captions.contains(key)) tool(key, caption, category, ToolKind::Menu);
        MenuDef def{key, {}};
        for (const Entry& e : entries) {
            // Compares the text, not the pointers. A separator is stored as an entry with an empty
            // key and an empty caption.
            if (QLatin1String(e.caption) == QLatin1String("-")) {
                def.entries.push_back({QString(), QString()});
                continue;
            }
            const QString id = QString::fromLatin1(e.key);
            const QString text = QString::fromLatin1(e.caption);
            // The first listing decides. mnuEditRename first appears in the tree popup, which
            // passes "Edit", so it is filed there and not under "Popup".
            if (!m_captions.contains(id)) tool(id, text, entryCategory.isEmpty() ? category : entryCategory);
            // An empty caption means that the tool's own caption applies. mnuFileReleaseCurrent is
            // registered as "&Release Current...", so the tree popup, which lists it as
            // "&Release...", stores that text with its entry.
            def.entries.push_back({id, m_captions.value(id) == text ? QString() : text});
        }
        defs.menus.push_back(std::move(def));
    }

    // Searches from the front and returns a reference into the tool list. Registering another tool
    // may move the list's elements, so the reference should be used at once and not kept across a
    // call to tool or menu.
    ToolDef& find(const QString& key) {
        for (ToolDef& def : defs.tools)
            if (def.id == key) return def;
        // The key must be registered. Reaching this point is undefined behaviour, not a reported
        // error, so a mistyped key in the tables of build gives no message here.
        Q_UNREACHABLE();
    }

private:
    // Maps each registered key to its first caption. It answers both whether a tool exists and
    // whether an entry needs a caption of its own.
    QHash<QString, QString> m_captions;
};

// The order of the calls matters. The main menus come first and so fix the captions and categories
// of the shared tools, and the popups then reuse those tools. Changes through find come after the
// last registration, when every key exists.
ToolSetDef build() {
    Builder b;
    const QString popup = QStringLiteral("Popup");
    const QString completion = QStringLiteral("CodeCompletion");

    // First listing of the recycle bin and release commands that the popups show again, so their
    // captions and the category "File" are settled here. mnuSyntaxColoring is a different tool
    // from mnuViewSyntaxColoring, which the code popup adds.
    b.menu("mnuFile", "&File", "File",
           {{"&New Project...", "mnuFileNewProject"}, {"&Open Project...", "mnuFileOpenProject"},
            {"Sa&ve Project As...", "mnuFileSaveProjectAs"}, {"&Backup Project", "mnuFileBackupProject"}, {"-", ""},
            {"E&mpty Recycle Bin...", "mnuFileEmptyRecycleBin"},
            {"Em&pty All Recycle Bins...", "mnuFileEmptyAllRecycleBins"}, {"-", ""},
            {"Export Reso&urce...", "mnuFileExportResource"}, {"&Import...", "mnuFileImport"}, {"-", ""},
            {"R&elease Without Save...", "mnuFileReleaseWithoutSave"},
            {"&Save Current Object", "mnuFileSaveCurrentObject"}, {"&Release Current...", "mnuFileReleaseCurrent"},
            {"Release &All...", "mnuFileReleaseAll"}, {"-", ""},
            {"Applica&tion Settings...", "mnuFileApplicationSettings"},
            {"Syntax Color Settings...", "mnuSyntaxColoring"}, {"-", ""}, {"File1", "mnuFile1"},
            {"File2", "mnuFile2"}, {"File3", "mnuFile3"}, {"File4", "mnuFile4"}, {"File5", "mnuFile5"}, {"-", ""},
            {"E&xit", "mnuFileExit"}});
    // The clipboard, delete and properties tools are made here, and several popups list them
    // again. mnuEditUnlockEditPane starts as a plain button like the others and becomes a state
    // button further down.
    b.menu("mnuEdit", "&Edit", "Edit",
           {{"&Undo Replace All...", "mnuEditUndoReplaceAll"}, {"-", ""},
            {"Unlock Edit Pane", "mnuEditUnlockEditPane"}, {"-", ""}, {"Cu&t", "mnuEditCut"},
            {"&Copy", "mnuEditCopy"}, {"&Paste", "mnuEditPaste"}, {"&Delete...", "mnuEditDelete"}, {"-", ""},
            {"&Select All", "mnuEditSelectAll"}, {"-", ""}, {"&Find...", "mnuEditFind"},
            {"Find &Next", "mnuEditFindNext"}, {"Repl&ace...", "mnuEditReplace"}, {"-", ""},
            {"Comp&lete Code", "mnuEditCompleteCode"}, {"Sa&ve As Component...", "mnuEditSaveAsComponent"},
            {"Indent", "mnuEditIndent"}, {"Outdent", "mnuEditOutdent"}, {"-", ""},
            {"&Reset Resource Heigth and Width", "mnuEditResetResourceHeightAndWidth"}, {"-", ""},
            {"Set &Multiple Template Properties...", "mnuEditSetMultipleTemplateProperties"},
            {"S&et Multiple Component Properties...", "mnuEditSetMultipleComponentProperties"},
            {"Set Mult&iple Resource Properties...", "mnuEditSetMultipleResourceProperties"},
            {"Pr&operties...", "mnuEditProperties"}});
    // mnuEditRefresh gets the category "View" because it is first listed here; the prefix of a key
    // plays no part in that.
    b.menu("mnuView", "&View", "View",
           {{"&Go To Definition", "mnuViewGoToDefinition"}, {"Pre&vious", "mnuViewPrevious"},
            {"Ne&xt", "mnuViewNext"}, {"-", ""}, {"&Relationships", "mnuViewRelationships"}, {"-", ""},
            {"&Info Pane", "mnuViewInfoPane"}, {"&Maximize Edit Pane", "mnuViewMaximizeEditPane"}, {"-", ""},
            {"Refres&h", "mnuEditRefresh"}});
    // mnuInsertParameter is made here as "P&arameter..."; the parameters popup later shows the
    // same tool as "&Add...".
    b.menu("mnuInsert", "&Insert", "Insert",
           {{"&Folder", "mnuInsertFolder"}, {"&Template...", "mnuInsertTemplate"},
            {"&Publication Script", "mnuInsertPublicationScript"}, {"&Component...", "mnuInsertComponent"},
            {"&Resource...", "mnuInsertResource"}, {"&Database...", "mnuInsertDatabase"}, {"-", ""},
            {"P&arameter...", "mnuInsertParameter"}});
    // Registered without entries and not named in the menu bar. Its three tools are added
    // directly, because entries made by menu would be plain buttons and these have to keep an on
    // or off state. They stand on the band tlbFormat.
    b.menu("mnuFormat", "F&ormat", "Format", {});
    b.tool("mnuFormatBold", "Bold", "Format", ToolKind::StateButton);
    b.tool("mnuFormatItalic", "Italic", "Format", ToolKind::StateButton);
    b.tool("mnuFormatUnderline", "Underline", "Format", ToolKind::StateButton);
    b.menu("mnuWizard", "&Wizard", "Wizard",
           {{"&Color...", "mnuWizardColor"}, {"&Font...", "mnuWizardFont"},
            {"For&m Element...", "mnuWizardFormElement"}, {"Fr&ameset...", "mnuWizardFrameset"},
            {"&Table...", "mnuWizardTable"}, {"-", ""}, {"&Database Lookup...", "mnuWizardDatabaseLookup"},
            {"Data&base Table...", "mnuWizardDatabaseTable"},
            {"&Publication Script...", "mnuWizardPublicationScript"},
            {"&SearchReplace Table...", "mnuWizardSearchReplaceTable"}, {"S&QL Query...", "mnuWizardSQLQuery"},
            {"&Word Style Transformation Definition Wizard...", "mnuWizardStyleTrans"},
            {"&Object Browser...", "mnuWizardObjectBrowser"}});
    b.menu("mnuDebug", "&Debug", "Debug",
           {{"&Step Into", "mnuDebugStepInto"}, {"Step &Over", "mnuDebugStepOver"},
            {"&Breakpoint", "mnuDebugBreakpoint"}, {"&Clear Breakpoints", "mnuDebugClearBreakpoints"}, {"-", ""},
            {"Go To Last Error", "mnuDebugGoToLastError"}});
    // mnuPublishPublish is also listed in the tree popup with the same caption, so that entry
    // stores an empty text. Its drop-down arrow is set later through find.
    b.menu("mnuPublish", "&Publish", "Publish",
           {{"&Publish", "mnuPublishPublish"}, {"Publish A&gain", "mnuPublishPublishAgain"},
            {"Publish and Show", "mnuPublishPublishAndShow"}, {"-", ""}, {"P&ause", "mnuPublishPause"},
            {"St&op", "mnuPublishStop"}});
    // A combo box that no menu lists; it is reached through the band tlbProject.
    b.tool("mnuPublishProfiles", "Profiles", "Publish", ToolKind::Combo);
    // The first two tools are filed under "Project" in spite of their mnuFile prefix, because no
    // earlier menu lists them.
    b.menu("mnuProject", "P&roject", "Project",
           {{"&General Project Settings...", "mnuFileGeneralProjectSettings"}, {"&Profiles...", "mnuFileProfiles"},
            {"S&ynchronize...", "mnuProjectSynchronize"}, {"-", ""}, {"&Set Password...", "mnuProjectSetPassword"}});
    // Has to come before mnuHelp, which lists this key as an entry. In the other order the key
    // would be registered as a plain button and the check in menu would leave it so.
    b.menu("mnuHelpLumivardeOnTheWeb", "Lumivarde On The &Web", "Help",
           {{"Lumivarde &Homepage...", "mnuHelpLumivardeOnTheWebLumivardeHomepage"},
            {"Lumivarde &Support Pages...", "mnuHelpLumivardeOnTheWebLumivardeSupportPages"}});
    b.menu("mnuHelp", "&Help", "Help",
           {{"&Contents and Index...", "mnuHelpContentsandIndex"},
            {"L&umivarde Tags Index...", "mnuHelpLumivardeTagsIndex"},
            {"&Getting Started...", "mnuHelpGettingStarted"}, {"&User's Guide...", "mnuHelpUser'sGuide"},
            {"&Keyboard Shortcuts...", "mnuHelpKeyboardShortcuts"}, {"&HTML Help Index...", "mnuHelpHTMLHelpIndex"},
            {"-", ""}, {"Lumivarde On The &Web", "mnuHelpLumivardeOnTheWeb"}, {"-", ""},
            {"U&pdate Information...", "mnuHelpUpdateInformation"}, {"&About Lumivarde...", "mnuHelpAboutLumivarde"}});

    // Repeats the entries of mnuInsert except the separator and the parameter. All these tools are
    // known with the same captions, so nothing new is made but the menu itself. It must precede
    // mnuTreePopup, which shows it as a submenu.
    b.menu("mnuInsertPopup", "Insert", popup,
           {{"&Folder", "mnuInsertFolder"}, {"&Template...", "mnuInsertTemplate"},
            {"&Publication Script", "mnuInsertPublicationScript"}, {"&Component...", "mnuInsertComponent"},
            {"&Resource...", "mnuInsertResource"}, {"&Database...", "mnuInsertDatabase"}});
    // mnuEditRename is the one new tool here, and the last argument files it under "Edit". The
    // entry "&Release..." gets its own caption because the tool was registered with another.
    b.menu("mnuTreePopup", "TreePopup", popup,
           {{"Cu&t", "mnuEditCut"}, {"&Copy", "mnuEditCopy"}, {"&Paste", "mnuEditPaste"}, {"-", ""},
            {"Insert", "mnuInsertPopup"}, {"-", ""}, {"&Rename", "mnuEditRename"}, {"&Delete...", "mnuEditDelete"},
            {"-", ""}, {"&Publish", "mnuPublishPublish"}, {"-", ""}, {"&Release...", "mnuFileReleaseCurrent"},
            {"-", ""}, {"&Relationships", "mnuViewRelationships"}, {"-", ""}, {"Pr&operties...", "mnuEditProperties"}},
           "Edit");
    b.menu("mnuPopupRecycleBin", "PopupRecycleBin", popup,
           {{"E&mpty Recycle Bin...", "mnuFileEmptyRecycleBin"},
            {"Em&pty All Recycle Bins...", "mnuFileEmptyAllRecycleBins"}});
    // Every tool in this popup is already registered, so no entry category is needed.
    b.menu("mnuListPopup", "ListPopup", popup,
           {{"&Copy", "mnuEditCopy"}, {"&Paste", "mnuEditPaste"}, {"-", ""}, {"&Delete...", "mnuEditDelete"}});
    // mnuRestore is new and no entry category is given, so it falls under "Popup".
    b.menu("mnuListRestore", "ListRestore", popup, {{"&Restore", "mnuRestore"}});
    // Only mnuViewSyntaxColoring is new, and it goes to "View". The other entries reuse tools of
    // the Edit and View menus with unchanged captions.
    b.menu("mnuCodePopup", "CodePopup", popup,
           {{"Cu&t", "mnuEditCut"}, {"&Copy", "mnuEditCopy"}, {"&Paste", "mnuEditPaste"}, {"-", ""},
            {"Syntax Coloring...", "mnuViewSyntaxColoring"}, {"-", ""}, {"&Select All", "mnuEditSelectAll"},
            {"-", ""}, {"&Go To Definition", "mnuViewGoToDefinition"}, {"Comp&lete Code", "mnuEditCompleteCode"},
            {"Sa&ve As Component...", "mnuEditSaveAsComponent"}},
           "View");
    // Deleting a parameter and showing its properties have keys of their own, apart from
    // mnuEditDelete and mnuEditProperties, and both are filed under "Edit". Cut, copy and paste
    // are the shared tools.
    b.menu("mnuParametersPopup", "ParametersPopup", popup,
           {{"&Add...", "mnuInsertParameter"}, {"-", ""}, {"Cu&t", "mnuEditCut"}, {"&Copy", "mnuEditCopy"},
            {"&Paste", "mnuEditPaste"}, {"Delete...", "mnuEditDeleteParameter"}, {"-", ""},
            {"&Properties...", "mnuEditParameterProperties"}},
           "Edit");
    // Four of the five tools are first made here, under "View"; mnuViewGoToDefinition comes from
    // the View menu.
    b.menu("mnuPublicationPopup", "PublicationPopup", popup,
           {{"&Show In Lumivarde", "mnuViewShowInLumivarde"}, {"Show In &Browser...", "mnuViewShowInBrowser"},
            {"&Explore...", "mnuViewExplore"}, {"&Go To Definition", "mnuViewGoToDefinition"},
            {"&Launch", "mnuViewLaunch"}},
           "View");
    // The one popup that passes a category of its own for its entries, so the two log commands
    // stand apart from the rest.
    b.menu("mnuPublicationTree", "PublicationTree", popup,
           {{"Delete Current Log", "mnuPubTreeDeleteCurrent"}, {"Delete All Logs", "mnuPubTreeDeleteAll"}},
           "PublicationTree");
    // From here on most popups file their entries under "CodeCompletion". The numbered keys are
    // listed again in MenuImages, so a new variant needs an entry there to get a picture.
    b.menu("mnuIfCompletionPopup", "IfCompletionPopup", popup,
           {{"&Value, Table, Field, Database, KeyField, KeyValue", "mnuIfCompletion1"},
            {"Value, &Field", "mnuIfCompletion2"}, {"Value, Value&2", "mnuIfCompletion3"}},
           completion);
    b.menu("mnuIfEmptyCompletionPopup", "IfEmptyCompletionPopup", popup,
           {{"&Table, Field, Database, KeyField, KeyValue", "mnuIfEmpty1"}, {"&Field", "mnuIfEmpty2"},
            {"&Value", "mnuIfEmpty3"}},
           completion);
    b.menu("mnuSetCompletionPopup", "SetCompletionPopup", popup,
           {{"&Varname, Value", "mnuSet1"}, {"Varname, &Table, Database, Field, KeyField, KeyValue", "mnuSet2"},
            {"Varname, &Field", "mnuSet3"}},
           completion);
    b.menu("mnuSaveDataPopup", "SaveDataPopup", popup,
           {{"Filename, Database, &Table, Field, KeyField, KeyValue", "mnuSaveData1"},
            {"Filename, &Field", "mnuSaveData2"}},
           completion);
    b.menu("mnuDropResourcePopup", "DropResourcePopup", popup,
           {{"{{Resource &Name=\"\"", "mnuResource1"}, {"{{Resource&Height Name=\"\"", "mnuResource2"},
            {"{{Resource&Width Name=\"\"", "mnuResource3"}, {"{{Resource&Tooltip Name=\"\"", "mnuResource4"},
            {"<&IMG SRC=\"{{Resource...", "mnuResource5"}},
           completion);
    // Registered directly because mnuDropLinkPopup lists only mnuLink1 and mnuLink3. Without this
    // call the key would have a picture in MenuImages but no tool.
    b.tool("mnuLink2", "{{&Publish Template=\"\"", completion);
    b.menu("mnuDropLinkPopup", "DropLinkPopup", popup,
           {{"{{&Link Template=\"\"", "mnuLink1"}, {"<&A HREF=\"{{Link...", "mnuLink3"}}, completion);
    b.menu("mnuDropTablePopup", "DropTablePopup", popup,
           {{"<>", "mnuTable1"}, {"{{ForEachRecord...", "mnuTable2"}, {"Table Wizard...", "mnuTable3"}}, completion);
    // These three entries are filed with the completion tools but are not in the picture list of
    // MenuImages.
    b.menu("mnuDropComponentPopup", "DropComponentPopup", popup,
           {{"&Insert Reference", "mnuInsertComponentRef"}, {"Insert &Code", "mnuInsertCode"},
            {"I&nsert Comment", "mnuInsertComment"}},
           completion);
    // Three menus that start without entries. Each still gets a menu tool and a menu definition,
    // so its key can be found. The spelling mnuPublisHistory is part of the key and has to be
    // matched exactly.
    b.menu("mnuPreviousPopup", "PreviousPopup", popup, {});
    b.menu("mnuNextPopup", "NextPopup", popup, {});
    b.menu("mnuPublisHistory", "PublisHistory", popup, {});

    // The menu calls register new entries as plain buttons, so tools that keep an on or off state
    // are changed afterwards. The change applies wherever the tool is listed, because menus and
    // bands refer to it by key.
    for (const char* key : {"mnuEditUnlockEditPane", "mnuViewInfoPane", "mnuViewMaximizeEditPane",
                            "mnuViewSyntaxColoring"})
        b.find(key).kind = ToolKind::StateButton;
    for (const char* key : {"mnuViewPrevious", "mnuViewNext", "mnuPublishPublish"}) b.find(key).dropDownArrow = true;

    // Tool tips are plain text without access key marks and may differ from the caption: "&Clear
    // Breakpoints" has the tip "Remove All Breakpoints". Tools left out of this table are not
    // given a tip here.
    const std::pair<const char*, const char*> toolTips[] = {
        {"mnuFileNewProject", "New Project..."},
        {"mnuFileOpenProject", "Open Project..."},
        {"mnuFileGeneralProjectSettings", "General Project Settings"},
        {"mnuFileProfiles", "Project Profiles"},
        {"mnuEditUnlockEditPane", "Lock/Unlock Edit Pane"},
        {"mnuEditCut", "Cut"},
        {"mnuEditCopy", "Copy"},
        {"mnuEditPaste", "Paste"},
        {"mnuEditDelete", "Delete..."},
        {"mnuEditDeleteParameter", "Delete Parameter..."},
        {"mnuViewGoToDefinition", "Go To Definition..."},
        {"mnuViewPrevious", "Previous Object"},
        {"mnuViewNext", "Next Object"},
        {"mnuViewRelationships", "Show Relationships"},
        {"mnuViewInfoPane", "Toggle Info Pane"},
        {"mnuViewMaximizeEditPane", "Maximize Edit Pane"},
        {"mnuViewSyntaxColoring", "Syntax Coloring"},
        {"mnuViewShowInBrowser", "Show In Browser..."},
        {"mnuViewExplore", "Explore..."},
        {"mnuViewLaunch", "Launch..."},
        {"mnuInsertFolder", "Add Folder"},
        {"mnuInsertTemplate", "Add Template..."},
        {"mnuInsertPublicationScript", "Add Publication Script"},
        {"mnuInsertComponent", "Add Component..."},
        {"mnuInsertResource", "Add Resource..."},
        {"mnuInsertDatabase", "Add Database..."},
        {"mnuInsertParameter", "Add Parameter..."},
        {"mnuDebugStepInto", "Step Into"},
        {"mnuDebugStepOver", "Step Over"},
        {"mnuDebugBreakpoint", "Toggle Breakpoint"},
        {"mnuDebugClearBreakpoints", "Remove All Breakpoints"},
        {"mnuPublishPublish", "Start/Resume Publication"},
        {"mnuPublishPublishAgain", "Publish Again"},
        {"mnuPublishPublishAndShow", "Publish and Show in Browser"},
        {"mnuPublishPause", "Pause Publication"},
        {"mnuPublishStop", "Stop Publication"},
        {"mnuFormatBold", "Bold"},
        {"mnuFormatItalic", "Italic"},
        {"mnuFormatUnderline", "Underline"},
    };
    // Each key in the table must have been registered above, since find has no answer for an
    // unknown one.
    for (const auto& [key, tip] : toolTips) b.find(key).toolTip = tip;

    // Only top-level menus are named. The popups, the web submenu and the empty mnuFormat are
    // defined above but left out here.
    b.defs.menuBar = {"mnuFile", "mnuEdit", "mnuView", "mnuInsert", "mnuWizard", "mnuDebug", "mnuPublish",
                      "mnuProject", "mnuHelp"};
    // Only tools that SetMenuImages gives a picture stand on the tool bars.
    b.defs.bands = {
        BandDef{"tlbStandard", "Standard", Qt::TopToolBarArea,
                {"mnuFileNewProject", "mnuFileOpenProject", "", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                 "mnuEditDelete", "", "mnuEditFind", "mnuEditFindNext", "", "mnuEditUnlockEditPane",
                 "mnuEditProperties", "", "mnuViewPrevious", "mnuViewNext"}},
        BandDef{"tlbView", "View", Qt::TopToolBarArea,
                {"mnuViewGoToDefinition", "mnuViewRelationships", "mnuViewInfoPane", "mnuViewMaximizeEditPane",
                 "mnuViewSyntaxColoring", "", "mnuEditIndent", "mnuEditOutdent"}},
        BandDef{"tlbFormat", "Format", Qt::TopToolBarArea, {"mnuFormatBold", "mnuFormatItalic", "mnuFormatUnderline"}},
        BandDef{"tlbInsert", "Insert", Qt::TopToolBarArea,
                {"mnuInsertFolder", "mnuInsertTemplate", "mnuInsertPublicationScript", "mnuInsertComponent",
                 "mnuInsertResource", "mnuInsertDatabase", "", "mnuInsertParameter", "mnuEditParameterProperties"},
                true},
        BandDef{"tlbPublish", "Publish", Qt::TopToolBarArea,
                {"mnuPublishPublish", "mnuPublishPublishAgain", "mnuPublishPublishAndShow", "mnuPublishPause",
                 "mnuPublishStop", "", "mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint"}},
        BandDef{"tlbProject", "Project", Qt::TopToolBarArea,
                {"mnuPublishProfiles", "mnuFileProfiles", "", "mnuViewShowInBrowser", "mnuViewExplore",
                 "mnuViewLaunch"}},
    };
    // A member of a local object is not moved by a plain return, so the explicit move avoids
    // copying all the tables. The builder is not used after this.
    return std::move(b.defs);
}

}  // namespace

// The initialisation of a local static runs once, even when several threads make the first call
// together. Callers share one constant object and must copy it if they need to change something.
const ToolSetDef& Definitions() {
    static const ToolSetDef defs = build();
    return defs;
}

// Pairs a tool key with a picture key from MainImages::Keys(). The same picture may serve several
// tools: "properties" belongs to both mnuEditProperties and mnuEditParameterProperties. A tool
// with no pair here, such as mnuFileExit, has no picture assigned.
const std::vector<std::pair<QString, QString>>& MenuImages() {
    // The lambda is called at once, so the list can be put together in steps and still end up as a
    // constant.
    static const std::vector<std::pair<QString, QString>> images = [] {
        std::vector<std::pair<QString, QString>> list = {
            {"mnuFileNewProject", "project"},
            {"mnuFileOpenProject", "open"},
            {"mnuFileProfiles", "globalidentifier"},
            {"mnuEditUnlockEditPane", "locked"},
            {"mnuEditCut", "cut"},
            {"mnuEditCopy", "copy"},
            {"mnuEditPaste", "paste"},
            {"mnuEditDelete", "remove"},
            {"mnuEditFind", "find"},
            {"mnuEditFindNext", "findagain"},
            {"mnuEditIndent", "indent"},
            {"mnuEditOutdent", "outdent"},
            {"mnuEditProperties", "properties"},
            {"mnuEditParameterProperties", "properties"},
            {"mnuViewGoToDefinition", "definition"},
            {"mnuViewPrevious", "back"},
            {"mnuViewNext", "forward"},
            {"mnuViewRelationships", "relationships"},
            {"mnuViewInfoPane", "debugpane"},
            {"mnuViewMaximizeEditPane", "explode"},
            {"mnuViewSyntaxColoring", "syntax"},
            {"mnuViewShowInLumivarde", "definition"},
            {"mnuViewShowInBrowser", "showinbrowser"},
            {"mnuViewExplore", "explore"},
            {"mnuViewLaunch", "launch"},
            {"mnuInsertFolder", "folder"},
            {"mnuInsertTemplate", "templates"},
            {"mnuInsertPublicationScript", "scripts"},
            {"mnuInsertComponent", "components"},
            {"mnuInsertResource", "resources"},
            {"mnuInsertDatabase", "databases"},
            {"mnuInsertParameter", "parameter"},
            {"mnuDebugStepInto", "stepinto"},
            {"mnuDebugStepOver", "stepover"},
            {"mnuDebugBreakpoint", "breakpoint"},
            {"mnuPublishPublish", "startwithoutdebug"},
            {"mnuPublishPublishAgain", "publishagain"},
            {"mnuPublishPublishAndShow", "startshow"},
            {"mnuPublishPause", "pause"},
            {"mnuPublishStop", "stop"},
        };
        // All the completion variants share one picture, so only their keys are listed. mnuLink2
        // is included although no menu lists it.
        for (const char* tag : {"mnuIfCompletion1", "mnuIfCompletion2", "mnuIfCompletion3", "mnuIfEmpty1",
                                "mnuIfEmpty2", "mnuIfEmpty3", "mnuSet1", "mnuSet2", "mnuSet3", "mnuSaveData1",
                                "mnuSaveData2", "mnuResource1", "mnuResource2", "mnuResource3", "mnuResource4",
                                "mnuResource5", "mnuLink1", "mnuLink2", "mnuLink3", "mnuTable1", "mnuTable2",
                                "mnuTable3"})
            list.emplace_back(tag, "lumivardetag");
        // The two web page entries use the same picture as mnuViewShowInBrowser.
        list.insert(list.end(), {{"mnuFormatBold", "bold"},
                                 {"mnuFormatItalic", "italic"},
                                 {"mnuFormatUnderline", "underline"},
                                 {"mnuHelpLumivardeOnTheWebLumivardeHomepage", "showinbrowser"},
                                 {"mnuHelpLumivardeOnTheWebLumivardeSupportPages", "showinbrowser"}});
        return list;
    }();
    return images;
}

}  // namespace mainwindow::MainTools
