/*
 * Brings files from disk into a project as template rows or resource rows. Both imports run the
 * same stages: prepare collects the files and creates folders when asked, a naming pass packs each
 * file into one string of separated fields, and writeRows unpacks those strings and adds the rows.
 * The lambda given to writeRows fills the record writeRows has just opened, so both must work on
 * the same lookup recordset. File contents are read only in that last stage, so an unreadable file
 * can turn up after earlier rows are stored.
 */
#include "projectwizards/FileImports.h"

#include "codeeditor/WordWrap.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ProjectProfile.h"
#include "platform/engine/ProjectProfileList.h"
#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace projectwizards {

namespace {

using namespace MiscInterfaceFunctions;

// Parts the fields packed into one import entry. A file path cannot contain the character 0, so a
// path never splits in two, and QString carries the character inside a text without ending there.
const QChar kSeparator(0);

void warn(const QString& text) {
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// Throws when the file cannot be opened, with the path and Qt's reason in the text. It is called
// while a row is being filled, so the throw lands in the catch of writeRows, which cancels that
// row and ends the run. An empty file gives empty bytes.
QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::Internal, QStringLiteral("ImportFiles"),
                              QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// The files, their folders and, with the layout mirrored, the project folders; the progress
// page shown before anything is written.
void prepare(lvengine::EngineProject& project, FileCollection& collection, const FileChoice& files, bool mirror,
             std::int32_t target, bool templates, const FileRoadProgress& progress) {
    // The collection belongs to the caller and may still hold the files of an earlier run, so it
    // is emptied before anything is collected.
    collection.Clear();
    collection.CreateFileListStartFolder(files.selected, files.filter);
    collection.ProcessFolders(files.startFolder);
    // The maximum is counted after both collecting calls: 12 files and 3 folders give 15. Creating
    // the folders already advances the bar, so begin has to come first.
    if (progress.begin) progress.begin(collection.objFiles.Count() + collection.objFolders.Count());
    if (mirror) collection.CreateAllFolders(project, target, templates, progress.step);
}

// The end of a run at a record step or a failure after one: the message the result calls for.
void reportFailure(LockRetryResult result, const QString& sentence, const QString& description) {
    // A description taken from an exception wins over the result, because it says more than the
    // plain sentence.
    if (!description.isEmpty())
        warn(sentence + QStringLiteral("\r\n") + description);
    else if (result == LockRetryFailed)
        warn(sentence);
    else if (result == LockRetryLocked)
        ShowLockedMessage();
}

// One row per entry through the lookup cursor, each committed alone; fill writes the fields
// of the new row. False when the run ended before the last entry.
bool writeRows(dao::Recordset& rs, const ImportEntries& entries, const QString& sentence, const FileRoadProgress& progress,
               const std::function<void(const QStringList& fields)>& fill) {
    for (const QString& key : entries.Keys()) {
        if (progress.step) progress.step();
        // split keeps empty parts, so an empty server location still holds its place and the path
        // behind it stays at index 4.
        const QStringList fields = entries.Value(key).split(kSeparator);
        // Declared outside the try so that the catch can pass it on. The starting value covers a
        // throw from AddNewRecord itself, before any result came back.
        LockRetryResult result = LockRetryFailed;
        try {
            // AddNewRecord opens the row, fill sets its fields and UpdateRecord stores it. The
            // next row starts only when all three succeeded.
            result = AddNewRecord(rs, true, 2);
            if (result != LockRetryDone) {
                reportFailure(result, sentence, QString());
                return false;
            }
            fill(fields);
            result = UpdateRecord(rs, true, 2, false, false);
            if (result != LockRetryDone) {
                reportFailure(result, sentence, QString());
                return false;
            }
        } catch (...) {
            // When fill throws, the new record is still being edited, so it is dropped before the
            // message box holds up the run.
            CancelRecordEdit(rs);
            reportFailure(result, sentence, platform::errorFromException(std::current_exception()).description());
            return false;
        }
        // Asked after the row is stored, so closing the window keeps this row and stops before the
        // next. Without a yield function the run goes straight on.
        if (progress.yield && !progress.yield()) return false;
    }
    return true;
}

}  // namespace

bool ImportDocuments(lvengine::EngineProject& project, FileCollection& collection, ImportEntries& documents,
                     const DocumentChoices& choices, const FileRoadProgress& progress) {
    const QString sentence = QStringLiteral("An error occured while adding the template.");
    // Covers collecting, folder creation and naming. A failure while a row is written is reported
    // inside writeRows, so it does not bring up a second message here.
    try {
        prepare(project, collection, choices.files, choices.mirrorFolders, choices.targetFolderId, true, progress);
        dao::Recordset& lookup = *project.TemplatesLookup();
        // Naming is a full pass before the first row is written. ImportObjectName is given the
        // entries gathered so far, so each entry is added before the next name is asked for.
        for (const QString& key : collection.objFiles.Keys()) {
            const QString path = collection.objFiles.Value(key);
            const QString name = ImportObjectName(path, lookup, documents, QStringLiteral("Document"));
            const QString location = choices.useFolderLocation
                                         ? FileCollection::RelativeFolder(path, choices.files.startFolder)
                                         : choices.serverLocation;
            const std::int32_t folder =
                collection.FolderIdOf(path, choices.files.startFolder, choices.mirrorFolders, choices.targetFolderId);
            // Fields are known by position only: 0 name, 1 extension, 2 folder id, 3 server
            // location, 4 path. The lambda below reads the same indexes, so both must change
            // together.
            documents.AddImportEntry(QStringList{name, vellumkit::VellumFileName(path).Extension(), QString::number(folder),
                                                 location, path}
                                         .join(kSeparator));
        }
        // writeRows goes through the whole of documents, so entries already in it at the call are
        // written too. Capturing by reference works because the lambda is used only until
        // writeRows returns.
        return writeRows(lookup, documents, sentence, progress, [&](const QStringList& f) {
            QString code = platform::AnsiText::Decode(readWhole(f[4]));
            if (choices.wrap) {
                bool ok = false;
                // Without a wrapChars function ok stays false and the width becomes 80. A text of
                // "120" is used as it is, while "5" and "abc" both give 80.
                int width = choices.wrapChars ? choices.wrapChars().toInt(&ok) : 0;
                if (!ok || width < 10) {
                    width = 80;
                    if (choices.setWrapChars) choices.setWrapChars(QStringLiteral("80"));
                }
                code = codeeditor::WordWrap(code, width, false);
            }
            const auto profile = project.Profiles().CurrentProfile();
            const QString extension = f[1];
            // Both tests need a current profile; without one the row gets type 0 and no default
            // extension. A script extension gives type 2, and either of the profile's two
            // extensions sets UseDefaultExtension.
            const bool script = profile && extension.compare(profile->ServerScriptExtension(), Qt::CaseInsensitive) == 0;
            const bool page = profile && extension.compare(profile->Extension(), Qt::CaseInsensitive) == 0;
            lookup.Fields(QStringLiteral("Name")).setValue(f[0]);
            lookup.Fields(QStringLiteral("Filename")).setValue(f[0]);
            lookup.Fields(QStringLiteral("Path")).setValue(f[3]);
            lookup.Fields(QStringLiteral("FolderId")).setValue(f[2].toInt());
            lookup.Fields(QStringLiteral("AddParametersToFilename")).setValue(true);
            GlobalRoutines::WriteMemoField(code, lookup.Fields(QStringLiteral("Code")));
            lookup.Fields(QStringLiteral("RemoveTabCrLf")).setValue(project.DefaultRemoveTabCrLf());
            lookup.Fields(QStringLiteral("Type")).setValue(script ? 2 : 0);
            lookup.Fields(QStringLiteral("UseDefaultExtension")).setValue(script || page);
        });
    } catch (...) {
        warn(sentence + QStringLiteral("\r\n") + platform::errorFromException(std::current_exception()).description());
        return false;
    }
}

QSize MeasurePicture(const QByteArray& bytes, const QString& sFileName) {
    QBuffer buffer;
    // The data is set before opening, since an open QBuffer does not accept new data.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asking the reader for the size avoids decoding the pixels. Some formats cannot tell it in
    // advance and give an invalid size; only then is the picture decoded and measured, and only a
    // failed decode throws.
    const QSize size = reader.size();
    if (size.isValid()) return size;
    const QImage image = reader.read();
    if (image.isNull())
        throw platform::Error(platform::err::Internal, QStringLiteral("ImportImages"),
                              QStringLiteral("The file %1 is not a picture: %2").arg(sFileName, reader.errorString()));
    return image.size();
}

bool ImportImages(lvengine::EngineProject& project, FileCollection& collection, ImportEntries& images,
                  const ImageChoices& choices, const FileRoadProgress& progress) {
    const QString sentence = QStringLiteral("An error occured while adding the resource.");
    try {
        prepare(project, collection, choices.files, choices.mirrorFolders, choices.targetFolderId, false, progress);
        dao::Recordset& lookup = *project.ResourcesLookup();
        for (const QString& key : collection.objFiles.Keys()) {
            const QString path = collection.objFiles.Value(key);
            const QString name = ImportObjectName(path, lookup, images, QStringLiteral("Image"));
            const std::int32_t folder =
                collection.FolderIdOf(path, choices.files.startFolder, choices.mirrorFolders, choices.targetFolderId);
            // Positions differ from those of a document entry: 0 name, 1 folder id, 2 link flag, 3
            // path. The lambda compares the flag with the exact text "True", so the spelling must
            // match.
            images.AddImportEntry(QStringList{name, QString::number(folder),
                                              choices.link ? QStringLiteral("True") : QStringLiteral("False"), path}
                                      .join(kSeparator));
        }
        return writeRows(lookup, images, sentence, progress, [&](const QStringList& f) {
            const vellumkit::VellumFileName file(f[3]);
            const bool link = f[2] == QLatin1String("True");
            lookup.Fields(QStringLiteral("Name")).setValue(f[0]);
            lookup.Fields(QStringLiteral("FolderId")).setValue(f[1].toInt());
            lookup.Fields(QStringLiteral("ImageIsExternal")).setValue(link);
            // A linked picture keeps its whole path, any other only its file name. The bytes are
            // read, measured and written to Blob in both cases, so a linked file must be readable
            // too.
            lookup.Fields(QStringLiteral("Location")).setValue(link ? file.FullPath() : file.FileName());
            const QByteArray bytes = readWhole(f[3]);
            const QSize size = MeasurePicture(bytes, file.FileName());
            // Two types are stored: gif, whatever the letter case of the extension, and jpg for
            // every other extension.
            lookup.Fields(QStringLiteral("Type"))
                .setValue(file.Extension().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0 ? QStringLiteral("gif")
                                                                                                     : QStringLiteral("jpg"));
            lookup.Fields(QStringLiteral("Width")).setValue(size.width());
            lookup.Fields(QStringLiteral("Height")).setValue(size.height());
            GlobalRoutines::WriteMemoField(bytes, lookup.Fields(QStringLiteral("Blob")));
        });
    } catch (...) {
        warn(sentence + QStringLiteral("\r\n") + platform::errorFromException(std::current_exception()).description());
        return false;
    }
}

}  // namespace projectwizards
