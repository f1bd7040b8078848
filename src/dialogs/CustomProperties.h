#pragma once
// The rules of a template's custom properties: which names may be used, renaming in the
// list, and the merge of imported properties.
#include <QString>

namespace lvengine {
class EngineParameterList;
}

namespace dialogs {

// Whether a text reads as a number: blanks around it allowed, an optional sign, digits with
// one decimal point and an optional exponent, or a "&H" / "&O" literal.
bool ReadsAsNumber(const QString& text);

// The refusal of a property name ("" when it may be used). sEditedName is the property
// being edited, empty for a new one.
QString CheckCustomPropertyName(const lvengine::EngineParameterList& list, const QString& sName,
                                const QString& sEditedName, bool bNew);

// A changed name (exact comparison) moves the property to the end under its new name; an
// unchanged one keeps its place and takes the value.
void ChangeCustomProperty(lvengine::EngineParameterList& list, const QString& sOldName, const QString& sNewName,
                          const QString& sValue);

// Imported properties: an existing one takes the imported value unless that is empty; a
// new one is appended.
void MergeCustomProperties(lvengine::EngineParameterList& list, const lvengine::EngineParameterList& imported);

}  // namespace dialogs
