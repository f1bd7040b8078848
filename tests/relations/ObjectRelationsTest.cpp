// The wizards' dependency graph: keys of bare ids, records of what each object uses, and
// every key reachable from a key, each once, in the order the walk first meets it.
#include "RelationsFixture.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "relations/ObjectRelations.h"
#include "relations/Relations.h"
#include "store/ObjectContent.h"

#include <gtest/gtest.h>

namespace {

// "a|b|c" with Chr(0) between the keys.
QString keys(const char* text) { return QString::fromUtf8(text).replace(u'|', QChar(0)); }
// A list of keys as "a|b|c", to read in a failure.
std::string shown(QString list) { return list.replace(QChar(0), u'|').toStdString(); }

// Four id lists, written with "," inside a list and "|" between the lists.
QString idLists(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral(","), QStringLiteral("\r\n")).replace(u'|', QChar(0));
}

TEST(ObjectRelations, KeysOfBareIds) {
    struct Case {
        int type;
        const char* key;
    };
    for (const Case& c : {Case{0, "cId=7"}, Case{1, "tId=7"}, Case{2, "tId=7"}, Case{3, "dbId=7"}, Case{4, "pId=7"},
                          Case{5, "7"}, Case{-1, "7"}})
        EXPECT_EQ(classObjectRelations::GetId(QStringLiteral("7"), c.type), QString::fromUtf8(c.key)) << c.type;
}

TEST(ObjectRelations, ARecordListsItsUsesInOrderWithoutItself) {
    struct Case {
        const char* id;
        const char* prefix;
        const char* lists;  // templates | components | resources | databases
        const char* uses;   // the recorded keys, "|" between
    };
    const Case cases[] = {
        {"1", "tId=", "", ""},
        {"1", "tId=", "|||", ""},
        // Kinds by field: templates, components, resources, databases.
        {"1", "tId=", "2,3|4|5|6", "tId=2|tId=3|cId=4|pId=5|dbId=6"},
        // Its own key is not recorded; the same id of another kind is.
        {"1", "tId=", "1,2|1", "tId=2|cId=1"},
        {"1", "cId=", "1|1,2", "tId=1|cId=2"},
        // Fewer fields than four: the missing ones add nothing.
        {"8", "cId=", "3", "tId=3"},
    };
    for (const Case& c : cases) {
        classObjectRelations graph;
        graph.AddObject(QString::fromUtf8(c.id), idLists(c.lists), QString::fromUtf8(c.prefix));
        const QString key = QString::fromUtf8(c.prefix) + QString::fromUtf8(c.id);
        ASSERT_TRUE(graph.colObjects.contains(key)) << c.lists;
        const auto& record = *graph.colObjects.value(key);
        EXPECT_EQ(record.sId, key);
        QStringList uses;
        for (int i = 1; i <= record.lCount; ++i) uses << record.User(i);
        EXPECT_EQ(uses.join(u'|'), QString::fromUtf8(c.uses)) << c.lists;
        EXPECT_EQ(record.User(0), QString());
        EXPECT_EQ(record.User(record.lCount + 1), QString());
    }
}

TEST(ObjectRelations, AKeyAlreadyRecordedKeepsItsFirstRecord) {
    classObjectRelations graph;
    graph.AddObject(QStringLiteral("1"), idLists("2"), QStringLiteral("tId="));
    graph.AddObject(QStringLiteral("1"), idLists("3"), QStringLiteral("tId="));
    EXPECT_EQ(graph.colObjects.value(QStringLiteral("tId=1"))->User(1), QStringLiteral("tId=2"));
    EXPECT_EQ(graph.colObjects.value(QStringLiteral("tId=1"))->lCount, 1);
}

