#pragma once
// The texts searched for and the replacements used while the program runs (never stored):
// the Find dialog's two lists and the Find Object dialog's search texts. A text is recorded
// once and keeps its place; the empty text is recorded like any other. Lists show them
// newest first.
#include <QString>
#include <QStringList>

class QComboBox;

namespace GlobalRoutines {

// The entries, oldest first.
QStringList& SearchHistory();
QStringList& ReplaceHistory();

void AddToSearchHistory(const QString& sText);
void AddToReplaceHistory(const QString& sText);
// Empties the combo box's list and fills it with the search history, newest first.
void FillSearchHistoryList(QComboBox& combo);

}  // namespace GlobalRoutines
