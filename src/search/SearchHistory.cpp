/*
 * Keeps both histories in function-local statics, made at first use and handed out by reference,
 * so a change through either accessor is seen by all later callers.
 */
#include "search/SearchHistory.h"

#include "platform/vellumkit/VellumUtility.h"

#include <QComboBox>

namespace GlobalRoutines {

namespace {

void record(QStringList& history, const QString& text) {
    // A result of 0 counts as not found; a repeated text is not moved.
    if (vellumkit::VellumUtility::FindInArray(history, text, true) == 0) history.append(text);
}

}  // namespace

QStringList& SearchHistory() {
    static QStringList history;
    return history;
}

QStringList& ReplaceHistory() {
    static QStringList history;
    return history;
}

void AddToSearchHistory(const QString& sText) { record(SearchHistory(), sText); }

void AddToReplaceHistory(const QString& sText) { record(ReplaceHistory(), sText); }

void FillSearchHistoryList(QComboBox& combo) {
    combo.clear();
    const QStringList& history = SearchHistory();
    // The signed index starts at -1 for an empty history, so nothing is added.
    for (qsizetype i = history.size() - 1; i >= 0; --i) combo.addItem(history[i]);
}

}  // namespace GlobalRoutines
