/*
 * Turns the word at the caret, or a word handed in, into inserted attributes or a help topic.
 * ShowParameters looks the name up in the project's template or component cursor and has the
 * parameters found there written at the caret. The help methods pass through openHelp, where an
 * opener set by a test can stand in for the program's help. Keyword topics come from a table built
 * once, on first use, and keyed in lower case.
 */
#include "codeeditor/CodeHints.h"

#include "codeeditor/CodeEditorSupport.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/modShared.h"
#include "store/ProjectObject.h"

#include <QHash>
#include <initializer_list>

namespace codeeditor {

namespace {

using MiscInterfaceFunctions::GetFirstQuotedValue;
using MiscInterfaceFunctions::GetQuoteAtCursor;
using MiscInterfaceFunctions::GetWordAtCursor;
using MiscInterfaceFunctions::InsertParameterAttributes;
using MiscInterfaceFunctions::ProjectTagDelimiters;

// One topic shared by several keywords. The list only refers to its array, which lives as long as
// the static groups table.
struct HelpGroup {
    std::initializer_list<const char*> keywords;
    int context;
};

// The help topic of every template-script keyword, by group.
const QHash<QString, int>& keywordHelp() {
    static const QHash<QString, int> table = [] {
        static const HelpGroup groups[] = {
            {{"getfield"}, 108},
            {{"setfirst", "setlast", "setnext", "setprevious"}, 45},
            {{"set"}, 8},
            {{"increase"}, 120},
            {{"ifequal", "ifless", "ifgreater", "iflessequal", "ifgreaterequal", "ifdifferent", "else", "endif",
              "ifnotempty", "ifempty", "iftrue", "iffalse"},
             116},
            {{"foreachrecord", "endforeach"}, 117},
            {{"field"}, 118},
            {{"for", "endfor"}, 46},
            {{"publish"}, 123},
            {{"link"}, 121},
            {{"resource", "resourceheight", "resourcewidth", "resourcetooltip"}, 126},
            {{"searchreplace"}, 124},
            {{"print"}, 122},
            {{"filecopy"}, 119},
            {{"resolve"}, 125},
            {{"stringleft"}, 210},
            {{"stringright"}, 209},
            {{"stringmid"}, 208},
            {{"stringchr"}, 232},
            {{"stringformat"}, 257},
            {{"stringlength"}, 207},
            {{"stringsearch"}, 206},
            {{"debug"}, 205},
            {{"multiply"}, 204},
            {{"divide"}, 203},
            {{"numrecords"}, 202},
            {{"ltrim", "rtrim", "trim"}, 215},
            {{"stringreplace"}, 216},
            {{"savedata"}, 219},
            {{"runfile"}, 220},
            {{"filedelete"}, 222},
            {{"return"}, 34},
            {{"select", "endselect", "case", "caseelse"}, 234},
            {{"processxml"}, 245},
            {{"getfile"}, 244},
            {{"exitloop"}, 272},
            {{"sqlexecute"}, 273},
            {{"rnd"}, 274},
            {{"getworddoc"}, 275},
            {{"transformstyle", "transformdefaultstyle", "transformtable"}, 277},
            {{"callmethod"}, 280},
            {{"setproperty", "getproperty"}, 298},
            {{"createobject"}, 285},
            {{"whileequal", "whiledifferent", "loop"}, 281},
            {{"destroyobject"}, 282},
            {{"setobject"}, 297},
            {{"whileisnothing", "whilenotisnothing"}, 299},
        };
        QHash<QString, int> t;
        // Flattens the groups to one entry per keyword, so setnext and setlast each lead to 45. A
        // keyword listed in two groups would keep the later context, because insert replaces. New
        // keywords must be written in lower case, as the lookup lowers the word first.
        for (const HelpGroup& g : groups)
            for (const char* k : g.keywords) t.insert(QString::fromLatin1(k), g.context);
        return t;
    }();
    return table;
}

// The Parameters field of the row found by name in the cursor; none when there is no row.
std::optional<QString> parametersOf(const std::shared_ptr<dao::Recordset>& rs, const QString& sName) {
    // No cursor and no matching row both give an empty optional, which ShowParameters reports as
    // an unknown name. A row that was found gives a value even if its Parameters text is empty, so
    // no such message appears.
    if (!rs || !MiscInterfaceFunctions::SeekRecordByName(*rs, sName, false)) return std::nullopt;
    return GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("Parameters")));
}

}  // namespace

CodeHints::CodeHints(mainwindow::ICodeEditorHost& host) : m_host(host) {}

