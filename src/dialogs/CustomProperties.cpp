/*
 * Holds the rules for custom property names and changes a property list by rename, new value or
 * merge. Entries are looked up under their lower-case name, while the entry itself keeps the
 * spelling it was given.
 */
#include "dialogs/CustomProperties.h"

#include "platform/engine/EngineParameterList.h"

#include <QRegularExpression>

namespace dialogs {

// The whole text must match one of the two patterns. " -1.5e3 ", "5." and "&HFF" read as numbers;
// "1.2.3", "." and "&O8" do not.
bool ReadsAsNumber(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?\s*(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
    static const QRegularExpression literal(QStringLiteral(R"(^\s*&([hH][0-9a-fA-F]+|[oO][0-7]+)\s*$)"));
    return decimal.match(text).hasMatch() || literal.match(text).hasMatch();
}

QString CheckCustomPropertyName(const lvengine::EngineParameterList& list, const QString& sName,
                                const QString& sEditedName, bool bNew) {
    static const QStringList reserved{QStringLiteral("name"), QStringLiteral("extension"), QStringLiteral("type"),
                                      QStringLiteral("filename")};
    if (reserved.contains(sName.toLower()))
        return QStringLiteral("The names Name, Extension, Type and Filename cannot be used as custom properties since "
                              "they are already available as properties.");
    if (ReadsAsNumber(sName)) return QStringLiteral("The name cannot be a numeric value.");
    // An edited property that keeps its exact name skips the duplicate test, since it would
    // otherwise find itself in the list.
    if ((bNew || sName != sEditedName) && list.Exists(sName, 2)) return QStringLiteral("This propertie already exists.");
    return {};
}

void ChangeCustomProperty(lvengine::EngineParameterList& list, const QString& sOldName, const QString& sNewName,
                          const QString& sValue) {
    // Renaming A to C in the list A, B removes A and then adds C, which gives B, C.
    if (sNewName != sOldName) {
        list.Remove(sOldName, 2);
        list.Add(sNewName, sValue, 2);
        return;
    }
    list.Items()->Item(sOldName.toLower())->setValue(sValue);
}

void MergeCustomProperties(lvengine::EngineParameterList& list, const lvengine::EngineParameterList& imported) {
    for (const auto& entry : imported.Items()->Items()) {
        if (list.Exists(entry->Name(), 2)) {
            // An existing "red" survives an imported empty value but gives way to an imported
            // "blue"; the name keeps its present spelling.
            if (!entry->Value().isEmpty()) list.Items()->Item(entry->Name().toLower())->setValue(entry->Value());
        } else {
            list.Items()->Add(entry->Name().toLower(),
                              std::make_shared<lvengine::EngineParameter>(entry->Name(), entry->Value()));
        }
    }
}

}  // namespace dialogs
