// The project's keyword sets on the shipped syntax with a real project open in the main
// window: every list type of a component parameter bound to its value set, renames in both
// sets a name is in, the components set, the parameters of the object shown, the profile
// identifiers and destinations from the project, and a second project replacing the first's.
#include "SyntaxProgramFixture.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "store/MiscInterfaceFunctions.h"

#include <gtest/gtest.h>

using codeeditor::IKeyword;
using codeeditor::IKeywordSet;

namespace {

// Gives null when the wrapper holds no object or one of another type, so callers have to test the
// result.
quilltext::CKeywordSet* control(const IKeywordSet& set) {
    return dynamic_cast<quilltext::CKeywordSet*>(set.object().get());
}

// The names of a control keyword set, in order.
QStringList names(const IKeywordSet& set) {
    // A set without a control object gives an empty list, the same as a set without keywords.
    QStringList out;
    if (auto* s = control(set))
        for (const auto& k : s->keywords()) out << k->Name();
    return out;
}

// The value set bound to an attribute of a keyword of the set.
IKeywordSet valuesOf(const IKeywordSet& set, const QString& keyword, const QString& attribute) {
    // Goes down two levels: from the keyword to its attributes, then from the attribute to its
    // values. For "Box" and "P0" that ends at the set holding "a" and "b". A name missing at
    // either level gives an empty wrapper instead of an error.
    const IKeyword k = set.GetKeyword(keyword);
    if (!k) return IKeywordSet();
    const IKeyword a = k.GetBoundKeywordSet().GetKeyword(attribute);
    return a ? a.GetBoundKeywordSet() : IKeywordSet();
}

// Builds one parameter in the dumped form that AddComponent and AddParameters take. Several are
// joined with a null character between them. The sublist number chooses the value set that gets
// bound.
QString dump(const QString& name, int optional, const QString& values, const QString& def, int sublist,
             const QString& description = QStringLiteral("about")) {
    lvengine::ParameterDefinition p;
    p.setName(name);
    p.setDescription(description);
    p.setOptional(optional);
    p.setValueList(values);
    p.setDefaultValue(def);
    p.setSublistType(sublist);
    return p.Dump();
}

class ProjectKeywordSets : public lvtest::SyntaxProgramFixture {
protected:
    void SetUp() override {
        SyntaxProgramFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a program
        // that did not start.
        ASSERT_TRUE(start(project));
        ASSERT_TRUE(GlobalRoutines::objProject());
    }
    // The manager is global and opening the project has already put names into it, so tests that
    // compare whole sets reset it first.
    classSyntaxManager& m = classSyntaxManager::Global();
};

}  // namespace

