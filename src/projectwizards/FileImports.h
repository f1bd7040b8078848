#pragma once
// The import wizard's roads from disk: documents become templates, images resources. Each run
// collects the files, mirrors their folders when asked, names every file, then writes one row
// per file, each committed alone; the first failure ends the run with its message, what was
// stored before it staying. No window of their own: the wizard shows the progress.
#include "projectwizards/FileCollection.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace lvengine {
class EngineProject;
}

namespace projectwizards {

// What the wizard does around a run: begin shows the progress page with the bar's maximum
// (files plus folder keys), step advances it; yield lets the window breathe and answers
// false once the window was closed meanwhile (no further row is then written).
struct FileRoadProgress {
    std::function<void(int maximum)> begin;
    std::function<void()> step;
    std::function<bool()> yield;
};

// The file list's selected items (full paths), its current folder and its patterns.
struct FileChoice {
    QStringList selected;
    QString startFolder;
    QString filter;
};

struct DocumentChoices {
    FileChoice files;
    std::int32_t targetFolderId = 0;
    bool mirrorFolders = true;
    // Off: every template takes serverLocation as its server location.
    bool useFolderLocation = true;
    QString serverLocation;
    bool wrap = false;
    // The wrap box, read again for every file; a width below 10 (or none) puts "80" in it.
    std::function<QString()> wrapChars;
    std::function<void(const QString&)> setWrapChars;
};

struct ImageChoices {
    FileChoice files;
    std::int32_t targetFolderId = 0;
    bool mirrorFolders = true;
    bool link = false;
};

// True when every file was stored.
bool ImportDocuments(lvengine::EngineProject& project, FileCollection& collection, ImportEntries& documents,
                     const DocumentChoices& choices, const FileRoadProgress& progress);
bool ImportImages(lvengine::EngineProject& project, FileCollection& collection, ImportEntries& images,
                  const ImageChoices& choices, const FileRoadProgress& progress);

// The size in pixels of the picture in the bytes; raises with the reader's reason when the
// bytes hold no picture.
QSize MeasurePicture(const QByteArray& bytes, const QString& sFileName);

}  // namespace projectwizards
