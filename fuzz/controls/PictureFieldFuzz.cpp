// Random bytes in a picture field through the picture field control: every input ends in a
// shown picture or in the control's error, never in a crash, and the control stays usable.
#include "controls/AccessPicture.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// One database with a single row, set up once and used by all inputs. Members are destroyed in
// reverse order, so the control, recordset and database go before the folder that holds the file.
struct Fixture {
    QTemporaryDir home;
    std::shared_ptr<dao::Database> db;
    std::shared_ptr<dao::Recordset> rs;
    std::unique_ptr<controls::AccessPicture> control;

    Fixture() {
        platform::Paths::SetHomeForTests(home.path());
        db = dao::Engine().CreateDatabase(home.path() + QStringLiteral("/fuzz.db"));
        auto table = db->CreateTableDef(QStringLiteral("Pictures"));
        table->AppendField(table->CreateField(QStringLiteral("Picture"), dao::dbLongBinary));
        db->AppendTableDef(table);
        rs = db->OpenRecordset(QStringLiteral("Pictures"), dao::dbOpenTable);
        // Adds the one empty row that Edit() works on for each input.
        rs->AddNew();
        rs->Update();
        rs->MoveFirst();
        control = std::make_unique<controls::AccessPicture>();
    }
};

Fixture& fixture() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Made before the Fixture, whose constructor creates the control, and never deleted, so it
    // outlives the static Fixture.
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    (void)app;
    static Fixture f;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    f.rs->Edit();
    f.rs->Fields(QStringLiteral("Picture")).setValue(bytes);
    f.rs->Update();
    f.rs->MoveFirst();
    // The lowest bit of the first byte picks the extension: 0x47 is odd and gives "gif", 0x42
    // gives "png", as does an empty input.
    const QString ext = size > 0 && data[0] % 2 ? QStringLiteral("gif") : QStringLiteral("png");
    try {
        f.control->SetImage(f.rs->Fields(QStringLiteral("Picture")), ext);
        // A picture that was taken must come back byte for byte; a refusal passes only with the
        // one error number below.
        if (f.control->GetPictureData() != bytes) std::abort();
    } catch (const platform::Error& e) {
        if (e.number() != 64534) std::abort();
    }
    // Runs after a refusal too, so the control must still work then; a size of 6 stretches, 7 does
    // not.
    f.control->setStretch(size % 3 == 0);
    f.control->ClearImage();
    return 0;
}
