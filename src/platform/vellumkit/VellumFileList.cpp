/*
 * Searches one folder for names that fit a wildcard and keeps the hits for numbered access.
 * FindFiles cuts the mask at its last separator, refills the list and sorts it; a list holds
 * either files or folders, as the folder bit decides.
 */
#include "platform/vellumkit/VellumFileList.h"

#include "platform/ui/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace vellumkit {

namespace {

// Names that differ only in case are ordered by their character codes, so "A.txt" comes before
// "a.txt" whatever order the folder was read in.
bool nameBefore(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace

int VellumFileList::FindFiles(const QString& mask, int attributes, const QString&, const QString&) {
    // Cleared before the folder is tested, so a missing folder leaves no old entries.
    m_entries.clear();
    QString m = mask;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = m.lastIndexOf(QLatin1Char('/'));
    // "docs\*.txt" gives "docs/" and "*.txt"; without a separator the current folder is searched.
    const QString folderWithSlash = slash < 0 ? QString() : m.left(slash + 1);
    QString pattern = m.mid(slash + 1);
    if (pattern.isEmpty() || pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    // The expression is anchored, so the pattern must fit the whole name.
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    const bool folders = attributes & kFolders;
    const QDir dir(folderWithSlash.isEmpty() ? QStringLiteral(".") : folderWithSlash);
    if (!dir.exists()) return 0;
    const QFileInfoList infos = dir.entryInfoList(
        (folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        if (folders && info.isSymLink()) continue;  // a link cycle cannot make a walk endless
        if (!match.match(info.fileName()).hasMatch()) continue;
        m_entries.push_back(Entry{folderWithSlash + info.fileName(), info.fileName(), folders});
    }
    Sort(true);
    return Count();
}

void VellumFileList::Sort(bool ascending) {
    std::sort(m_entries.begin(), m_entries.end(), [ascending](const Entry& a, const Entry& b) {
        // Descending swaps the operands; negating the result would break std::sort's strict
        // ordering.
        return ascending ? nameBefore(a.Name, b.Name) : nameBefore(b.Name, a.Name);
    });
}

const VellumFileList::Entry& VellumFileList::Item(int index) const {
    if (index < 1 || index > Count())
        throw platform::Error(platform::err::IndexOutOfBounds, QStringLiteral("Vellumkit.VellumFileList"),
                              QStringLiteral("Index out of bounds"));
    return m_entries[static_cast<std::size_t>(index - 1)];
}

}  // namespace vellumkit
