/*
 * Builds Link and Publish tags for a named template. makeTag looks the template up in the
 * project's table, and FormatRequiredParameters turns its required parameters into empty
 * attributes placed after the Template attribute.
 */
#include "store/TagBuilders.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "store/MemoFields.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"

namespace MiscInterfaceFunctions {

QString FormatRequiredParameters(const QString& parameters, const QString& quote, int* caretOffset) {
    QString text;
    int caret = 0;
    for (const auto& d : lvengine::ParameterDefinition::ListFromText(parameters)) {
        if (d->Optional() != 0) continue;
        // Only the first required parameter sets the caret. For "Title" and a one-character quote
        // the text is " Title=''", and 5 + 3 = 8 lies between the quotes: one each for the blank,
        // the equals sign and the opening quote.
        if (caret == 0) caret = d->Name().size() + 3;
        text += QLatin1Char(' ') + d->Name() + QLatin1Char('=') + quote + quote;
    }
    if (caretOffset) *caretOffset = caret;
    return text;
}

}  // namespace MiscInterfaceFunctions

namespace GlobalRoutines {
namespace {

QString makeTag(const QString& keyword, const QString& name, lvengine::EngineProject& project) {
    const auto rs = project.TemplatesScan();
    QString attributes;
    // A name that is not found still gives a tag, just without parameter attributes.
    if (MiscInterfaceFunctions::SeekRecordByName(*rs, name, false))
        attributes = MiscInterfaceFunctions::FormatRequiredParameters(ReadMemoField(rs->Fields(QStringLiteral("Parameters"))),
                                                                      QStringLiteral("'"));
    return project.TagStart() + keyword + QStringLiteral(" Template='") + name + QLatin1Char('\'') + attributes +
           project.TagEnd();
}

}  // namespace

QString MakeLinkTag(const QString& name) { return makeTag(QStringLiteral("Link"), name, projectObject()); }

QString MakePublishTag(const QString& name, lvengine::EngineProject& project) {
    return makeTag(QStringLiteral("Publish"), name, project);
}

}  // namespace GlobalRoutines
