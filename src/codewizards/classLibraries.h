#pragma once
// The catalogue of registered type libraries: one entry per registered library version that
// loads, keyed by its GUID, version and locale, in the order the registry lists them. Built by
// a walk of the registry's TypeLib key, once per run and again on request.
#include "platform/typelib/ITypeLibReader.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace codewizards {

// One registered library version and the reader it was loaded through.
class classLibrary {
public:
    QString GUID;
    QString LCID;
    QString Version() const { return m_version; }
    // Also splits the version at its first ".": major part before, minor part after.
    void setVersion(const QString& version);
    QString File() const { return m_file; }
    QString Name() const { return m_name; }
    QString ID() const { return GUID + m_version + LCID; }
    std::shared_ptr<typelib::ITypeLibReader> objInfo;

    // Loads the library: as registered (the version and locale read as the hexadecimal numbers
    // the registry's key names are), and once from its file when it is not registered so or a
    // number does not read. True when it loaded and has a name.
    bool Init(const QString& slGUID, const QString& slVersion, const QString& slLCID, const QString& slFile);

private:
    QString m_version, m_major, m_minor, m_file, m_name;
};

class classLibraries {
public:
    using ReaderFactory = std::function<std::shared_ptr<typelib::ITypeLibReader>()>;

    // The program's one catalogue.
    static classLibraries& Global();
    // Where new readers come from (the MSFT reader unless set); without one no library loads.
    static void SetReaderFactory(ReaderFactory factory);
    static std::shared_ptr<typelib::ITypeLibReader> NewReader();

    // Replaces the catalogue by a new walk of the registry.
    void Init();

    int Count() const { return static_cast<int>(m_items.size()); }
    // The library at that 1-based position; null outside.
    std::shared_ptr<classLibrary> Item(int position) const;
    // The 1-based position of the library of that ID; 0 when it is not there.
    int PositionOf(const QString& id) const { return m_byId.value(id, 0); }
    void Clear();

private:
    void ReadVersions(const QString& guid);
    void ReadLocale(const QString& guid, const QString& version);
    void Add(std::shared_ptr<classLibrary> library);

    std::vector<std::shared_ptr<classLibrary>> m_items;
    QHash<QString, int> m_byId;
};

}  // namespace codewizards
