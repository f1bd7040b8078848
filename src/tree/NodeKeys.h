#pragma once
// Tree node keys and kinds: how a key is recognised, the kind code (SubSpace) a selection
// sets, the ids inside keys, and the picture rules of templates, components and resources.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace lvengine {
class EngineBreakpoints;
}

namespace tree {

// SubSpace: the kind of the selected node.
namespace subspace {
inline constexpr int TemplatesSection = -3, ComponentsSection = -4, ScriptsSection = -5, DatabasesSection = -6,
                     ResourcesSection = -7;
inline constexpr int Template = 0, Script = 1, Resource = 2, Component = 3, Project = 4, Database = 5, Table = 6;
inline constexpr int TemplateFolder = 7, DatabaseFolder = 8, ScriptFolder = 9, ComponentFolder = 10,
                     ResourceFolder = 11;
inline constexpr int DeletedTemplates = 200, DeletedScripts = 201, DeletedComponents = 202, DeletedResources = 203,
                     DeletedDatabases = 204;
}  // namespace subspace

// What a key stands for, in the order keys are recognised.
enum class KeyKind { Root, Section, RecycleBin, Folder, Database, Table, Object };

KeyKind KindOfKey(const QString& key);
// The SubSpace of a section, root, recycle-bin or folder key; for an object key of the
// Templates/Publication scripts sections pass bScript; for "dbId=" 5 and "tbId=" 6.
int SubSpaceOfKey(const QString& key, bool bScript = false);
// The id of a folder ("mapt12"), object ("tId=12") or database ("dbId=12") key; 0 when the
// rest is not a number.
std::int32_t IdOfKey(const QString& key);
// "mapt", "mapm", "mapc", "mapp", "mapd" + id.
bool IsFolderKey(const QString& key);
// Whether the key (or picture key) begins with the ASCII prefix, compared in place.
inline bool HasPrefix(const QString& key, QLatin1StringView prefix) {
    if (key.size() < prefix.size()) return false;
    const QChar* k = key.constData();
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (k[i].unicode() != static_cast<unsigned char>(prefix.data()[i])) return false;
    return true;
}
// The key of a row's node: its prefix ("tId=", "mapt", ...) and the id, made in one go.
QString NodeKey(QStringView prefix, std::int32_t id);

// The engine's execution point: "tId=" or "cId=" + id of the object at a break, or "".
extern QString sExecutionKey;

// Colour of external templates, components and resources: RGB(0, 0, 128).
inline constexpr std::uint32_t kExternalColor = 0x800000u;
inline constexpr std::uint32_t kBlack = 0;

// The picture rules; breakpoints may be null (then none is held).
QString GetTemplateImageKey(std::int32_t lType, bool bIsExternal, std::int32_t lId, bool bIgnoreBreakpoints,
                            const lvengine::EngineBreakpoints* breakpoints);
QString GetComponentImageKey(bool bIsExternal, std::int32_t lId, bool bIgnoreBreakpoints,
                             const lvengine::EngineBreakpoints* breakpoints);
// IsExternal compared with False, ImageIsExternal with True, as stored (Null included).
QString GetResourceImageKey(const QVariant& isExternal, const QVariant& imageIsExternal);

}  // namespace tree
