#pragma once
// The files or folders of one folder that match a mask, sorted by name ignoring case.
// Each search replaces the result of the one before.
#include <QString>
#include <vector>

namespace vellumkit {

class VellumFileList {
public:
    static constexpr int kFiles = 0;
    static constexpr int kFolders = 16;

    struct Entry {
        QString FullPath;  // the mask's folder followed by the name
        QString Name;
        bool IsFolder = false;
    };

    // mask: folder + "/" + a pattern with "*" and "?" matched ignoring case ("*.*" matches
    // every name; a mask ending in the separator too). A missing folder gives 0.
    int FindFiles(const QString& mask, int attributes, const QString& = QString(), const QString& = QString());
    void Sort(bool ascending);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // From 1; an index outside the list raises 35600.
    const Entry& Item(int index) const;

private:
    std::vector<Entry> m_entries;
};

}  // namespace vellumkit
