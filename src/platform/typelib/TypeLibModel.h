#pragma once
// A type library held as plain data, and the reader that answers every question of the object
// browser from it: the library formats fill the data, the answers are the same for all.
#include "platform/typelib/ITypeLibReader.h"

#include <QHash>

namespace typelib {

// Flags that the listings read.
enum : int {
    TYPEFLAG_FAPPOBJECT = 0x1, TYPEFLAG_FHIDDEN = 0x10,
    FUNCFLAG_FRESTRICTED = 0x1, FUNCFLAG_FHIDDEN = 0x40,
    VARFLAG_FREADONLY = 0x1, VARFLAG_FHIDDEN = 0x40, VARFLAG_FRESTRICTED = 0x80,
    IMPLTYPEFLAG_FDEFAULT = 0x1, IMPLTYPEFLAG_FSOURCE = 0x2,
    PARAMFLAG_FLCID = 0x4, PARAMFLAG_FRETVAL = 0x8, PARAMFLAG_FOPT = 0x10, PARAMFLAG_FHASDEFAULT = 0x20
};
enum VarKind { VAR_PERINSTANCE = 0, VAR_STATIC, VAR_CONST, VAR_DISPATCH };

struct ModelParameter {
    QString name;
    int flags = 0;  // PARAMFLAG_...
    QVariant defaultValue;
    TypeRef type;
};

struct ModelFunction {
    QString name;
    std::int32_t memberId = 0;
    int invokeKind = INVOKE_FUNC;
    int flags = 0;  // FUNCFLAG_...
    QString helpString;
    TypeRef returnType;
    std::vector<ModelParameter> parameters;
    int optionalCount = 0;
};

struct ModelVariable {
    QString name;
    std::int32_t memberId = 0;
    int varKind = VAR_PERINSTANCE;
    int flags = 0;  // VARFLAG_...
    QString helpString;
    TypeRef type;
    QVariant value;
};

struct ModelImplType {
    TypeRef type;
    int flags = 0;  // IMPLTYPEFLAG_...
};

struct ModelType {
    QString name;
    QString helpString;
    QString guid;
    int kind = TKIND_ENUM;
    int flags = 0;  // TYPEFLAG_...
    std::vector<ModelFunction> functions;
    std::vector<ModelVariable> variables;
    std::vector<ModelImplType> implTypes;  // an interface's base; a class's interfaces
    TypeRef aliasOf;
};

struct ModelImport {
    QString guid;
    QString fileName;
    int major = 0, minor = 0;
    std::int32_t lcid = 0;
};

struct TypeLibModel {
    QString name;
    QString helpString;
    QString guid;
    int major = 0, minor = 0;
    std::int32_t lcid = 0;
    std::vector<ModelType> types;
    std::vector<ModelImport> imports;
};

class TypeLibModelReader : public ITypeLibReader {
public:
    QString Name() const override { return m_model.name; }
    QString HelpString(std::int32_t lcid) const override;
    QString File() const override { return m_file; }
    std::vector<TypeEntry> Types(int searchTypes, bool bWithBases) const override;
    void SetMemberFilter(int filter1, int filter2) override;
    std::vector<MemberEntry> Members(std::int32_t searchData, bool bWithBases) const override;
    std::optional<TypeDescription> TypeInfo(int typeNumber) const override;
    std::optional<TypeDescription> Describe(const TypeRef& ref) const override;
    MemberDescription Member(std::int32_t searchData, int invokeKinds, std::int32_t memberId,
                             const QString& name) const override;

    const TypeLibModel& model() const {
        ensureModel();
        return m_model;
    }
    // The search type of a type of this library (0 when there is no such type).
    int SearchType(int typeNumber) const;

protected:
    // Reads what a load left for later (the types and their members); the library's name,
    // help string and identity are there from the load on.
    virtual void ensureModel() const {}
    // The reader of an imported library, loaded on the first question about it; null when it
    // cannot be loaded.
    virtual std::shared_ptr<const TypeLibModelReader> LoadImport(int importNumber) const;

    mutable TypeLibModel m_model;
    QString m_file;

private:
    struct Found {  // a member and where it was found
        const ModelType* owner = nullptr;
        const ModelFunction* function = nullptr;
        const ModelVariable* variable = nullptr;
        int invokeKinds = 0;
    };
    // The members of a type in listing order, its bases' after its own (bWithBases), without
    // those the filter hides (bFiltered).
    void collect(int typeNumber, bool bWithBases, bool bFiltered, int depth, std::vector<Found>& out) const;
    const ModelType* type(int typeNumber) const;
    bool isFilteredBase(const ModelType& t) const;

    int m_filter = 0;
    mutable QHash<int, std::shared_ptr<const TypeLibModelReader>> m_imports;
};

}  // namespace typelib
