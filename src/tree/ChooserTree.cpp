/*
 * Builds the tree in one pass: clear, add the root, let one builder call add the objects, then
 * sort and collapse. Drawing is off throughout, and the templates cursor, which the project
 * shares, is bookmarked first and put back on either way out.
 */
#include "tree/ChooserTree.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeHelpers.h"

#include <optional>

namespace tree {

void FillChooserTree(commoncontrols::TreeView& tree, lvengine::EngineProject& project, ChooserContent content) {
    dao::Recordset& templates = *project.Templates();
    std::optional<dao::Bookmark> mark;
    // At Bof or Eof there is no current row to bookmark, so mark stays empty and the cursor is not
    // put back.
    if (!templates.Bof() && !templates.Eof()) mark = templates.bookmark();
    try {
        SetRedraw(&tree, false);
        ClearTree(tree, false);
        auto root = tree.Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"), project.ProjectFile().FileName(),
                             QStringLiteral("project"));
        root->setBold(true);
        FillOptions options;
        options.bCalledElsewhere = true;
        std::int32_t gauge = 0;
        if (content == ChooserContent::Components) {
            FillComponents(tree, true, project, options, gauge, nullptr);
        } else {
            FillTemplates(tree, project, options, gauge, content == ChooserContent::TemplatesAndScripts, nullptr);
            if (auto* section = tree.find(QStringLiteral("templates"))) tree.setSelectedItem(section);
        }
        SortTree(tree, false);
        CollapseProjectTree(tree);
        SetRedraw(&tree, true);
    } catch (...) {
        // Drawing comes back before the cursor is moved, and the original error then goes on to
        // the caller.
        SetRedraw(&tree, true);
        if (mark) platform::tryStep([&] { templates.setBookmark(*mark); });
        throw;
    }
    if (mark) platform::tryStep([&] { templates.setBookmark(*mark); });
}

}  // namespace tree
