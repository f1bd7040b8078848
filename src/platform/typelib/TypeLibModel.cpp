/*
 * Answers questions about a type library from the plain data in m_model: which types match a
 * search, which members a type has, and what a single type or member looks like. Queries about
 * types first call ensureModel, which may fill the types late, and then reach them by number.
 * Members and Member both gather candidates through the recursive collect, with different
 * filtering, and turn its Found records into their answers. Those records point into m_model, so
 * they hold only while its types stay unchanged. References into other libraries go through
 * Describe, which keeps the imported readers in m_imports.
 */
#include "platform/typelib/TypeLibModel.h"

#include "platform/ui/Error.h"

namespace typelib {

namespace {
// SearchType looks at 16 types at most, counting the first; collect still accepts depth 16 and so
// visits up to 17 levels.
constexpr int kMaxDepth = 16;  // bases and aliases followed at most this deep (cycles end)

// Matches IUnknown and IDispatch by GUID, not by name. The stored GUID must have its braces; its
// case does not matter.
bool isEveryObjectsInterface(const ModelType& t) {
    const QString g = t.guid.toUpper();
    return g == QLatin1String("{00000000-0000-0000-C000-000000000046}") ||
           g == QLatin1String("{00020400-0000-0000-C000-000000000046}");
}
}  // namespace

// The model holds a single help string, so the requested locale makes no difference.
QString TypeLibModelReader::HelpString(std::int32_t) const { return m_model.helpString; }

// Does not call ensureModel: callers must do so first, or the list may still be empty. The pointer
// goes into m_model.types and dies if that vector changes.
const ModelType* TypeLibModelReader::type(int typeNumber) const {
    if (typeNumber < 0 || typeNumber >= static_cast<int>(m_model.types.size())) return nullptr;
    return &m_model.types[static_cast<std::size_t>(typeNumber)];
}

// The result is a set of bits, which Types tests against the search mask. Unknown numbers and
// kinds without a case give 0.
int TypeLibModelReader::SearchType(int typeNumber) const {
    ensureModel();
    int number = typeNumber;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const ModelType* t = type(number);
        if (!t) return 0;
        switch (t->kind) {
            case TKIND_COCLASS: {
                // A class with events that is also an application object gives 1 | 2 | 16 = 19.
                int s = 1;
                for (const ModelImplType& impl : t->implTypes)
                    if (impl.flags & IMPLTYPEFLAG_FSOURCE) s |= 2;
                if (t->flags & TYPEFLAG_FAPPOBJECT) s |= 16;
                return s;
            }
            case TKIND_INTERFACE:
            case TKIND_DISPATCH: return 1;
            case TKIND_ENUM: return 4;
            case TKIND_MODULE: {
                // One constant is enough to let a module match searches for enums (4) too: it
                // gives 12 instead of 8.
                for (const ModelVariable& v : t->variables)
                    if (v.varKind == VAR_CONST) return 8 | 4;
                return 8;
            }
            case TKIND_RECORD: return 32;
            case TKIND_UNION: return 128;
            // Array and vector bits are masked out of the test, so an alias of an array of a
            // library type is followed too. An alias of a pointer to one is not, and gives 64.
            case TKIND_ALIAS:
                // An alias of a type of this library is found as that type; of any other, as an alias.
                if ((t->aliasOf.varType & ~(VT_ARRAY | VT_VECTOR)) == 0 && t->aliasOf.pointerLevel == 0 &&
                    t->aliasOf.importNumber < 0 && type(t->aliasOf.typeNumber)) {
                    number = t->aliasOf.typeNumber;
                    // Continues the for loop, not the switch: the target is classified on the next
                    // pass, at the cost of one step of depth.
                    continue;
                }
                return 64;
            default: return 0;
        }
    }
    // Reached when the aliases have not ended within kMaxDepth steps, as when two name each other.
    return 0;
}

std::vector<TypeEntry> TypeLibModelReader::Types(int searchTypes, bool) const {
    ensureModel();
    std::vector<TypeEntry> out;
    // Members and Member take the type number from the low 12 bits of the search data, so a type
    // above 4095 could not be addressed and is not listed.
    for (int i = 0; i < static_cast<int>(m_model.types.size()) && i <= 0xFFF; ++i) {
        const int s = SearchType(i);
        if (!(s & searchTypes)) continue;
        const ModelType& t = m_model.types[static_cast<std::size_t>(i)];
        // An alias is listed under its own name and number, although s describes the type it leads
        // to.
        out.push_back({t.name, MakeSearchData(i, t.flags & TYPEFLAG_FHIDDEN, s), s});
    }
    return out;
}

// collect tests only whether the merged value is zero, so any bit switches on all the hiding.
void TypeLibModelReader::SetMemberFilter(int filter1, int filter2) { m_filter = filter1 | filter2; }

bool TypeLibModelReader::isFilteredBase(const ModelType& t) const { return m_filter != 0 && isEveryObjectsInterface(t); }

