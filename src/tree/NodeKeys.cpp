/*
 * Turns tree node keys into kinds, SubSpace codes, ids and picture names, and builds keys from a
 * prefix and an id. Recognition rests on the text alone: whole words name the root and the
 * sections, prefixes name the rest, and whatever matches nothing counts as an object.
 * SubSpaceOfKey builds on KindOfKey and then splits folders, bins and objects further. The two
 * picture functions for templates and components also depend on the shared sExecutionKey, so their
 * answer changes when the execution point moves.
 */
#include "tree/NodeKeys.h"

#include "platform/codec/ShortTexts.h"
#include "platform/engine/EngineBreakpoints.h"

#include <algorithm>
#include <charconv>

namespace tree {

QString sExecutionKey;

namespace {
using L1 = QLatin1StringView;
// Holds "project" as well as the sections, so KindOfKey has to test for the root first to tell the
// two apart.
bool isSectionOrRoot(const QString& key) {
    return key == L1("project") || key == L1("templates") || key == L1("make") || key == L1("components") ||
           key == L1("resources") || key == L1("databases");
}
}  // namespace

// Fixed keys are compared whole before prefixes are tried. "mapt12" gives Folder, "tId=12" matches
// no prefix here and gives Object, as does an empty key.
KeyKind KindOfKey(const QString& key) {
    if (key == L1("project")) return KeyKind::Root;
    if (isSectionOrRoot(key)) return KeyKind::Section;
    if (HasPrefix(key, L1("deleted"))) return KeyKind::RecycleBin;
    if (HasPrefix(key, L1("map"))) return KeyKind::Folder;
    if (HasPrefix(key, L1("dbId="))) return KeyKind::Database;
    if (HasPrefix(key, L1("tbId="))) return KeyKind::Table;
    return KeyKind::Object;
}

// bScript matters only at the last return, since a "tId=" key reads the same for templates and
// scripts. "mapm7" gives ScriptFolder (9); "tId=12" gives Script (1) with bScript and Template (0)
// without.
int SubSpaceOfKey(const QString& key, bool bScript) {
    using namespace subspace;
    if (key == u"templates") return TemplatesSection;
    if (key == u"make") return ScriptsSection;
    if (key == u"components") return ComponentsSection;
    if (key == u"resources") return ResourcesSection;
    if (key == u"databases") return DatabasesSection;
    if (key == u"project") return Project;
    switch (KindOfKey(key)) {
    case KeyKind::RecycleBin:
        if (key == u"deletedtemplates") return DeletedTemplates;
        if (key == u"deletedscripts") return DeletedScripts;
        if (key == u"deletedcomponents") return DeletedComponents;
        if (key == u"deletedresources") return DeletedResources;
        // Fallback for a "deleted" key that none of the four comparisons matched.
        return DeletedDatabases;
    case KeyKind::Folder:
        if (key.startsWith(u"mapt")) return TemplateFolder;
        if (key.startsWith(u"mapm")) return ScriptFolder;
        if (key.startsWith(u"mapc")) return ComponentFolder;
        if (key.startsWith(u"mapp")) return ResourceFolder;
        return DatabaseFolder;
    case KeyKind::Database: return Database;
    case KeyKind::Table: return Table;
    default: break;
    }
    if (key.startsWith(u"cId=")) return Component;
    if (key.startsWith(u"pId=")) return Resource;
    return bScript ? Script : Template;
}

std::int32_t IdOfKey(const QString& key) {
    // "dbId=12" is cut after five characters and "mapt12" or "tId=12" after four, each leaving
    // "12".
    const int from = key.startsWith(u"dbId=") ? 5 : 4;
    bool ok = false;
    const std::int32_t id = key.mid(from).toInt(&ok);
    return ok ? id : 0;
}

bool IsFolderKey(const QString& key) { return key.startsWith(u"map"); }

// A tree fills with thousands of keys at once: they are made in the shared buffers of short texts.
QString NodeKey(QStringView prefix, std::int32_t id) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room and its error code needs no test.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    const auto write = [&](QChar* out) {
        out = std::copy(prefix.begin(), prefix.end(), out);
        for (const char* p = digits; p != end; ++p) *out++ = QLatin1Char(*p);
    };
    // Must equal exactly what write puts out, because write does no bounds check: "tId=" and 12
    // make 4 + 2 = 6.
    const qsizetype length = prefix.size() + (end - digits);
    if (length <= codec::kShortText) return codec::MakeShortText(length, write);
    QString key(length, Qt::Uninitialized);
    write(key.data());
    return key;
}

// The first match wins: execution point, then breakpoint, then external, then the plain picture of
// the type. bIgnoreBreakpoints switches off the first two together.
QString GetTemplateImageKey(std::int32_t lType, bool bIsExternal, std::int32_t lId, bool bIgnoreBreakpoints,
                            const lvengine::EngineBreakpoints* breakpoints) {
    if (!bIgnoreBreakpoints && !sExecutionKey.isEmpty() && QStringLiteral("tId=%1").arg(lId) == sExecutionKey)
        return QStringLiteral("executionpoint");
    if (!bIgnoreBreakpoints && breakpoints && breakpoints->Exists(0, lId)) {
        switch (lType) {
        case 0:
        case 2: return QStringLiteral("templatebreakpoint");
        case 1: return QStringLiteral("scriptbreakpoint");
        default: return QString();
        }
    }
    if (bIsExternal) {
        switch (lType) {
        case 0: return QStringLiteral("templateexternal");
        case 2: return QStringLiteral("templateserverscriptexternal");
        default: return QString();
        }
    }
    switch (lType) {
    case 0: return QStringLiteral("template");
    case 1: return QStringLiteral("script");
    case 2: return QStringLiteral("templateserverscript");
    default: return QString();
    }
}

QString GetComponentImageKey(bool bIsExternal, std::int32_t lId, bool bIgnoreBreakpoints,
                             const lvengine::EngineBreakpoints* breakpoints) {
    if (!sExecutionKey.isEmpty() && QStringLiteral("cId=%1").arg(lId) == sExecutionKey)
        return QStringLiteral("executionpoint");
    if (!bIgnoreBreakpoints && breakpoints && breakpoints->Exists(1, lId)) return QStringLiteral("componentbreakpoint");
    return bIsExternal ? QStringLiteral("componentexternal") : QStringLiteral("component");
}

QString GetResourceImageKey(const QVariant& isExternal, const QVariant& imageIsExternal) {
    // Null compares neither equal to False nor to True.
    const bool externalIsFalse = !isExternal.isNull() && !isExternal.toBool();
    // A Null ImageIsExternal counts as not linked, whereas a Null IsExternal falls through to the
    // external pictures below.
    const bool linked = !imageIsExternal.isNull() && imageIsExternal.toBool();
    if (externalIsFalse) return linked ? QStringLiteral("resourcelinked") : QStringLiteral("resource");
    return linked ? QStringLiteral("resourceexternallinked") : QStringLiteral("resourceexternal");
}

}  // namespace tree
