// Find and replace in the program's window with the program's own subsystems, by the user's
// mouse and keys: the tree's find tool.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/Gestures.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/ToolBar.h"
#include "search/frmFindObject.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ProgramSearch : public lvtest::ProgramFixture {};

// The dialog runs within the click on the tool button, so its script is handed to the seam first.
// The script captures by reference, and what it collected is checked once the click has returned.
TEST_F(ProgramSearch, TheTreesFindToolGoesToTheObjectTypedInFindObject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString newsItem = lvtest::treeKeyOf(*w, "tId=", "NewsItem");
    ASSERT_FALSE(newsItem.isEmpty());
    QStringList typedAhead;
    seam->expectModal("frmFindObject", [&](platform::ui::Form& f) {
        auto& d = static_cast<search::frmFindObject&>(f);
        d.show();
        QApplication::processEvents();
        // The folder "News" comes first; typing on reaches the template.
        for (const char* typed : {"new", "si"}) {
            // The keys add up in one field: after "new" the selection is News, and "si" makes the
            // text "newsi", which News no longer matches, so the selection moves on to NewsItem.
            QTest::keyClicks(d.cmbSearch->lineEdit(), typed);
            const auto selected = d.lvwObjects->selectedItems();
            // With nothing selected an empty string goes in, so the list keeps one entry per step
            // and a miss shows at its own place.
            typedAhead << (selected.isEmpty() ? QString() : selected.first()->text(0));
        }
        QTest::mouseClick(d.butGoto, Qt::LeftButton);
    });
    ASSERT_TRUE(lvtest::clickButton(w->tlbGoto, "findintree"));
    EXPECT_EQ(typedAhead, QStringList({"News", "NewsItem"}));
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), newsItem);
    // The selected key alone would only show that the tree moved; the text shows that the object's
    // code was opened too.
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->Text().startsWith("{{PageHeader Title='News item"));
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
