#pragma once
// Objects dropped into the code editor: a drag of the project tree or the parameter list over
// txtCode moves the caret under the pointer, and the drop inserts template script that refers
// to the dragged object, its form picked in one of four drop pop-ups; a table can also become
// a complete record loop over its fields. The comment boxes use the component pop-up too.
#include "mainwindow/ISyntaxModule.h"

#include <QString>

namespace mainwindow {
class ICodeEditorHost;
}
namespace platform::ui {
struct NodePayload;
struct PayloadDrag;
}  // namespace platform::ui

namespace codeeditor {

class CodeHints;

class CodeDrops {
public:
    CodeDrops(mainwindow::ICodeEditorHost& host, CodeHints& hints);

    // The pop-ups' pending texts, which the window's dispatcher fills from the chosen entry.
    mainwindow::DropTexts& texts() { return m_texts; }

    // True: the drag is one the code editor takes (the drop-allowed picture shows).
    bool txtCode_DragOver(const platform::ui::PayloadDrag& drag);
    void txtCode_DragDrop(const platform::ui::PayloadDrag& drag);
    // The tab strip takes no drop.
    bool tabCode_DragOver(const platform::ui::PayloadDrag& drag);

    // The drop of a tree node ("tvwProject") or a parameter ("lvwParameters") at the caret.
    void InsertDragObject(const platform::ui::NodePayload& source);

    // The text each pop-up gives for the dropped object; "" when it was dismissed.
    QString GetDropLink(const QString& sName);
    QString GetDropResource(const QString& sName);
    // bComment: the drop is on the comments tab; sNodeKey is the component's tree key.
    QString GetDropComponent(const QString& sName, bool bComment, const QString& sNodeKey);
    QString GetDropTable(const QString& sTable, const QString& sDatabase, bool bQuery);
    // The Database Table wizard, which the table pop-up's last entry opens, is there.
    bool TableWizardServed() const;

private:
    mainwindow::ICodeEditorHost& m_host;
    CodeHints& m_hints;
    mainwindow::DropTexts m_texts;
};

// The record loop over every field of the table (or the stored query, bQuery) of the
// project's content database sDatabase, between the project's tag delimiters, in the order
// the database gives the fields. The database is read through the content-data sources,
// read-only; "" on any failure, of which only a missing database file is told.
QString GetForEachRecordConstruct(const QString& sTable, const QString& sDatabase, bool bQuery);

}  // namespace codeeditor
