/*
 * Turns the wizard's page state and picked nodes into plain results, keeping nothing between
 * calls, so the window has to pass the current folder id in and take the returned one back.
 */
#include "projectwizards/PublicationScriptRules.h"

#include "store/TagBuilders.h"

namespace projectwizards::PublicationScriptRules {

NextState CheckNext(const FirstPage& page, std::int32_t currentFolderId) {
    NextState state{false, currentFolderId};
    const QString& key = page.selectedFolderKey;
    if (!key.isEmpty()) {
        const bool folder = key == QLatin1String("make") || key.startsWith(QLatin1String("mapm"));
        if (page.optNew && !page.name.isEmpty() && folder) {
            state.nextEnabled = true;
            // For example, "mapm12" gives folder 12 after its four-letter prefix is cut, while
            // "make" gives 0. A suffix that is not a number also becomes 0.
            state.folderId = key == QLatin1String("make") ? 0 : key.mid(4).toInt();
        } else {
            state.nextEnabled = page.optCurrent;
        }
        return state;
    }
    state.nextEnabled = page.optCurrent || (!page.folderTreeShown && !page.name.isEmpty());
    return state;
}

QString PublishTags(const std::vector<PickedNode>& nodes, lvengine::EngineProject& project) {
    QString text;
    for (const PickedNode& node : nodes)
        if (node.checked && node.key.startsWith(QLatin1String("tId=")))
            text += GlobalRoutines::MakePublishTag(node.text, project) + QStringLiteral("\r\n");
    return text;
}

}  // namespace projectwizards::PublicationScriptRules
