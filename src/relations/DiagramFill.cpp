/*
 * Turns relation lists into diagram entries and draws them around a centre node. ComputeRelations
 * fills a DiagramContent with text lists, entries parted by NUL and fields by a bar. DrawDiagram
 * then passes them to SetOutgoings and SetIncomings, which split them and add the entries through
 * IDiagramEntries. The content's key and text must be set before either routine runs.
 */
#include "relations/DiagramFill.h"

#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/NetWork.h"
#include "relations/Relations.h"

namespace relations {

namespace {

// Built from a QChar because a C string literal holding only NUL would be read as empty.
const QString kNul = QString(QChar(0));
const QString kBar = QStringLiteral("|");

// Takes the whole trimmed text as a decimal integer: " 12 " gives 12, while an empty text or "3x"
// throws TypeMismatch.
int number(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("frmMain.SetIncoming"),
                              QStringLiteral("Type mismatch"));
    return v;
}

}  // namespace

void SetOutgoings(lvengine::EngineProject& project, const QString& sTemplates, const QString& sComponents,
                  const QString& sScripts, const QString& sResources, const QString& sDatabases, IDiagramEntries& net) {
    SetOutgoing(project, sTemplates, 0, net, true);
    SetOutgoing(project, sComponents, 2, net, false);
    SetOutgoing(project, sScripts, 3, net, false);
    SetOutgoing(project, sResources, 4, net, false);
    SetOutgoing(project, sDatabases, 5, net, false);
}

void SetOutgoing(lvengine::EngineProject& project, const QString& sList, int eType, IDiagramEntries& net, bool bTemplates) {
    const int count = vellumkit::VellumUtility::FieldCount(sList, kNul);
    for (int i = 1; i <= count; ++i) {
        const QString entry = vellumkit::VellumUtility::Field(sList, i, kNul);
        QString key = vellumkit::VellumUtility::Field(entry, 1, kBar);
        const qsizetype equals = key.indexOf(u'=');
        // With the key "tId=-12" equals is 3, param becomes true and the key ends as "tId=12"; a
        // key without "=" is passed on unchanged.
        const bool param = equals >= 0 && key.mid(equals + 1).startsWith(u'-');
        if (param) key.remove(equals + 1, 1);
        const QString name = vellumkit::VellumUtility::Field(entry, 2, kBar);
        if (name.isEmpty()) continue;
        int type = eType;
        if (bTemplates) {
            const int kind = GlobalRoutines::GetTemplateTypeByName(project, name);
            // Recodes the stored kind for the diagram: 1 becomes 3, the code of the scripts list,
            // 2 becomes 1, and other values pass through.
            type = kind == 0 ? 0 : kind == 1 ? 3 : kind == 2 ? 1 : kind;
        }
        net.AddOutgoing(name, key, type, param);
    }
}

void SetIncomings(const QString& sIncoming, IDiagramEntries& net) { SetIncoming(sIncoming, net); }

void SetIncoming(const QString& sList, IDiagramEntries& net) {
    const int count = vellumkit::VellumUtility::FieldCount(sList, kNul);
    for (int i = 1; i <= count; ++i) {
        const QString entry = vellumkit::VellumUtility::Field(sList, i, kNul);
        const QString field = vellumkit::VellumUtility::Field(entry, 1, kBar);
        const qsizetype equals = field.indexOf(u'=');
        // "cId=-7|Menu|2" adds Menu under the key "cId=7" with type 2 and bParam true. Without
        // "=", equals is -1, so the whole field is read as the id and the key is the bare number.
        const int id = number(field.mid(equals + 1));
        const QString key = field.left(equals + 1) + QString::number(std::abs(id));
        net.AddIncoming(vellumkit::VellumUtility::Field(entry, 2, kBar), key, number(vellumkit::VellumUtility::Field(entry, 3, kBar)), id < 0);
    }
}

int CenterNodeType(int subSpace, int templateType, int previous) {
    switch (subSpace) {
    case 0: return templateType == 0 ? 0 : 1;
    case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    case 5: return 5;
    default: return previous;
    }
}

void ComputeRelations(lvengine::EngineProject& project, const QString& code, int subSpace, DiagramContent& content) {
    content.templates.clear();
    content.components.clear();
    content.scripts.clear();
    content.resources.clear();
    content.databases.clear();
    // For other kinds the outgoing lists stay empty from the clearing above. mid(4) drops the
    // key's prefix, so "tId=12" passes "12".
    if (subSpace == 0 || subSpace == 1 || subSpace == 3)
        GlobalRoutines::GetOutgoingRelations(project, code, content.key.mid(4), content.templates, content.components,
                                             content.scripts, false, true, content.resources, content.databases, false,
                                             false, kNul, true);
    content.incoming = GlobalRoutines::GetIncomingRelations(project, content.text, subSpace, true);
}

void DrawDiagram(lvengine::EngineProject& project, NetWork& net, const DiagramContent& content) {
    net.Clear();
    net.setLineGap(10);
    net.setCenterNetNodeKey(content.key);
    net.setCenterNetNodeText(content.text);
    net.setCenterNetNodeType(content.type);
    SetOutgoings(project, content.templates, content.components, content.scripts, content.resources, content.databases,
                 net);
    SetIncomings(content.incoming, net);
    // Entries are drawn only at Refresh, so it comes last; an error raised by SetIncomings skips
    // it.
    net.Refresh();
}

}  // namespace relations
