// Writes the shipped syntax folder from its readable sources:
//   lv_make_syntax_folder <source folder> <output folder>
// The sample texts of the source folder's "samples" folder are copied beside the files.
#include "SyntaxSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lv_make_syntax_folder <source folder> <output folder>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    try {
        syntaxsources::BuildFolder(source, output);
    } catch (const syntaxsources::SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QDir samples(source + QStringLiteral("/samples"));
    for (const QString& name : samples.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString target = output + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(samples.filePath(name), target)) {
            std::fprintf(stderr, "%s: cannot be copied\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
