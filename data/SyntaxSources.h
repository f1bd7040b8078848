#pragma once
// The readable sources of the shipped syntax folder: one ".group" file per span group (its
// fields and its spans) and one ".keywords" file per keyword set. The folder's binary files
// are written from them with the syntax model's own Save.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace syntaxsources {

// A source line that cannot be taken: "file:line: reason".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads every source of sourceFolder and writes the group, span and keyword-set files into
// outputFolder; returns the names of the files written. Raises SourceError.
QStringList BuildFolder(const QString& sourceFolder, const QString& outputFolder);

}  // namespace syntaxsources
