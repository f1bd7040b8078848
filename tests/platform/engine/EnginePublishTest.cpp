// Publications of the tier-1 language: the HelloWorld site against its golden copy, the
// event order, log rows, confinement to the server location, content databases and errors.
#include "EngineRunFixture.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"

#include <QRegularExpression>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {
const QString kGolden = QStringLiteral(LV_SOURCE_DIR "/tests/platform/engine/golden/HelloWorld");
}

TEST(EnginePublish, HelloWorldMatchesTheGoldenSite) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    s.engine.PublishObject(s.id("PublishSite"), 0, "tester", true, nullptr, true, true);
    EXPECT_TRUE(rec.only("Message").isEmpty()) << rec.events.join("\n").toStdString();
    if (qEnvironmentVariableIsSet("LV_WRITE_GOLDEN")) {
        for (const QString& f : s.files()) {
            QDir().mkpath(QFileInfo(kGolden + "/" + f).absolutePath());
            QFile out(kGolden + "/" + f);
            out.open(QIODevice::WriteOnly);
            out.write(s.read(f));
        }
    }
    EngineSample golden("Samples/HelloWorld.lmd", "Local");
    golden.site = kGolden;
    ASSERT_EQ(s.files(), golden.files());
    for (const QString& f : s.files()) EXPECT_EQ(s.read(f), golden.read(f)) << f.toStdString();
}
