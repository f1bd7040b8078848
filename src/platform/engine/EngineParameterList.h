#pragma once
// The engine's named-value list: a template's custom properties, a tag's attributes.
#include "platform/engine/Dictionary.h"
#include "platform/engine/EngineObjectIdentifier.h"
#include "platform/engine/EngineParameter.h"

#include <memory>

namespace lvengine {

using ParameterDictionary = Dictionary<std::shared_ptr<EngineParameter>>;
using ObjectIdentifierDictionary = Dictionary<std::shared_ptr<EngineObjectIdentifier>>;

class EngineParameterList {
public:
    EngineParameterList();

    // The entries; setting shares the given dictionary.
    std::shared_ptr<ParameterDictionary> Dictionary() const { return m_items; }
    void setDictionary(std::shared_ptr<ParameterDictionary> items);
    std::shared_ptr<ParameterDictionary> Items() const { return m_items; }

    // Compare 2 (the value callers pass) ignores letter case, as every key does here.
    bool Exists(const QString& name, int compare = 2) const;
    // Appends; 457 for a name already present.
    void Add(const QString& name, const QString& value, int compare = 2);
    void Remove(const QString& name, int compare = 2);

    // The stored form: entries joined by CR LF, each "Name=Value", with "\" written "\\"
    // and "=" (in names), CR, LF, TAB and Chr(0) as "\=", "\r", "\n", "\t", "\0".
    QString Text() const;
    // Replaces every entry, in order.
    void setText(const QString& text);

    // Every %(name) and &(name) whose name is in the list becomes its value.
    QString ResolveText(const QString& text, int flags = 0, int reserved = 0) const;

    // The further sets of the identifiers at a break; nothing in every other list.
    std::shared_ptr<ParameterDictionary> GlobalIdentifiers() const { return m_globalIdentifiers; }
    void setGlobalIdentifiers(std::shared_ptr<ParameterDictionary> v) { m_globalIdentifiers = std::move(v); }
    std::shared_ptr<ParameterDictionary> SystemIdentifiers() const { return m_systemIdentifiers; }
    void setSystemIdentifiers(std::shared_ptr<ParameterDictionary> v) { m_systemIdentifiers = std::move(v); }
    std::shared_ptr<ObjectIdentifierDictionary> GlobalObjectIdentifiers() const { return m_globalObjectIdentifiers; }
    void setGlobalObjectIdentifiers(std::shared_ptr<ObjectIdentifierDictionary> v) { m_globalObjectIdentifiers = std::move(v); }
    std::shared_ptr<ObjectIdentifierDictionary> ObjectIdentifiers() const { return m_objectIdentifiers; }
    void setObjectIdentifiers(std::shared_ptr<ObjectIdentifierDictionary> v) { m_objectIdentifiers = std::move(v); }

private:
    std::shared_ptr<ParameterDictionary> m_items;
    std::shared_ptr<ParameterDictionary> m_globalIdentifiers;
    std::shared_ptr<ParameterDictionary> m_systemIdentifiers;
    std::shared_ptr<ObjectIdentifierDictionary> m_globalObjectIdentifiers;
    std::shared_ptr<ObjectIdentifierDictionary> m_objectIdentifiers;
};

}  // namespace lvengine
