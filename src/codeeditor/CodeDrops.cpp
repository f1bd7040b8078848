/*
 * Turns an object dragged onto the code editor into text and inserts it at the caret. Each
 * drag-over moves the caret under the pointer, so the drop has only to insert there.
 * InsertDragObject chooses the text by the prefix of the node's key. The GetDrop methods clear
 * their field in m_texts, show a pop-up and read the field as soon as that call returns, so the
 * chosen text must be in m_texts by then. An empty text ends the drop before the object is taken
 * into use.
 */
#include "codeeditor/CodeDrops.h"

#include "codeeditor/CodeEditorSupport.h"
#include "codeeditor/CodeHints.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "mainwindow/IDatabaseWizards.h"
#include "platform/engine/EngineContentData.h"
#include "platform/ui/DragContext.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "store/ProjectObject.h"

namespace codeeditor {

namespace {

using platform::ui::NodePayload;
using platform::ui::PayloadDrag;
using platform::ui::Twips;

const QString kPlaceholder = QStringLiteral("~!@#@!~");
const QString kTree = QStringLiteral("tvwProject");
const QString kParameters = QStringLiteral("lvwParameters");
const QString Q = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");

bool fromTreeOrParameters(const NodePayload& payload) {
    return payload.sourceName == kTree || payload.sourceName == kParameters;
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') ++i;
    return text.mid(i);
}

// Ends at the closing quote, without the end delimiter: with [ as start delimiter, Home gives
// [Publish Template="Home". InsertDragObject then runs ShowParameters on the inserted text.
QString publishTag(const QString& sName) {
    return MiscInterfaceFunctions::ProjectTagDelimiters().start + QStringLiteral("Publish Template=") + Q + sName + Q;
}

}  // namespace

CodeDrops::CodeDrops(mainwindow::ICodeEditorHost& host, CodeHints& hints) : m_host(host), m_hints(hints) {}

bool CodeDrops::txtCode_DragOver(const PayloadDrag& drag) {
    quilltext::CQuilltextCtrl* editor = m_host.CodeEditorControl();
    if (!editor) return false;
    editor->setFocus();
    // The caret follows the pointer and marks where the drop goes.
    editor->SetCursorPos(Twips::toPxX(drag.context.xTwips, editor), Twips::toPxY(drag.context.yTwips, editor));
    return fromTreeOrParameters(drag.payload);
}

void CodeDrops::txtCode_DragDrop(const PayloadDrag& drag) {
    if (fromTreeOrParameters(drag.payload)) InsertDragObject(drag.payload);
    // Called for a drag from another source as well, although nothing is inserted for it.
    m_host.EndDrag();
}

bool CodeDrops::tabCode_DragOver(const PayloadDrag&) { return false; }

void CodeDrops::InsertDragObject(const NodePayload& source) {
    quilltext::CQuilltextCtrl* editor = m_host.CodeEditorControl();
    if (!editor) return;
    try {
        // Cleared for each drop: a position left by an earlier link would otherwise move the caret
        // after a publish tag or a component is inserted.
        m_texts.lDropLinkNamePos = 0;
        if (source.sourceName == kParameters) {
            if (m_host.UseSelectedObject(1))
                editor->InsertText(QStringLiteral("%(") + withoutLeadingBlanks(source.text) + QStringLiteral(")"));
            return;
        }
        if (source.sourceName != kTree) return;
        const QString key = source.keys.value(0);
        const QString& name = source.text;
        QString text;
        // Set before any pop-up opens. The tId= and cId= branches leave it alone afterwards, so a
        // value written through texts() while the pop-up is open counts; pId=, dbId= and tbId=
        // clear it once their text is made.
        m_texts.bDropShowParameters = true;
        if (key.startsWith(QLatin1String("tId="))) {
            const bool script = m_host.NodeType(key) == 1;
            const int subSpace = m_host.SelectedSubSpace();
            // Sub-space 0 or 3 gives a publish tag for a node of type 1 and the link pop-up for
            // another; sub-space 1 gives a publish tag for both. Elsewhere the text stays empty
            // and the drop ends below.
            if (subSpace == 0 || subSpace == 3) text = script ? publishTag(name) : GetDropLink(name);
            else if (subSpace == 1) text = publishTag(name);
        } else if (key.startsWith(QLatin1String("cId="))) {
            text = GetDropComponent(name, m_host.ShowingCodeTab() == 1, key);
        } else if (key.startsWith(QLatin1String("pId="))) {
            text = GetDropResource(name);
            m_texts.bDropShowParameters = false;
        } else if (key.startsWith(QLatin1String("dbId="))) {
            text = name;
            m_texts.bDropShowParameters = false;
        } else if (key.startsWith(QLatin1String("tbId="))) {
            text = GetDropTable(name, source.parentText, source.isQuery);
            m_texts.bDropShowParameters = false;
        }
        // A dismissed pop-up or an unknown key prefix stops here, so the object is not taken into
        // use for nothing.
        if (text.isEmpty()) return;
        // Taking the object into use checks the object of the tree's selected node.
        m_host.SelectCurrentNode();
        if (!m_host.UseSelectedObject(1)) return;
        // Read before the insertion, because the name's position counts from where the text
        // begins.
        const int start = editor->SelStart();
        editor->InsertText(text);
        if (m_texts.lDropLinkNamePos != 0) editor->setSelStart(start + m_texts.lDropLinkNamePos);
        // Runs after the caret is placed, since ShowParameters works on the word at the caret.
        // That word extends to the right only for tId= keys, where the caret may stand inside the
        // name.
        if (m_texts.bDropShowParameters) m_hints.ShowParameters(*editor, true, key.startsWith(QLatin1String("tId=")));
        editor->setFocus();
    } catch (...) {
        platform::ui::MsgBox(QStringLiteral("An error occurred while completing the drop operation.") + kCrLf +
                                 CurrentErrorDescription(),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    }
}

QString CodeDrops::GetDropLink(const QString& sName) {
    m_texts.sDropLinkText.clear();
    m_texts.lDropLinkNamePos = 0;
    m_host.ShowPopupMenu(QStringLiteral("mnuDropLinkPopup"), -1, -1);
    const QString& text = m_texts.sDropLinkText;
    if (text.isEmpty()) return {};
    // The position is one-based and 0 means none. With text A""B and position 3, left(2) gives A",
    // the name follows, and mid(2) adds "B; with 0 the name and a closing quote go at the end.
    const int at = m_texts.lDropLinkNamePos;
    if (at == 0) return text + sName + Q;
    return text.left(at - 1) + sName + text.mid(at - 1);
}

QString CodeDrops::GetDropResource(const QString& sName) {
    m_texts.sDropResourceText.clear();
    m_host.ShowPopupMenu(QStringLiteral("mnuDropResourcePopup"), -1, -1);
    QString text = m_texts.sDropResourceText;
    if (text.isEmpty()) return {};
    // One pass: a name that holds the placeholder itself keeps it.
    if (m_texts.bDropTextHasPlaceholder) return text.replace(kPlaceholder, sName);
    // Without a placeholder the text is taken to stop inside an open quote, so the name, the
    // closing quote and the end delimiter complete it.
    return text + sName + Q + MiscInterfaceFunctions::ProjectTagDelimiters().end;
}

QString CodeDrops::GetDropComponent(const QString& sName, bool bComment, const QString& sNodeKey) {
    m_texts.sDropComponentText.clear();
    // Cleared so that a true left by an earlier pop-up cannot send this text through the
    // replacement.
    m_texts.bDropTextHasPlaceholder = false;
    m_texts.sDropNodeKey = sNodeKey;
    // All three entries are set on each call, so one that a drop on the other tab left hidden
    // shows again.
    m_host.SetToolVisible(QStringLiteral("mnuInsertComponentRef"), !bComment);
    m_host.SetToolVisible(QStringLiteral("mnuInsertCode"), true);
    m_host.SetToolVisible(QStringLiteral("mnuInsertComment"), bComment);
    m_host.ShowPopupMenu(QStringLiteral("mnuDropComponentPopup"), -1, -1);
    QString text = m_texts.sDropComponentText;
    if (text.isEmpty()) return {};
    if (m_texts.bDropTextHasPlaceholder) text.replace(kPlaceholder, sName);
    return text;
}

QString CodeDrops::GetDropTable(const QString& sTable, const QString& sDatabase, bool bQuery) {
    m_texts.sDropTableText.clear();
    m_host.SetToolCaption(QStringLiteral("mnuTable1"), sTable);
    m_host.ShowPopupMenu(QStringLiteral("mnuDropTablePopup"), -1, -1);
    const QString choice = m_texts.sDropTableText;
    // The values fer and wiz are codes for generated text; any other choice, the empty one
    // included, is itself the result.
    if (choice == QLatin1String("fer")) return GetForEachRecordConstruct(sTable, sDatabase, bQuery);
    if (choice == QLatin1String("wiz"))
        return TableWizardServed() ? m_host.DatabaseWizards()->StartForEachRecord(sDatabase, sTable) : QString();
    return choice;
}

bool CodeDrops::TableWizardServed() const {
    const mainwindow::IDatabaseWizards* wizards = m_host.DatabaseWizards();
    // The null test comes first, and GetDropTable relies on it before it calls the wizards object.
    return wizards && wizards->Serves(QStringLiteral("mnuWizardDatabaseTable"));
}

QString GetForEachRecordConstruct(const QString& sTable, const QString& sDatabase, bool /*bQuery*/) {
    const auto& project = GlobalRoutines::objProject();
    if (!project) return {};
    QStringList fields;
    try {
        // The content-data sources open the file read-only, or the ODBC source read-only
        // without a prompt, its login given apart from its name: no value adds to the connection.
        lvengine::EngineContentData data(*project);
        fields = data.fields(sDatabase, sTable);
    } catch (...) {
        if (platform::errorFromException(std::current_exception()).number() == platform::err::FileNotFound)
            platform::ui::MsgBox(QStringLiteral("This database cannot be found."), platform::ui::mb::Exclamation,
                                 platform::ui::ProductTitle());
        return {};
    }
    // With delimiters [ and ] and the fields Id and Name, the result is an empty line,
    // [ForEachRecord Database='Shop' Table='Item'], then [Field Name='Id'] and [Field Name='Name']
    // on tab-indented lines, then [EndForEach]. Without fields only the first and last tags
    // remain.
    const auto [ts, te] = MiscInterfaceFunctions::ProjectTagDelimiters();
    QString block = kCrLf + ts + QStringLiteral("ForEachRecord Database='") + sDatabase + QStringLiteral("' Table='") +
                    sTable + QStringLiteral("'") + te + kCrLf;
    for (const QString& field : fields)
        block += QStringLiteral("\t") + ts + QStringLiteral("Field Name='") + field + QStringLiteral("'") + te + kCrLf;
    return block + ts + QStringLiteral("EndForEach") + te + kCrLf;
}

}  // namespace codeeditor
