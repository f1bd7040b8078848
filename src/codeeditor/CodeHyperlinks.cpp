/*
 * Sends the tag of a clicked hyperlink to the place it names. ProcessHyperlinkClick compares the
 * first four characters with the object prefixes, then tries the schemes, and gives what is left
 * to the desktop. Resources, templates and components are looked up in the project's scan cursors
 * before their node is opened, so a link to a deleted object ends in a message. The two help
 * methods split their tag into keyword and file and check the file before opening it.
 */
#include "codeeditor/CodeHyperlinks.h"

#include "codeeditor/CodeEditorSupport.h"
#include "codeeditor/CodeHints.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QFileInfo>
#include <QWidget>
#include <memory>

namespace codeeditor {

namespace {

using vellumkit::VellumUtility;

// The row of the record id exists (and is not deleted) in the table's cursor.
bool rowExists(const std::shared_ptr<dao::Recordset>& rs, const QString& sId) {
    // An id that is empty or not a number fails in toInt, and the short circuit then keeps the
    // resulting 0 from being looked up.
    bool ok = false;
    const std::int32_t id = sId.toInt(&ok);
    return ok && rs && MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false);
}

struct HelpLink {
    QString keyword;
    QString file;
};

// A bare file name lies in the program folder.
HelpLink helpLink(const QString& sTag) {
    HelpLink link{VellumUtility::Field(sTag, 1, QStringLiteral("@")), VellumUtility::Field(sTag, 2, QStringLiteral("@"))};
    if (!link.file.contains(QLatin1Char('/')) && !link.file.contains(QLatin1Char('\\')))
        link.file = platform::Paths::ProgramFolder() + QLatin1Char('/') + link.file;
    return link;
}

void say(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::OKOnly, platform::ui::ProductTitle()); }

}  // namespace

CodeHyperlinks::CodeHyperlinks(mainwindow::ICodeEditorHost& host, CodeHints& hints) : m_host(host), m_hints(hints) {}

// The node is opened by the whole tag, prefix included; the bare id serves only the lookup behind
// found.
void CodeHyperlinks::openObject(QWidget* reText, const QString& sTag, const QString& sMissing, bool found) {
    if (!found) {
        say(sMissing);
        if (reText) reText->setFocus();
        return;
    }
    m_host.ClickSelectedNode(sTag, true, false);
}

void CodeHyperlinks::ProcessHyperlinkClick(QWidget* reText, const QString& sTag) {
    try {
        // tId=12 splits into tId= and 12. For dbId the equals sign falls into the remainder, which
        // that branch does not use: it passes on the whole tag and makes no lookup.
        const QString head = sTag.left(4);
        const QString id = sTag.mid(4);
        auto& project = GlobalRoutines::objProject();
        // Object prefixes compare with case.
        if (head == QLatin1String("dbId")) {
            m_host.ClickSelectedNode(sTag, true, false);
        } else if (head == QLatin1String("pId=")) {
            openObject(reText, sTag, QStringLiteral("This resource does not exist in this project."),
                       project && rowExists(project->ResourcesScan(), id));
        } else if (head == QLatin1String("para")) {
            m_host.OpenParameterProperties(sTag);
        } else if (head == QLatin1String("tId=")) {
            openObject(reText, sTag, QStringLiteral("This template/publication script does not exist in this project."),
                       project && rowExists(project->TemplatesScan(), id));
        } else if (head == QLatin1String("cId=")) {
            openObject(reText, sTag, QStringLiteral("This component does not exist in this project."),
                       project && rowExists(project->ComponentsScan(), id));
        } else {
            // Schemes compare without case.
            const QString lower = sTag.toLower();
            if (lower.startsWith(QLatin1String("chelp://"))) {
                m_hints.ShowKeywordHelp(sTag.mid(8), false);
            } else if (lower.startsWith(QLatin1String("winhelp://"))) {
                RunWinhelpHyperlink(sTag.mid(10));
            } else if (lower.startsWith(QLatin1String("htmlhelp://"))) {
                RunHTMLhelpHyperlink(sTag.mid(11));
            } else if (lower.startsWith(QLatin1String("profile://"))) {
                m_host.ShowProjectSettings(-1, sTag.mid(10));
            } else if (!sTag.isEmpty()) {
                // Only the desktop opens it; a tag is never started as a command line.
                if (VellumUtility::ShellOpen(sTag, m_host.HostWindow(), 1) < 32)
                    throw platform::Error(platform::err::FileNotFound, QStringLiteral("ProcessHyperlinkClick"),
                                          QStringLiteral("The desktop cannot open ") + sTag);
            }
        }
    } catch (...) {
        // A refusal by the desktop, thrown above, lands here too and ends in the same box as other
        // failures.
        modShared::ShowErrorBox(CurrentErrorDescription());
    }
}

void CodeHyperlinks::RunWinhelpHyperlink(const QString& sTag) {
    HelpLink link;
    platform::tryStep([&] { link = helpLink(sTag); });
    // Tested before the help is opened, so a missing file gives a message that names the path
    // tried.
    if (!platform::Help::HasPageSet(link.file)) {
        say(QStringLiteral("The winhelp file: \r\n") + link.file + QStringLiteral("\r\ncannot be found"));
        return;
    }
    platform::tryStep([&] {
        VellumUtility::ShowHelpFile(0, link.file, m_host.HostWindow(), platform::Help::kKey, link.keyword);
    });
}

void CodeHyperlinks::RunHTMLhelpHyperlink(const QString& sTag) {
    HelpLink link;
    platform::tryStep([&] { link = helpLink(sTag); });
    if (!platform::Help::HasPageSet(link.file)) {
        say(QStringLiteral("The help file: \r\n") + link.file + QStringLiteral("\r\ncannot be found"));
        return;
    }
    // The suffix is what follows the last dot, so Guide.CHM passes and guide.hlp is refused. This
    // test comes after the one for existence, so a missing file is reported as missing, whatever
    // its type.
    if (QFileInfo(link.file).suffix().toLower() != QLatin1String("chm")) {
        say(QStringLiteral("The file: \r\n") + link.file + QStringLiteral("\r\nis not a html help file."));
        return;
    }
    platform::tryStep([&] { VellumUtility::ShowHTMLHelpFile(link.file, m_host.HostWindow(), link.keyword); });
}

}  // namespace codeeditor
