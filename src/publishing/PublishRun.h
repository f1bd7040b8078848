#pragma once
// What a publication hands to the engine, worked out from the project without a window:
// the items of a folder in publishing order, whether an item needs values that must be
// asked, and the defaults of an item whose parameters are all optional.
#include "platform/engine/EngineParameterList.h"

#include <QString>
#include <memory>

namespace lvengine {
class EngineProject;
}

namespace publishing {

class PublishRun {
public:
    // The ids of a template folder ("mapt") or publication-script folder ("mapm") and of
    // all its sub-folders, joined by Chr(0): the folder's own items first, then each
    // sub-folder's list in turn, depth first. Each folder is visited once, so a looping
    // chain of parents ends. "" when empty or on failure.
    static QString GetPublishListFromFolder(lvengine::EngineProject& project, const QString& sFolder);

    // True when the item must not be published without values being supplied. sParamList
    // receives its Parameters text; with bCheckForAll an item whose parameters are all
    // optional gets its defaults in dicParams and answers False. With bPrompt the message
    // that the item requires parameters is shown.
    static bool RequiresParameters(lvengine::EngineProject& project, int lId, bool bPrompt, QString& sParamList,
                                   bool bCheckForAll, std::shared_ptr<lvengine::ParameterDictionary>& dicParams);

    // True when every parameter of the Parameters text is optional (Optional exactly 1);
    // dicParams then holds their defaults keyed by the lower-cased name, else null.
    static bool AllParamsAreOptional(const QString& sList, std::shared_ptr<lvengine::ParameterDictionary>& dicParams);

    // The fields of a publish list (an empty list has none).
    static QStringList Items(const QString& list);
};

}  // namespace publishing
