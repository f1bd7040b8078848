#pragma once
// The parameters of a template, publication script or component as the pane lists them: the
// stored Parameters text (definitions' text forms joined by Chr(0)) turned into list items and
// back, the name test and the names of the predefined value lists.
#include <QString>
#include <QStringList>
#include <vector>

namespace MiscInterfaceFunctions {

// One row of the parameter list. The tag (the definition's text form) is what the commands
// read back; the other parts are what the list shows.
struct ParameterListItem {
    QString key;      // "param" + name; unique within one list
    QString text;     // a blank and the name
    QString icon;     // "parameter" (required) or "optionalparameter"
    QString description;
    QString defaultValue;
    QString possibleValues;
    QString tag;
};

// "None", "Resources", ... "Templates+Scripts" for 0 to 11, "" for any other value; with
// bBrackets between "<" and ">".
QString GetSublistName(int sublistType, bool bBrackets);

// Whether sNewName (compared without regard to case) is taken by another parameter of the
// text than the one now called sOldName ("" for a new parameter). False on any failure.
bool ParameterNameExists(const QString& parameters, const QString& sOldName, const QString& sNewName);

// The items for a Parameters text, in its order, one for every non-empty field: a definition
// whose Optional is neither 0 nor 1 lists as optional, and a name already listed gets a key of
// its own, so the text read back from the tags holds every definition it was filled from.
std::vector<ParameterListItem> ParameterListItems(const QString& parameters);

// The Parameters text of a list: the items' tags in order joined by Chr(0).
QString GetParametersText(const QStringList& tags);

}  // namespace MiscInterfaceFunctions
