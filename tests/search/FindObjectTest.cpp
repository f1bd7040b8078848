// The Find Object dialog over a small project tree as another project's wizard hands it in:
// which nodes each scope lists, type-ahead and the free-text search, what Go To, Cancel and
// the close box return, and what is kept for the next opening.
#include "search/frmFindObject.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "search/SearchHistory.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using search::frmFindObject;

class FindObject : public ::testing::Test {
protected:
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        GlobalRoutines::SearchHistory().clear();
        tree.setPathSeparator("|");
        add("", "project", "HelloWorld");
        add("project", "templates", "Templates");
        add("templates", "mapt1", "Pages");
        add("mapt1", "tId=2", "about");
        add("templates", "tId=1", "Index");
        add("templates", "deletedtemplates", "Recycle Bin");
        add("project", "make", "Publication scripts");
        add("make", "tId=3", "Build");
        add("project", "components", "Components");
        add("components", "cId=1", "Header");
        add("project", "resources", "Resources");
        add("resources", "pId=1", "Logo");
        add("project", "databases", "Databases");
        add("databases", "dbId=1", "Catalogue");
        add("dbId=1", "dbId=1fake", "Expand node to view tables....");
        add("databases", "dbId=2", "Shop");
        add("dbId=2", "tbId=1", "Products");
    }
    void TearDown() override { objApplicationSettings.reset(); }
    void add(const char* parent, const char* key, const char* text) {
        tree.Add(QString::fromLatin1(parent), *parent ? commoncontrols::tvwChild : commoncontrols::tvwLast,
                 QString::fromLatin1(key), QString::fromLatin1(text));
    }
    // The items' keys in the list's order, joined by blanks.
    static std::string keys(const commoncontrols::ListView& list) {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << static_cast<const commoncontrols::ListItem*>(list.topLevelItem(i))->Key();
        return out.join(' ').toStdString();
    }
    static QString selectedKey(const commoncontrols::ListView& list) {
        const auto items = list.selectedItems();
        return items.isEmpty() ? QString() : static_cast<const commoncontrols::ListItem*>(items.first())->Key();
    }
    // A click on a button, or on a box's or option's mark.
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->isCheckable() ? QPoint(6, b->height() / 2) : b->rect().center());
    }
    static void clickItem(commoncontrols::ListView& list, const QString& key) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.find(key)).center());
    }
    // Opens the dialog shown, as the user sees it, and lets the gestures run in it.
    QString open(bool bTables, const std::function<void(frmFindObject&)>& gestures) {
        seam->expectModal("frmFindObject", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmFindObject&>(f);
            d.show();
            QApplication::processEvents();
            gestures(d);
        });
        return frmFindObject::GetObject(tree, bTables);
    }

    lvtest::TempHome home;
    lvtest::ScopedInteraction seam;
    commoncontrols::TreeView tree;
};