std::optional<int> CodeHints::KeywordHelpContext(const QString& sWord) {
    // Lowered to match the table's keys: TRIM and Trim both give 215.
    const auto it = keywordHelp().constFind(sWord.toLower());
    if (it == keywordHelp().constEnd()) return std::nullopt;
    return *it;
}

void CodeHints::setHelpOpenerForTests(HelpOpener opener) { m_helpOpener = std::move(opener); }

void CodeHints::openHelp(const QString& sHelpFile, int iCommand, int lContext, const QString& sKey) {
    // An empty std::function tests false, so the program's help is used until an opener is set.
    if (m_helpOpener) {
        m_helpOpener(sHelpFile, iCommand, lContext, sKey);
        return;
    }
    modShared::ShowHelpTopic(sHelpFile, iCommand, lContext, sKey, m_host.HostWindow());
}

// The word at the caret decides the path: one that begins with Template leads to a lookup by its
// quoted name, anything else is taken as a component name. Without a project nothing happens, and
// a failure ends in a box with the focus back in the editor.
void CodeHints::ShowParameters(quilltext::CQuilltextCtrl& editor, bool bAfterDrop, bool bExtendWord) {
    try {
        auto& project = GlobalRoutines::objProject();
        if (!project) return;
        const auto delimiters = ProjectTagDelimiters();
        EditorCaret caret(editor);
        editor.setFocus();
        const QString word = GetWordAtCursor(caret, false, false, bExtendWord, delimiters);
        // Compared without case. From Template="Home" the name is Home; quote is handed to the
        // same call and then used for the new attributes.
        if (word.left(8).toUpper() == QLatin1String("TEMPLATE")) {
            QString quote;
            const QString name = GetFirstQuotedValue(word, quote);
            if (name.isEmpty()) return;
            if (const auto parameters = parametersOf(project->TemplatesScan(), name)) {
                InsertParameterAttributes(*parameters, caret, quote, bAfterDrop, bAfterDrop, delimiters);
            } else {
                platform::ui::MsgBox(QStringLiteral("Parameters cannot determined; there exists no template or "
                                                    "publication script called ") +
                                         name,
                                     platform::ui::mb::Information, platform::ui::ProductTitle());
                if (auto* txtCode = m_host.CodeEditorControl()) txtCode->setFocus();
            }
            return;
        }
        // The word is read a second time with the first flag on; the earlier reading served only
        // the Template test and its quoted name.
        const QString component = GetWordAtCursor(caret, true, false, bExtendWord, delimiters);
        const auto parameters = parametersOf(project->Components(), component);
        // Inside a single-quoted value the attributes take double quotes, else single ones.
        const QString quote = GetQuoteAtCursor(caret) == QLatin1String("'") ? QStringLiteral("\"")
                                                                             : QStringLiteral("'");
        if (parameters) {
            InsertParameterAttributes(*parameters, caret, quote, bAfterDrop, bAfterDrop, delimiters);
        } else {
            platform::ui::MsgBox(
                QStringLiteral("Parameters cannot determined; there exists no component called ") + component,
                platform::ui::mb::OKOnly, platform::ui::ProductTitle());
            editor.setFocus();
        }
    } catch (...) {
        ShowRoutineError(QStringLiteral("ShowParameters"), CurrentErrorDescription());
        editor.setFocus();
    }
}

void CodeHints::ShowKeywordHelp(const QString& sWord, bool bNoKeywordSearch) {
    platform::tryStep([&] {
        if (const auto context = KeywordHelpContext(sWord))
            openHelp(QStringLiteral("lumivarde.hlp"), kHelpContext, *context, QString());
        else if (!bNoKeywordSearch)
            openHelp(QStringLiteral("lumivarde.hlp"), kHelpKey, 0, sWord);
    });
}

void CodeHints::ShowHTMLHelp(QString& sWord) {
    // Changed in the caller's own string before the help is opened, so the caller sees upper case
    // even if opening fails.
    sWord = sWord.toUpper();
    platform::tryStep([&] { openHelp(QStringLiteral("htmlhelp2.hlp"), kHelpKey, 0, sWord); });
}

void CodeHints::GoToCodeDefinition() {
    auto* txtCode = m_host.CodeEditorControl();
    if (!txtCode) return;
    // The focus moves first, so CodeEditorActive is asked about the state after the move; the
    // hyperlink is followed only if it answers true.
    platform::tryStep([&] { txtCode->setFocus(); });
    if (m_host.CodeEditorActive()) platform::tryStep([&] { txtCode->ClickHyperlink(); });
}

}  // namespace codeeditor
