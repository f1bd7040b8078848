#pragma once
// Finding a project that can be opened (asking the user through the open, new or recent
// dialog while none can be) and opening its database with a fresh global project object.
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <memory>

class QWidget;
namespace lvengine {
class EngineTemplates;
}

namespace mainwindow {
class IProjectWizards;
}

namespace GlobalRoutines {

// Loops until a project is open and objEngine is bound to it: True then, with objProjectFile
// replaced by the project's own file object; False when the user cancelled the dialog. Any
// other failure raises 64002. Without wizards the dialog offers no New option.
bool StartProject(std::shared_ptr<vellumkit::VellumFileName>& objProjectFile, lvengine::EngineTemplates& objEngine,
                  mainwindow::IProjectWizards* wizards, QWidget* owner);

// Makes a new global project object and opens the file with it: True when the database is
// open; False with sError set to the description of the failure otherwise, or empty when
// the user has been told already. A file that fails SQLite's quick check is named and the
// user is asked whether to open it read-only (No: not opened); a file or folder that cannot
// be written opens read-only, which the user is told.
bool OpenProjectDatabase(const vellumkit::VellumFileName& objProjectFile, QString& sError, QWidget* owner);

// Whether the command of a tool's key changes the project database (or publishes, which
// writes its logs): none of them runs while the project is open read-only.
bool CommandWritesProject(const QString& key);

}  // namespace GlobalRoutines
