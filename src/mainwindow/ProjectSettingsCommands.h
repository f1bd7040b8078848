#pragma once
// File > General Project Settings and File > Profiles: the two dialogs edited under the
// project-settings lock, and bringing the window up to date when they changed something;
// the offer to adjust references to renamed project identifiers.
#include <QString>
#include <functional>

namespace mainwindow {

class IObjectPanes;
class IProjectTree;
class IPublishing;
class IReferenceUpdates;
class ISyntaxModule;

class ProjectSettingsCommands {
public:
    // The hosted subsystems the commands reach; any may be null.
    struct Seams {
        IPublishing* publishing = nullptr;
        IReferenceUpdates* references = nullptr;
        ISyntaxModule* syntax = nullptr;
        IProjectTree* tree = nullptr;
        IObjectPanes* panes = nullptr;
        std::function<void()> closeLoadingGauge;
    };

    explicit ProjectSettingsCommands(Seams seams) : m_seams(std::move(seams)) {}

    // mode 1 the general settings, -1 the profiles; the profiles dialog opens the identifier
    // the first time it is shown. Every step runs even when one before it failed.
    void FileProjectSettings(int& mode, const QString& sIdentifierToEdit);
    // Offers to rewrite the references to the current profile's renamed identifiers.
    void CheckIdentifiers();

private:
    Seams m_seams;
};

}  // namespace mainwindow