TEST_F(ProjectKeywordSets, ComponentParametersOfEveryListType) {
    m.ResetLumivardeKeysets();
    // The flag comes out reversed in the keyword: false makes "Shop" required, true makes "Remote"
    // not required, as checked below.
    m.AddDatabase("Shop", false, 3);
    m.AddDatabase("Remote", true, 4);
    m.AddResource("Logo", true, 5);
    // The first flag decides the set: true puts "Home" among the templates, false puts "Feed"
    // among the scripts. Both also go into the combined set.
    m.AddTemplateScript("Home", "The home page", true, false, 1);
    m.AddTemplateScript("Feed", "A script", false, false, 2);
    m.AddDestination("\\out");
    QStringList params;
    // P0 to P11 cover the list types 0 to 11. Only P0 brings values of its own and only P1 has a
    // default; the odd ones are optional.
    for (int t = 0; t <= 11; ++t) params << dump(QString("P%1").arg(t), t % 2, t == 0 ? "a|b" : "", t == 1 ? "x" : "", t);
    // A parameter of the same name as a fixed attribute is there once, and nothing is shown.
    params << dump("ReturnVar", 1, "", "", 0);
    lvtest::ScopedInteraction quiet;
    m.AddComponent("Box", true, params.join(QChar(0)), "A box", 9);

    const IKeywordSet main = m.objMainComponents->reKeywordSet;
    const IKeyword box = main.GetKeyword("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box.Tag(), "cId=9");
    EXPECT_TRUE(box.Required());
    QStringList attributes = names(box.GetBoundKeywordSet());
    // The first twelve names are P0 to P11. What follows must be exactly the three fixed
    // attributes, so the ReturnVar passed as a parameter has not made a second one.
    EXPECT_EQ(attributes.mid(12), QStringList({"ReturnVar", "OutputVar", "ReturnVarGlobal"}));
    EXPECT_EQ(names(valuesOf(main, "Box", "P0")), QStringList({"a", "b"}));
    // A default value is put in square brackets before the description: "x" and "about" give "[x]
    // about".
    EXPECT_EQ(box.GetBoundKeywordSet().GetKeyword("P1").Description(), "[x] about");
    EXPECT_EQ(box.GetBoundKeywordSet().GetKeyword("P1").Required(), false);
    EXPECT_EQ(names(valuesOf(main, "Box", "ReturnVarGlobal")), QStringList({"True", "False"}));
    // Type 0 is not in this table because its values come from the parameter itself; the others
    // are bound to sets shared by the whole project.
    const std::pair<int, IKeywordSet> bound[] = {
        {1, m.objResources}, {2, m.objTemplates}, {3, m.objComponents}, {4, m.objDestinations},
        {5, m.objDatabases}, {6, m.objBoolean}, {7, m.objEnabledDisabled}, {8, m.objDays},
        {9, m.objMonths}, {10, m.objScripts}, {11, m.objTemplatesScripts}};
    for (const auto& [type, set] : bound)
        EXPECT_TRUE(valuesOf(main, "Box", QString("P%1").arg(type)).sameAs(set)) << type;
    EXPECT_EQ(names(m.objDatabases), QStringList({"Shop", "Remote"}));
    EXPECT_TRUE(m.objDatabases.GetKeyword("Shop").Required());
    EXPECT_FALSE(m.objDatabases.GetKeyword("Remote").Required());
    EXPECT_EQ(names(m.objDays).size(), 7);
    EXPECT_EQ(names(m.objMonths).size(), 12);
    // The commands' attributes take the project's names.
    const IKeywordSet commands = m.objMainTags->reKeywordSet;
    // Link offers templates only, while Publish is bound to the combined set and so offers scripts
    // as well.
    EXPECT_TRUE(valuesOf(commands, "GetField", "Database").sameAs(m.objDatabases));
    EXPECT_TRUE(valuesOf(commands, "Link", "Template").sameAs(m.objTemplates));
    EXPECT_TRUE(valuesOf(commands, "Publish", "Template").sameAs(m.objTemplatesScripts));
    EXPECT_TRUE(valuesOf(commands, "ResourceTooltip", "Name").sameAs(m.objResources));
    EXPECT_TRUE(valuesOf(commands, "FileCopy", "Destination").sameAs(m.objDestinations));

    // A component without parameters has the three fixed attributes only.
    m.AddComponent("Bare", false, QString(), "", 10);
    EXPECT_EQ(names(main.GetKeyword("Bare").GetBoundKeywordSet()), QStringList({"ReturnVar", "OutputVar", "ReturnVarGlobal"}));
    // The first name finds the component and the second replaces it. The old name must be gone
    // from the keyword set and also from the dictionary, which is asked with the name in lower
    // case.
    m.ModifyComponent("Bare", "Plain", false, QString(), "", 10);
    EXPECT_FALSE(main.GetKeyword("Bare"));
    EXPECT_TRUE(main.GetKeyword("Plain"));
    EXPECT_FALSE(m.objMainComponents->dicKeywords.Exists("bare"));
    m.RemoveComponent("Plain");
    // Looks in the set of component names that parameters of type 3 offer, not in the main set
    // read above.
    EXPECT_FALSE(m.objComponents.GetKeyword("Plain"));
}

TEST_F(ProjectKeywordSets, RenamesReachBothSetsOfAName) {
    m.ResetLumivardeKeysets();
    // With both flags true the name is still a template, but its keyword in the template set is
    // not required while the one in the combined set is. The two sets hold separate keywords for
    // one name.
    m.AddTemplateScript("Page", "", true, true, 1);
    m.AddTemplateScript("Feed", "", false, false, 2);
    EXPECT_FALSE(m.objTemplates.GetKeyword("Page").Required());  // the server-script icon
    EXPECT_TRUE(m.objTemplatesScripts.GetKeyword("Page").Required());  // the template icon
    m.ModifyTemplateScript("Page", "Start", "", true, true, 1);
    m.ModifyTemplateScript("Feed", "News", "", false, false, 2);
    // Comparing whole lists shows that the old name went away as well as that the new one came.
    EXPECT_EQ(names(m.objTemplates), QStringList({"Start"}));
    EXPECT_EQ(names(m.objScripts), QStringList({"News"}));
    EXPECT_EQ(names(m.objTemplatesScripts), QStringList({"Start", "News"}));
    // The rename has to carry the flag along, or the keyword would change its icon.
    EXPECT_FALSE(m.objTemplates.GetKeyword("Start").Required());
    // The false says that "News" is a script; it has to leave the combined set too.
    m.RemoveTemplate("News", false);
    EXPECT_EQ(names(m.objTemplatesScripts), QStringList({"Start"}));

    m.AddResource("Logo", false, 5);
    m.ModifyResource("Logo", "Banner", true, 6);
    m.ModifyResource("Missing", "X", true, 7);  // errors ignored
    // Changing an unknown resource must not add it, so "X" does not appear here.
    EXPECT_EQ(names(m.objResources), QStringList({"Banner"}));
    // The tag is built from the id given with the change, 6, and no longer from 5.
    EXPECT_EQ(m.objResources.GetKeyword("Banner").Tag(), "pId=6");
    m.RemoveResource("Nothing");
    // The change below alters the flag along with the name, so the keyword goes from required to
    // not required.
    m.AddDatabase("Shop", false, 3);
    m.ModifyDatabase("Shop", "Store", true, 3);
    EXPECT_FALSE(m.objDatabases.GetKeyword("Store").Required());

    // The parameters of the object shown.
    m.AddParameters(dump("Title", 0, "", "", 0) + QChar(0) + dump("Size", 1, "", "12", 0, "points"));
    const IKeywordSet params = m.objMainParameters->reKeywordSet;
    EXPECT_EQ(names(params), QStringList({"Title", "Size"}));
    EXPECT_EQ(params.GetKeyword("Size").Description(), "[12] points");
    EXPECT_EQ(params.GetKeyword("Title").Tag(), "paramTitle");
    // A single change takes the definition itself, not its dump. The old name is passed separately
    // because the definition only knows the new one.
    lvengine::ParameterDefinition width;
    width.setName("Width");
    m.ModifyParameter("Size", width);
    EXPECT_EQ(names(params), QStringList({"Title", "Width"}));

    // Profile identifiers: the Tag follows the new name.
    m.AddProfileIdentifier("Server", "the server");
    m.ModifyProfileIdentifier("Server", "Host", "the host");
    const IKeyword host = m.objMainProfileIdentifiers->reKeywordSet.GetKeyword("Host");
    ASSERT_TRUE(host);
    EXPECT_EQ(host.Tag(), "profile://Host");
    // The identifiers are kept in two sets, and the rename has to reach the keyword and tag in
    // both.
    EXPECT_EQ(m.objMainProfileIdentifiersParameters->reKeywordSet.GetKeyword("Host").Tag(), "profile://Host");
}

TEST_F(ProjectKeywordSets, DestinationsIdentifiersAndASecondProject) {
    // Opening the project synchronised the destinations: the template paths, then the two folders.
    const QStringList destinations = names(m.objDestinations);
    // The check below takes the last two names, so there must be at least two.
    ASSERT_GE(destinations.size(), 2);
    // Only the end of the list is compared, since the names before it depend on the project's
    // template paths.
    EXPECT_EQ(destinations.mid(destinations.size() - 2), QStringList({"\\images", "\\pictures"}));
    auto& profiles = GlobalRoutines::objProject()->Profiles();
    profiles.AddIdentifier("Greeting", false);
    profiles.SetIdentifier("Greeting", "Hi", true, false, "How to greet");
    // The identifier was added to the project's profiles; this call carries it over to the keyword
    // sets, description included.
    MiscInterfaceFunctions::SyncProfileIdentifiers();
    EXPECT_TRUE(names(m.objMainProfileIdentifiers->reKeywordSet).contains("Greeting"));
    EXPECT_EQ(m.objMainProfileIdentifiers->reKeywordSet.GetKeyword("Greeting").Description(), "How to greet");

    // Another project: the value sets are refilled, not made again.
    const auto* tags = dynamic_cast<quilltext::CSpan*>(m.dicSpans.Value("lumivardetags")->objreSpan.object().get());
    ASSERT_TRUE(tags);
    // Counted before the second start, because sets made again would be added to the span and
    // raise the number.
    const std::size_t constraintSets = tags->constraintKeywordSets().size();
    // A name that the next project must not show; without it an empty list below would prove less.
    m.AddDatabase("OnlyInTheFirst", false, 99);
    m.InitLumivardeKeysets();
    m.ResetLumivardeKeysets();
    EXPECT_EQ(tags->constraintKeywordSets().size(), constraintSets);
    EXPECT_TRUE(names(m.objDatabases).isEmpty());
    // The fixed values are there again after the reset, and once only: filling the set without
    // clearing it would list them twice.
    EXPECT_EQ(names(m.objBoolean), QStringList({"True", "False"}));
}