TEST(ObjectRelations, EverythingReachableEachOnce) {
    // Each record: its id with prefix, then the four lists.
    struct Record {
        const char* id;
        const char* prefix;
        const char* lists;
    };
    const std::vector<Record> graphOf = {
        {"1", "tId=", ""},                 // uses nothing
        {"12", "tId=", "1"},               // template 12 uses template 1
        {"2", "tId=", "3"},                // 2 and 3 link to each other
        {"3", "tId=", "2"},                //
        {"4", "tId=", "4|5|9|1"},          // itself, a component, a resource, a database
        {"5", "cId=", "|6,5|8"},           // components 6 and itself; resource 8
        {"6", "cId=", "12||8"},            // back up to template 12, and the same resource
        {"7", "tId=", "7"},                // only itself
        {"20", "tId=", "21,22"},           // pre-order: 21's uses come before 22
        {"21", "tId=", "23"},              //
        {"22", "tId=", "23,24"},           //
    };
    classObjectRelations graph;
    for (const Record& r : graphOf) graph.AddObject(QString::fromUtf8(r.id), idLists(r.lists), QString::fromUtf8(r.prefix));

    struct Case {
        const char* start;
        const char* before;  // the list handed in
        const char* after;
    };
    const Case cases[] = {
        {"tId=1", "", "tId=1"},
        {"tId=12", "", "tId=12|tId=1"},
        {"tId=2", "", "tId=2|tId=3"},
        {"tId=3", "", "tId=3|tId=2"},
        {"tId=4", "", "tId=4|cId=5|cId=6|tId=12|tId=1|pId=8|pId=9|dbId=1"},
        {"tId=7", "", "tId=7"},
        {"tId=20", "", "tId=20|tId=21|tId=23|tId=22|tId=24"},
        // Resources, databases and keys never recorded stand alone.
        {"pId=9", "", "pId=9"},
        {"dbId=1", "", "dbId=1"},
        {"tId=99", "", "tId=99"},
        // Whole entries: a list holding template 12 does not hold template 1.
        {"tId=12", "tId=120|xtId=1", "tId=120|xtId=1|tId=12|tId=1"},
        // The start key already held: its own uses are still looked at.
        {"tId=12", "tId=12", "tId=12|tId=1"},
        // Keys already held are not descended into: 6's uses are not reached from 5.
        {"cId=5", "cId=6", "cId=6|cId=5|pId=8"},
        {"tId=20", "tId=21", "tId=21|tId=20|tId=22|tId=23|tId=24"},
    };
    for (const Case& c : cases) {
        QString list = keys(c.before);
        graph.GetAllObjectsFrom(QString::fromUtf8(c.start), list);
        EXPECT_EQ(shown(list), c.after) << c.start << " after " << c.before;
    }
}

TEST(ObjectRelations, ALongChainOfObjectsIsWalkedToItsEnd) {
    // Each template uses the next: the walk keeps its own stack.
    constexpr int length = 200000;
    classObjectRelations graph;
    for (int i = 1; i < length; ++i) graph.AddObject(QString::number(i), QString::number(i + 1), QStringLiteral("tId="));
    QString list;
    graph.GetAllObjectsFrom(QStringLiteral("tId=1"), list);
    const QStringList got = list.split(QChar(0));
    ASSERT_EQ(got.size(), length);
    EXPECT_EQ(got.first(), QStringLiteral("tId=1"));
    EXPECT_EQ(got.last(), QStringLiteral("tId=%1").arg(length));
}

class ObjectRelationsOfAProject : public lvtest::RelationsFixture {};

TEST_F(ObjectRelationsOfAProject, TheWizardsFillFromStoredCode) {
    // The wizards' fill: every component, then every template, with code, in id mode.
    const struct {
        const char* table;
        const char* name;
        const char* code;
    } codes[] = {
        {"Components", "Menu", "{{Footer}}{{Link Template='Page'}}"},
        {"Components", "Footer", "{{Resource Name='Logo'}}{{Menu}}"},
        {"Templates", "Home", "{{Footer}}{{Publish Template='Script'}}{{ForEachRecord Database='Shop'}}"},
        {"Templates", "Page", "{{Link Template='Page'}}"},
    };
    for (const auto& c : codes)
        project().Database()->Execute(QStringLiteral("UPDATE %1 SET Code=? WHERE Name=?;").arg(QString::fromUtf8(c.table)),
                                      0, {QString::fromUtf8(c.code), QString::fromUtf8(c.name)});
    classObjectRelations graph;
    graph.objProject = &project();
    const std::pair<std::shared_ptr<dao::Recordset>, const char*> walks[] = {{project().Components(), "cId="},
                                                                               {project().Templates(), "tId="}};
    for (const auto& [rs, prefix] : walks) {
        rs->Requery();
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            ObjectFileRecord record;
            int state = 0;
            const QString code = GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state);
            if (code.isEmpty()) continue;
            const QString id = QString::number(rs->Fields("Id").AsLong());
            QString templates, components, scripts, resources, databases;
            GlobalRoutines::GetOutgoingRelations(project(), code, id, templates, components, scripts, true, true,
                                                 resources, databases, true, true, QStringLiteral("\r\n"), false);
            const QChar z(0);
            graph.AddObject(id, templates + z + components + z + resources + z + databases, QString::fromUtf8(prefix));
        }
    }
    // Home (1) uses the script (t2), Footer (c2) and Shop; Footer uses Menu (c1) and Logo;
    // Menu uses Page (t4) and Footer again; Page uses only itself. The script has no code.
    QString list;
    graph.GetAllObjectsFrom(QStringLiteral("tId=1"), list);
    EXPECT_EQ(shown(list), "tId=1|tId=2|cId=2|cId=1|tId=4|pId=1|dbId=1");
    list.clear();
    graph.GetAllObjectsFrom(QStringLiteral("tId=4"), list);
    EXPECT_EQ(shown(list), "tId=4");
    EXPECT_FALSE(graph.colObjects.contains(QStringLiteral("tId=3")));  // empty code: no record
}

}  // namespace
