#pragma once
// The page on which a wizard's user chooses objects of another project (the source): that
// project's tree with a check box on every node, a preview of the node clicked, a search, and
// "Include related items", which checks at once every object a checked object needs (the
// components its code calls, the templates, publication scripts, resources and content
// databases its tags name) and what those need in turn. The source is opened for reading
// only and never written. The import wizard, the new-project wizard and the publication
// script wizard carry it, each as a kind of picker.
#include "projectwizards/ImportSelection.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QWidget;
class classObjectRelations;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols
namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}
namespace platform::pictures {
class AnimatedPicture;
class ScrollContainer;
}  // namespace platform::pictures
namespace platform::richtext {
class RichTextBox;
}

namespace projectwizards {

enum class PickerKind {
    // Every section; previews, search and launch; a check enables Finish.
    Import,
    // As the import, with its own messages; the tree fills under the wait cursor and a check
    // leaves Finish to the wizard's pages.
    NewProject,
    // Templates and publication scripts only; "Include related items" off at start; no
    // preview, search or launch; external files that cannot be read are explained; scripts
    // a template publishes are not related items; a related node gets its folders expanded
    // instead of checked; a check neither scrolls nor touches Finish.
    PublicationScript,
};

// The picker's controls on its page; the page places them. Those a kind does not use are
// null.
struct PickerControls {
    commoncontrols::TreeView* tvwPredefinedProject = nullptr;
    QCheckBox* chkDependent = nullptr;
    QPushButton* butSearch = nullptr;
    QPushButton* butLaunchRepository = nullptr;
    platform::richtext::RichTextBox* rtxtComments = nullptr;
    QWidget* picResource = nullptr;
    platform::pictures::ScrollContainer* scResource = nullptr;
    platform::pictures::AnimatedPicture* picGif = nullptr;
};

class ObjectPicker : public QObject {
    Q_OBJECT
public:
    // Makes the controls of the kind as children of the page (named, with their captions,
    // not placed). The picture box lies where the comment box lies; the page gives both one
    // place.
    static PickerControls MakeControls(QWidget* page, PickerKind kind);

    // images: the main window's object pictures (may be null).
    ObjectPicker(PickerKind kind, const PickerControls& controls, commoncontrols::ImageList* images,
                 QObject* parent = nullptr);
    ~ObjectPicker() override;

    PickerKind Kind() const { return m_kind; }
    const PickerControls& Controls() const { return m_controls; }

    // Opens the project file named as the new source project, dropping the one before. False,
    // after saying why, when the file does not exist or cannot be opened: there is then no
    // source project.
    bool StartImportProject(const QString& sPath);
    // A source opened by the wizard itself (the publication script wizard's second view of
    // the open project).
    void SetSourceProject(std::shared_ptr<lvengine::EngineProject> project);
    void DropSourceProject();
    lvengine::EngineProject* SourceProject() const { return m_source.get(); }

    // Fills the tree from the source: the root with the file's name, the sections with their
    // folders and objects, sorted and collapsed. A failure is shown; what was filled stays.
    void FillRepository();
    // Reads the code of every component, template and publication script of the source once
    // into the relation graph.
    void InitRelationships();
    const classObjectRelations* Relations() const { return m_relations.get(); }

    // Checks every node the node of the key needs, with the folders above them; with bSelect
    // the node is selected and scrolled into view. Keys without a node are passed over.
    void SetDependencies(const QString& sNodeKey, bool bSelect);
    // Checks every node below the node, depth first, with bIncludeRelated also what each needs.
    void SelectAllChildren(commoncontrols::Node& node, bool bIncludeRelated);

    // The checked nodes' keys in the order the nodes were added to the tree.
    classImportSelection GetSelectedItems() const;
    std::vector<commoncontrols::Node*> CheckedNodes() const;

    // The search dialog over the tree (tables only with bTables): the key of the node the user
    // goes to, "" when cancelled. The Find Object dialog unless another is set; without one
    // the Search button is disabled.
    using FindObject = std::function<QString(commoncontrols::TreeView& tree, bool bTables)>;
    void setFindObject(FindObject find);

signals:
    // The user checked a node (the import wizard enables Finish).
    void NodeChecked();

private:
    void onNodeCheck(commoncontrols::Node& node);
    void onNodeClick(commoncontrols::Node& node);
    void onSearch();
    void onLaunch();
    void preview(commoncontrols::Node& node);
    void processTable(dao::Recordset& rs, const QString& sPrefix);
    void displayComment(dao::Recordset& rs, const QString& sId);
    void displayResource(const QString& sId);
    void showComment(const QString& rtf);
    void clearPreview();
    QWidget* window() const;

    PickerKind m_kind;
    PickerControls m_controls;
    commoncontrols::ImageList* m_images;
    std::shared_ptr<lvengine::EngineProject> m_source;
    std::unique_ptr<classObjectRelations> m_relations;
    FindObject m_find;
};

}  // namespace projectwizards
