#pragma once
// What the main window asks of the syntax module when a project opens and closes. The code
// editor subsystem implements it; until it is there the code views keep no product keywords.
#include <QString>

namespace mainwindow {

class ISyntaxModule {
public:
    virtual ~ISyntaxModule() = default;

    // Creates the product's keyword sets afresh for the project.
    virtual void InitLumivardeKeysets() = 0;
    // The tag language's span and comment delimiters.
    virtual void SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd) = 0;
    // The keyword sets of the profile's destinations and of the profile identifiers, brought
    // up to date with the project.
    virtual void SyncDestinations() = 0;
    virtual void SyncProfileIdentifiers() = 0;
    // Unloads every other loaded window but the main window.
    virtual void ReleaseZoomDocuments() = 0;
};

}  // namespace mainwindow