TEST_F(FindObject, EachScopeListsItsNodesSorted) {
    struct Case {
        const char* what;
        std::function<void(classApplicationSettings&)> stored;
        bool bTables;
        const char* listed;  // in the list's order, by name
    };
    const Case cases[] = {
        {"the first opening: selected kinds, no tables; bins and a database not listed yet count",
         [](classApplicationSettings&) {}, true,
         "tId=2 tId=3 dbId=1 dbId=1fake cId=1 tId=1 pId=1 mapt1 deletedtemplates dbId=2"},
        {"all objects lists tables whatever their box says, folders only by theirs",
         [](classApplicationSettings& s) {
             s.bSearchAllObjects = true;
             s.bSearchFolders = false;
         },
         true, "tId=2 tId=3 dbId=1 dbId=1fake cId=1 tId=1 pId=1 tbId=1 deletedtemplates dbId=2"},
        {"templates alone: the templates and their bin, no folder",
         [](classApplicationSettings& s) {
             s.bSearchPublicationscripts = s.bSearchComponents = s.bSearchResources = s.bSearchDatabases = false;
             s.bSearchFolders = false;
         },
         true, "tId=2 tId=1 deletedtemplates"},
        {"tables kept ticked are listed also when the caller offers none",
         [](classApplicationSettings& s) {
             s.bSearchTemplates = s.bSearchPublicationscripts = s.bSearchComponents = s.bSearchResources = false;
             s.bSearchDatabases = s.bSearchFolders = false;
             s.bSearchTables = true;
         },
         false, "tbId=1"},
    };
    for (const Case& c : cases) {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        c.stored(*objApplicationSettings);
        std::string listed, freeText;
        bool tablesUsable = false;
        open(c.bTables, [&](frmFindObject& d) {
            listed = keys(*d.lvwObjects);
            freeText = keys(*d.lvwSearchObjects);
            tablesUsable = d.chkTables->isEnabled() || d.optAll->isChecked();
            EXPECT_EQ(selectedKey(*d.lvwObjects).toStdString(), listed.substr(0, listed.find(' '))) << c.what;
            click(d.butCancel);
        });
        EXPECT_EQ(listed, std::string(c.listed)) << c.what;
        // Every stored scope differs from the dialog's first state: the free-text list, with
        // no text yet, lists the same.
        EXPECT_EQ(freeText, std::string(c.listed)) << c.what;
        if (!c.bTables) {
            EXPECT_FALSE(tablesUsable) << c.what;
        }
    }
}

TEST_F(FindObject, TypeAheadAndFreeTextFindNodesByName) {
    const QString key = open(true, [&](frmFindObject& d) {
        QTest::keyClicks(d.cmbSearch->lineEdit(), "AB");
        EXPECT_EQ(selectedKey(*d.lvwObjects), "tId=2");
        // Nothing begins so: no item is selected and the key stays.
        QTest::keyClicks(d.cmbSearch->lineEdit(), "x");
        EXPECT_EQ(selectedKey(*d.lvwObjects), "");

        d.tabMain->setCurrentIndex(1);
        QTest::keyClicks(d.cmbSearchText->lineEdit(), "O");
        // Typing alone does not search.
        EXPECT_EQ(d.lvwSearchObjects->Count(), 10);
        QTest::keyClick(d.cmbSearchText->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(keys(*d.lvwSearchObjects), "tId=2 dbId=1 dbId=1fake pId=1 dbId=2");
        EXPECT_TRUE(d.butGoto->isEnabled());
        clickItem(*d.lvwSearchObjects, "pId=1");
        click(d.butGoto);
    });
    EXPECT_EQ(key, "pId=1");
    // Find recorded its text; Go To on the free-text tab adds nothing.
    EXPECT_EQ(GlobalRoutines::SearchHistory(), QStringList({"O"}));
}

TEST_F(FindObject, GoToReturnsTheKeyAndKeepsTheScopeCancelAndTheCloseBoxDoNot) {
    // Go To on the alphabetical tab keeps the scope and records the object's name.
    QString key = open(true, [&](frmFindObject& d) {
        click(d.chkFolders);
        click(d.optAll);
        clickItem(*d.lvwObjects, "cId=1");
        click(d.butGoto);
    });
    EXPECT_EQ(key, "cId=1");
    EXPECT_TRUE(objApplicationSettings->bSearchAllObjects);
    EXPECT_FALSE(objApplicationSettings->bSearchFolders);
    EXPECT_EQ(GlobalRoutines::SearchHistory(), QStringList({"Header"}));

    // The next opening shows that scope; Cancel after a click returns nothing and keeps none of it.
    key = open(true, [&](frmFindObject& d) {
        EXPECT_TRUE(d.optAll->isChecked());
        EXPECT_FALSE(d.chkFolders->isChecked());
        EXPECT_FALSE(d.chkTemplates->isEnabled());
        click(d.optSelected);
        clickItem(*d.lvwObjects, "tId=1");
        click(d.butCancel);
    });
    EXPECT_EQ(key, "");
    EXPECT_TRUE(objApplicationSettings->bSearchAllObjects);

    // The close box after a click cancels too.
    key = open(true, [&](frmFindObject& d) {
        clickItem(*d.lvwObjects, "tId=1");
        d.close();
    });
    EXPECT_EQ(key, "");
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
