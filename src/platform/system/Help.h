#pragma once
// Help as HTML pages: a help file "<folder>/<name>.hlp" stands for the page set
// "<folder>/help/<name in lower case>/" with index.html, contexts.tsv ("id TAB page") and
// keywords.tsv ("keyword TAB page"). Pages open in the desktop browser.
#include <QString>

class QWidget;

namespace platform {

class Help {
public:
    // The help commands callers pass.
    static constexpr int kContext = 1;
    static constexpr int kIndex = 3;
    static constexpr int kFinder = 11;
    static constexpr int kKey = 257;

    // Opens the page of the context id (0: the index), the index, or the page of the key; a
    // context or key without a page opens the index. False, and nothing opened, when the set
    // or its index is missing.
    static bool ShowHelpFile(int context, const QString& helpFile, QWidget* owner, int command, const QString& key);
    // The page set of the help file is there (its index at least).
    static bool HasPageSet(const QString& helpFile);
    // The page set folder that stands for a help file.
    static QString PageSetFolder(const QString& helpFile);
};

}  // namespace platform
