/*
 * Maps an old help file name to a folder of HTML pages and opens one of them. ShowHelpFile picks a
 * page by command, either the index or an entry looked up in a tab-separated map, then falls back
 * to the index when that page is missing or leaves the folder. The chosen file goes to Shell::Open
 * as a local URL, with the part after "#" as its fragment. Nothing is cached: each call reads the
 * folder and the map afresh.
 */
#include "platform/system/Help.h"

#include "platform/system/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace platform {

namespace {

// The page of one entry of a map file; keys compared ignoring case.
std::optional<QString> lookUp(const QString& mapFile, const QString& key) {
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int tab = line.indexOf(QLatin1Char('\t'));
        // A line without a tab, or with the tab first, is no entry. Of several entries with the
        // same key the first wins.
        if (tab <= 0) continue;
        if (line.left(tab).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(tab + 1).trimmed();
    }
    return std::nullopt;
}

// A page stays inside its set: no "..", no absolute path, no scheme.
bool isInsideSet(const QString& page) {
    // Only the part before "#" names a file, so only that part is checked; "#top" alone has an
    // empty path and is refused.
    const QString path = page.section(QLatin1Char('#'), 0, 0);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':'))) return false;
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return false;
    return true;
}

}  // namespace

QString Help::PageSetFolder(const QString& helpFile) {
    QString file = helpFile;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(file);
    // "docs\Guide.v2.hlp" gives "docs/help/guide.v2": only the last extension goes, and only the
    // name is lowered, not the folder.
    return info.path() + QStringLiteral("/help/") + info.completeBaseName().toLower();
}

bool Help::HasPageSet(const QString& helpFile) {
    return QFileInfo(PageSetFolder(helpFile) + QStringLiteral("/index.html")).isFile();
}

bool Help::ShowHelpFile(int context, const QString& helpFile, QWidget*, int command, const QString& key) {
    const QString set = PageSetFolder(helpFile);
    if (!QFileInfo(set).isDir()) return false;
    const QString index = QStringLiteral("index.html");
    std::optional<QString> page;
    switch (command) {
        case kContext:
            page = context == 0 ? std::optional<QString>(index)
                                : lookUp(set + QStringLiteral("/contexts.tsv"), QString::number(context));
            break;
        case kIndex:
        case kFinder: page = index; break;
        case kKey: page = lookUp(set + QStringLiteral("/keywords.tsv"), key.trimmed()); break;
        default: return false;
    }
    // A context or keyword without a page of its own (or whose entry leaves the set) opens the index.
    if (!page || !isInsideSet(*page) || !QFileInfo(set + QLatin1Char('/') + page->section(QLatin1Char('#'), 0, 0)).isFile())
        page = index;
    const QString path = page->section(QLatin1Char('#'), 0, 0);
    const QString anchor = page->section(QLatin1Char('#'), 1);
    const QString file = set + QLatin1Char('/') + path;
    // The fallback above does not check the index itself, so this test also catches a set without
    // one.
    if (!QFileInfo(file).isFile()) return false;
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return Shell::Open(url);
}

}  // namespace platform
