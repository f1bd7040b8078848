#pragma once
// Reads type libraries of the MSFT format: a standalone library file, or the "TYPELIB"
// resource of a Windows program file (resource 1, or the number after the file's path:
// "lib.dll/2"). Other formats, and anything damaged, fail to load.
#include "platform/typelib/TypeLibModel.h"

#include <QByteArray>

namespace typelib {

class MsftTypeLibReader : public TypeLibModelReader {
public:
    void LoadRegistered(const QString& guid, int major, int minor, std::int32_t lcid) override;
    void LoadFile(const QString& path) override;

    // Reads library bytes (a library, or a program file holding one as resource number
    // resourceId); raises the cannot-read error for anything else.
    void LoadBytes(const QByteArray& bytes, int resourceId = 1);

protected:
    void ensureModel() const override;
    std::shared_ptr<const TypeLibModelReader> LoadImport(int importNumber) const override;

private:
    // The library's bytes until its types are read: a catalogue loads many libraries and
    // opens few.
    mutable QByteArray m_library;
};

}  // namespace typelib
