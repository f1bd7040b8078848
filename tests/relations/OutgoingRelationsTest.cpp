// What a piece of code uses: the relationship views' display entries and the wizards' ids,
// on a real project with the real parser.
#include "RelationsFixture.h"
#include "relations/Relations.h"
#include "support/ScriptedInteraction.h"

namespace {

using GlobalRoutines::GetOutgoingRelations;

class OutgoingRelations : public lvtest::RelationsFixture {};

struct Lists {
    QString templates, components, scripts, resources, databases;
};

Lists outgoing(const QString& code, const QString& self, bool idsOnly, bool includeSelf, Lists lists = {}) {
    GetOutgoingRelations(*GlobalRoutines::objProject(), code, self, lists.templates, lists.components, lists.scripts,
                         false, true, lists.resources, lists.databases, idsOnly, idsOnly,
                         idsOnly ? QStringLiteral("\r\n") : QString(QChar(0)), includeSelf);
    return lists;
}

TEST_F(OutgoingRelations, DisplayEntriesOfTheViews) {
    struct Case {
        const char* code;
        const char* templates;
        const char* components;
        const char* scripts;
        const char* resources;
        const char* databases;
    };
    const Case cases[] = {
        {"<p>no tags at all</p>", "", "", "", "", ""},
        {"{{Publish Template='Script'}}{{Publish Template='Server'}}", "tId=3|Server", "", "tId=2|Script", "", ""},
        {"{{Link Template='Script'}}", "tId=2|Script", "", "", "", ""},
        // Names as written, each spelling once.
        {"{{Link Template='home'}}{{Link Template=\"Home\"}}{{Link Template=home}}", "tId=1|home\ntId=1|Home", "", "", "", ""},
        // Direct and nested uses both stand.
        {"{{Menu}}{{Link Template='Home' Top=\"{{Menu}}{{Resource Name='Logo'}}\"}}", "tId=1|Home",
         "cId=1|Menu\ncId=-1|Menu", "", "pId=-1|Logo", ""},
        // An object that does not exist adds nothing, and its nested code is not searched.
        {"{{Ghost X=\"{{Menu}}\"}}{{Link Template='Nobody' X=\"{{Footer}}\"}}{{Resource Name='Nope'}}", "", "", "", "", ""},
        // A database that does not exist is listed with id 0.
        {"{{GetField Database='Nowhere' Table='t' Field='f'}}{{ForEachRecord Database='Shop'}}{{Resource Name='Logo'}}", "",
         "", "", "pId=1|Logo", "dbId=0|Nowhere\ndbId=1|Shop"},
        // Parameter values by their definitions' sub-list types (names ignore case); a value
        // naming nothing is kept with id 0.
        {"{{Link Template='Page' target='Home' Comp='Footer' Pic='Logo' Db='Shop' Scr='Script' Any='Server' "
         "Free='Home' Unknown='Home'}}",
         "tId=4|Page\ntId=-1|Home\ntId=-3|Server", "cId=-2|Footer", "tId=-2|Script", "pId=-1|Logo", "dbId=-1|Shop"},
        {"{{Link Template='Page' Any='Script' Target='Ghost'}}", "tId=4|Page\ntId=-0|Ghost", "", "tId=-2|Script", "", ""},
        {"{{Menu Item='Footer'}}{{Menu Item='Ghost'}}", "", "cId=1|Menu\ncId=-2|Footer\ncId=-0|Ghost", "", "", ""},
        // A called object without definitions gives only its direct target.
        {"{{Footer Item='Menu'}}", "", "cId=2|Footer", "", "", ""},
        // A tag that cannot be read is skipped; the others are not.
        {"{{Link Template='Home' X=}}{{Menu}}", "", "cId=1|Menu", "", "", ""},
        {"{{Menu}}{{Link Template='Home}}", "", "cId=1|Menu", "", "", ""},
    };
    for (const auto& c : cases) {
        const Lists got = outgoing(QString::fromUtf8(c.code), QStringLiteral("99"), false, true);
        EXPECT_EQ(got.templates, nul(c.templates)) << c.code;
        EXPECT_EQ(got.components, nul(c.components)) << c.code;
        EXPECT_EQ(got.scripts, nul(c.scripts)) << c.code;
        EXPECT_EQ(got.resources, nul(c.resources)) << c.code;
        EXPECT_EQ(got.databases, nul(c.databases)) << c.code;
    }
}

TEST_F(OutgoingRelations, IdsOfTheWizards) {
    struct Case {
        const char* code;
        const char* self;
        const char* before;  // the templates list handed in
        const char* templates;
        const char* components;
    };
    const Case cases[] = {
        // Scripts count as templates; CR LF between ids; whole entries compared.
        {"{{Publish Template='Script'}}{{Link Template='Home'}}", "99", "12", "12\r\n2\r\n1", ""},
        // The object itself is left out, also as a component of the same id, but the
        // nested code of its own Link tag is still searched.
        {"{{Link Template='Home' X=\"{{Link Template='Home'}}{{Footer}}\"}}{{Menu}}", "1", "", "", "2"},
        {"{{Link Template='Page' Target='Page' Comp='Footer'}}", "4", "", "", "2"},
    };
    for (const auto& c : cases) {
        Lists before;
        before.templates = QString::fromUtf8(c.before);
        const Lists got = outgoing(QString::fromUtf8(c.code), QString::fromUtf8(c.self), true, false, before);
        EXPECT_EQ(got.templates, QString::fromUtf8(c.templates)) << c.code;
        EXPECT_EQ(got.components, QString::fromUtf8(c.components)) << c.code;
        EXPECT_TRUE(got.scripts.isEmpty()) << c.code;
    }
}

TEST_F(OutgoingRelations, CodeWithoutTagsEmptiesOnlyTheCodeLists) {
    Lists before{"tId=1|Home", "cId=1|Menu", "tId=2|Script", "pId=1|Logo", "dbId=1|Shop"};
    const Lists got = outgoing(QStringLiteral("plain"), QStringLiteral("9"), false, true, before);
    EXPECT_TRUE(got.templates.isEmpty());
    EXPECT_TRUE(got.components.isEmpty());
    EXPECT_TRUE(got.scripts.isEmpty());
    EXPECT_EQ(got.resources, before.resources);
    EXPECT_EQ(got.databases, before.databases);
}

TEST_F(OutgoingRelations, AFailureKeepsWhatWasFound) {
    // The component table goes away under the analysis: the template found before stays,
    // and the user is told.
    lvtest::ScopedInteraction scoped;
    scoped->expectMessage(QStringLiteral("An error occurred while determining the relationships."), platform::ui::OK);
    project().Database()->Execute(QStringLiteral("DROP TABLE Components;"));
    const Lists got = outgoing(QStringLiteral("{{Link Template='Home'}}{{Menu}}{{Link Template='Script'}}"),
                               QStringLiteral("9"), false, true);
    EXPECT_EQ(got.templates, QStringLiteral("tId=1|Home"));
}

TEST_F(OutgoingRelations, CodeNestedDeeperThanARunGoesIsRefusedAtThatTag) {
    // 100,000 tags inside each other's values: the tag around them is refused as a run
    // refuses it, with the warning; what stands beside it is found.
    const QString deep = QStringLiteral("{{Footer X=\"").repeated(100000) + QStringLiteral("{{Link Template='Home'}}") +
                         QStringLiteral("\"}}").repeated(100000);
    lvtest::ScopedInteraction scoped;
    scoped->expectMessage(QStringLiteral("The tags are nested too deeply in attribute values (more than 200 levels)"),
                          platform::ui::OK);
    const Lists got = outgoing(QStringLiteral("{{Menu}}") + deep + QStringLiteral("{{Resource Name='Logo'}}"),
                               QStringLiteral("9"), false, true);
    EXPECT_EQ(scoped->pending(), "");
    EXPECT_EQ(got.templates, QString());
    EXPECT_EQ(got.components, nul("cId=1|Menu\ncId=2|Footer"));
    EXPECT_EQ(got.resources, QStringLiteral("pId=1|Logo"));
    // 200 levels are read to the last.
    const QString deepest = QStringLiteral("{{Footer X=\"").repeated(199) + QStringLiteral("{{Link Template='Home'}}") +
                            QStringLiteral("\"}}").repeated(199);
    EXPECT_EQ(outgoing(deepest, QStringLiteral("9"), false, true).templates, QStringLiteral("tId=-1|Home"));
}

TEST_F(OutgoingRelations, HelperLookups) {
    EXPECT_EQ(GlobalRoutines::GetTemplateTypeByName(project(), QStringLiteral("SCRIPT")), 1);
    EXPECT_EQ(GlobalRoutines::GetTemplateTypeByName(project(), QStringLiteral("Server")), 2);
    EXPECT_EQ(GlobalRoutines::GetTemplateTypeByName(project(), QStringLiteral("Nobody")), 0);
    std::int32_t type = -1;
    EXPECT_EQ(GlobalRoutines::GetIdByName(*project().TemplatesScan(), QStringLiteral("server"), &type), 3);
    EXPECT_EQ(type, -1);  // -1 on entry: the type is not read
    type = 0;
    EXPECT_EQ(GlobalRoutines::GetIdByName(*project().TemplatesScan(), QStringLiteral("nobody"), &type), 0);
    EXPECT_EQ(type, -1);
    struct Case {
        const char* object;
        const char* parameter;
        int type;
    };
    for (const Case& c : {Case{"Page", "Target", 2}, Case{"page", "ANY", 11}, Case{"Page", "Free", 0},
                          Case{"Page", "Missing", 0}, Case{"Nobody", "Target", 0}})
        EXPECT_EQ(GlobalRoutines::GetParameterSublistType(project(), QString::fromUtf8(c.object),
                                                          QString::fromUtf8(c.parameter), *project().TemplatesLookup()),
                  c.type)
            << c.object << "." << c.parameter;
}

}  // namespace