// Appends to out without clearing it. An unknown type, or one nested too deep, adds nothing, and
// references into other libraries are not followed.
void TypeLibModelReader::collect(int typeNumber, bool bWithBases, bool bFiltered, int depth,
                                 std::vector<Found>& out) const {
    const ModelType* t = type(typeNumber);
    if (!t || depth > kMaxDepth) return;
    // Comparing the owner keeps a derived interface's property apart from a base's of the same
    // name. A get (2) followed by its put (4) leaves one entry with kinds 6; plain methods of
    // equal name stay separate.
    const auto add = [&out](const Found& f) {
        // A property's get and put are one member.
        for (Found& have : out)
            if (have.owner == f.owner && have.function && f.function &&
                have.function->name.compare(f.function->name, Qt::CaseInsensitive) == 0 &&
                ((have.invokeKinds | f.invokeKinds) & INVOKE_FUNC) == 0) {
                have.invokeKinds |= f.invokeKinds;
                // The get stands for the merged property whichever accessor came first, so Member
                // describes the property by the get's signature.
                if (f.invokeKinds & INVOKE_PROPERTYGET) have.function = f.function;
                return;
            }
        out.push_back(f);
    };
    switch (t->kind) {
        case TKIND_INTERFACE:
        case TKIND_DISPATCH:
            // Returning here also skips the bases of the hidden interface, since they are reached
            // only further down.
            if (bFiltered && isFilteredBase(*t)) return;
            for (const ModelFunction& f : t->functions) {
                if (bFiltered && m_filter && (f.flags & FUNCFLAG_FRESTRICTED)) continue;
                add({t, &f, nullptr, f.invokeKind});
            }
            for (const ModelVariable& v : t->variables) {
                if (bFiltered && m_filter && (v.flags & VARFLAG_FRESTRICTED)) continue;
                add({t, nullptr, &v,
                     INVOKE_PROPERTYGET | ((v.flags & VARFLAG_FREADONLY) ? 0 : INVOKE_PROPERTYPUT)});
            }
            // Own members go in before the bases', so Member, which takes the first hit, prefers a
            // derived member over an inherited one.
            if (bWithBases)
                for (const ModelImplType& base : t->implTypes)
                    if (base.type.importNumber < 0) collect(base.type.typeNumber, true, bFiltered, depth + 1, out);
            break;
        case TKIND_COCLASS: {
            // The members of its default interface, and the events of its default source.
            const ModelImplType* incoming = nullptr;
            const ModelImplType* source = nullptr;
            // The first interface of each direction fills its slot; a later one replaces it only
            // if it is marked default and the holder is not. With default flags 0, 1, 1 the second
            // is chosen.
            for (const ModelImplType& impl : t->implTypes) {
                const bool isSource = impl.flags & IMPLTYPEFLAG_FSOURCE;
                const ModelImplType*& slot = isSource ? source : incoming;
                if (!slot || ((impl.flags & IMPLTYPEFLAG_FDEFAULT) && !(slot->flags & IMPLTYPEFLAG_FDEFAULT)))
                    slot = &impl;
            }
            if (incoming && incoming->type.importNumber < 0)
                collect(incoming->type.typeNumber, bWithBases, bFiltered, depth + 1, out);
            if (source && source->type.importNumber < 0) {
                // The separate list allows the source interface's members to be retagged without
                // touching the incoming ones already in out.
                std::vector<Found> events;
                collect(source->type.typeNumber, bWithBases, bFiltered, depth + 1, events);
                for (Found& e : events) {
                    // The kinds are replaced, not extended: Member compares with exactly this
                    // value to recognise an event.
                    e.invokeKinds = INVOKE_EVENTFUNC;
                    out.push_back(e);
                }
            }
            break;
        }
        case TKIND_ENUM:
        case TKIND_MODULE:
        case TKIND_RECORD:
        case TKIND_UNION:
            for (const ModelFunction& f : t->functions) add({t, &f, nullptr, f.invokeKind});
            for (const ModelVariable& v : t->variables) {
                if (bFiltered && m_filter && (v.flags & VARFLAG_FRESTRICTED)) continue;
                // Enum members count as constants whatever their varKind says.
                const bool constant = v.varKind == VAR_CONST || t->kind == TKIND_ENUM;
                add({t, nullptr, &v, constant ? INVOKE_CONST : (INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT)});
            }
            break;
        default: break;
    }
}

std::vector<MemberEntry> TypeLibModelReader::Members(std::int32_t searchData, bool bWithBases) const {
    ensureModel();
    std::vector<Found> found;
    collect(searchData & 0xFFF, bWithBases, true, 0, found);
    std::vector<MemberEntry> out;
    out.reserve(found.size());
    for (const Found& f : found) {
        // Hidden members stay in the list and are only marked, unlike those the filter drops.
        const bool hidden = f.function ? (f.function->flags & FUNCFLAG_FHIDDEN) : (f.variable->flags & VARFLAG_FHIDDEN);
        out.push_back({f.function ? f.function->name : f.variable->name, f.invokeKinds, hidden});
    }
    return out;
}

