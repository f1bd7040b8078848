#pragma once
// A type library held as data for the catalogue's and the declarations' tests: registered
// libraries answer by GUID, version and locale, files by path; every load is recorded.
#include "platform/typelib/TypeLibModel.h"
#include "platform/ui/Error.h"

#include <QMap>
#include <QStringList>

namespace lvtest {

struct FakeTypeLibs {
    QMap<QString, typelib::TypeLibModel> registered;  // "guid major minor lcid" (decimal numbers)
    QMap<QString, typelib::TypeLibModel> files;       // path
    QStringList loads;                                // "registered guid 1 16 9", "file /x.tlb"

    static QString key(const QString& guid, int major, int minor, std::int32_t lcid) {
        return QStringLiteral("%1 %2 %3 %4").arg(guid).arg(major).arg(minor).arg(lcid);
    }
};

class FakeTypeLibReader : public typelib::TypeLibModelReader {
public:
    explicit FakeTypeLibReader(FakeTypeLibs* libs, typelib::TypeLibModel model = {}) : m_libs(libs) {
        m_model = std::move(model);
    }
    void LoadRegistered(const QString& guid, int major, int minor, std::int32_t lcid) override {
        const QString k = FakeTypeLibs::key(guid, major, minor, lcid);
        if (m_libs) m_libs->loads << QStringLiteral("registered ") + k;
        if (!m_libs || !m_libs->registered.contains(k))
            throw platform::Error(typelib::kErrorNotRegistered, QStringLiteral("fake"), QStringLiteral("not registered"));
        m_model = m_libs->registered.value(k);
    }
    void LoadFile(const QString& path) override {
        if (m_libs) m_libs->loads << QStringLiteral("file ") + path;
        if (!m_libs || !m_libs->files.contains(path))
            throw platform::Error(typelib::kErrorCannotRead, QStringLiteral("fake"), QStringLiteral("unreadable"));
        m_model = m_libs->files.value(path);
        m_file = path;
    }

    // The library its import 0 names.
    std::shared_ptr<const typelib::TypeLibModelReader> imported;

protected:
    std::shared_ptr<const typelib::TypeLibModelReader> LoadImport(int importNumber) const override {
        return importNumber == 0 ? imported : nullptr;
    }

private:
    FakeTypeLibs* m_libs;
};

inline typelib::TypeRef intrinsic(int vt, int pointers = 0) { return {vt, pointers, -1, -1, {}}; }
inline typelib::TypeRef userType(int number, int pointers = 0, int arrayBits = 0) {
    return {arrayBits, pointers, number, -1, {}};
}

}  // namespace lvtest