std::optional<TypeDescription> TypeLibModelReader::TypeInfo(int typeNumber) const {
    ensureModel();
    const ModelType* t = type(typeNumber);
    if (!t) return std::nullopt;
    TypeDescription d;
    d.name = t->name;
    d.helpString = t->helpString;
    d.kind = t->kind;
    d.aliasOf = t->aliasOf;
    d.libraryName = m_model.name;
    // Only enums get their constants here; those of a module are listed by Members.
    if (t->kind == TKIND_ENUM)
        for (const ModelVariable& v : t->variables) d.constants.push_back({v.name, v.value});
    return d;
}

// Without an override, Describe answers nothing for references into other libraries.
std::shared_ptr<const TypeLibModelReader> TypeLibModelReader::LoadImport(int) const { return nullptr; }

std::optional<TypeDescription> TypeLibModelReader::Describe(const TypeRef& ref) const {
    ensureModel();
    if (ref.importNumber < 0) return TypeInfo(ref.typeNumber);
    if (ref.importNumber >= static_cast<int>(m_model.imports.size())) return std::nullopt;
    auto it = m_imports.find(ref.importNumber);
    // A null from a failed load is stored as well, so the import is not tried again by this
    // reader.
    if (it == m_imports.end()) it = m_imports.insert(ref.importNumber, LoadImport(ref.importNumber));
    const std::shared_ptr<const TypeLibModelReader>& other = it.value();
    if (!other) return std::nullopt;
    int number = ref.typeNumber;
    // A GUID overrides the reference's type number. If no type there has it, number stays -1 and
    // TypeInfo returns nothing; among duplicates the last wins.
    if (!ref.importedGuid.isEmpty()) {
        number = -1;
        const auto& types = other->model().types;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i].guid.compare(ref.importedGuid, Qt::CaseInsensitive) == 0) number = static_cast<int>(i);
    }
    std::optional<TypeDescription> d = other->TypeInfo(number);
    if (d) {
        // A negative import number means this library, where the other library's type number would
        // pick an unrelated type. The replacement, -2 with type -1, makes a later Describe return
        // nothing.
        d->external = true;
        // Aliases there lead to types there, which this library cannot name.
        if (d->aliasOf.importNumber < 0 && (d->aliasOf.varType & ~(VT_ARRAY | VT_VECTOR)) == 0)
            d->aliasOf = TypeRef{d->aliasOf.varType, d->aliasOf.pointerLevel, -2, -1, {}};
    }
    return d;
}

MemberDescription TypeLibModelReader::Member(std::int32_t searchData, int invokeKinds, std::int32_t memberId,
                                             const QString& name) const {
    ensureModel();
    std::vector<Found> found;
    // Collects unfiltered and with bases, so a member that the listing filter hides can still be
    // described.
    collect(searchData & 0xFFF, true, false, 0, found);
    const Found* hit = nullptr;
    for (const Found& f : found) {
        const QString& n = f.function ? f.function->name : f.variable->name;
        const std::int32_t id = f.function ? f.function->memberId : f.variable->memberId;
        // An id of -1 means search by name, ignoring case; with any other id the name is not
        // looked at.
        if (memberId != -1 ? id != memberId : n.compare(name, Qt::CaseInsensitive) != 0) continue;
        // Zero accepts any kind, otherwise one shared bit is enough. Events pass whatever kinds
        // were asked for.
        if (invokeKinds && !(f.invokeKinds & invokeKinds) && f.invokeKinds != INVOKE_EVENTFUNC) continue;
        hit = &f;
        break;
    }
    if (!hit)
        throw platform::Error(kErrorElementNotFound, QStringLiteral("TypeLibInfo.Member"),
                              QStringLiteral("Element not found"));
    MemberDescription d;
    if (const ModelFunction* f = hit->function) {
        d.name = f->name;
        d.helpString = f->helpString;
        d.returnType = f->returnType;
        d.optionalCount = f->optionalCount;
        // A property's put takes its value as its last parameter: that is the property's type.
        const bool put = f->invokeKind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF);
        // For a put with the parameters (index, value), index is described as a parameter and
        // value supplies returnType.
        for (std::size_t i = 0; i < f->parameters.size(); ++i) {
            const ModelParameter& p = f->parameters[i];
            if (p.flags & PARAMFLAG_FLCID) continue;
            if (put && i + 1 == f->parameters.size()) {
                d.returnType = p.type;
                continue;
            }
            if (p.flags & PARAMFLAG_FRETVAL) {
                // What the call returns through its last parameter is its value.
                d.returnType = p.type;
                // The parameter points to where the result is stored, so one pointer level is
                // removed: 1 becomes 0, and 0 stays.
                if (d.returnType.pointerLevel > 0) --d.returnType.pointerLevel;
                continue;
            }
            ParameterDescription pd;
            pd.name = p.name;
            pd.optional = p.flags & PARAMFLAG_FOPT;
            pd.hasDefault = p.flags & PARAMFLAG_FHASDEFAULT;
            pd.defaultValue = p.defaultValue;
            pd.type = p.type;
            d.parameters.push_back(pd);
        }
    } else {
        // collect sets either the function or the variable of a Found, so the variable is present
        // here.
        const ModelVariable* v = hit->variable;
        d.name = v->name;
        d.helpString = v->helpString;
        d.returnType = v->type;
        d.value = v->value;
    }
    return d;
}

}  // namespace typelib
