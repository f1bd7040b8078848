// The object browser in the program: chosen from the Wizard menu of the main window with the
// program's subsystems installed, a registered library, a type and a member picked with the
// mouse, and the tag inserted at the caret of the code editor; the recently chosen libraries
// across Refresh, closing and the main window's shut-down.
#include "codewizards/classLibraries.h"
#include "codewizards/frmFetchingInfo.h"
#include "codewizards/frmObjectBrowser.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/StatusBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/typelib/TypeLibRegistry.h"
#include "support/ScriptedInteraction.h"
#include "support/UserGestures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using codewizards::frmObjectBrowser;

namespace {

const QString kDocsGuid = QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
const QString kOtherGuid = QStringLiteral("{6A1C0E52-3F4B-4D2E-9A51-0C0D5B7E2F10}");

class ProgramObjectBrowser : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        frmObjectBrowser::bLibrariesRead() = false;
        frmObjectBrowser::sRecentLibraries().clear();
        codewizards::classLibraries::Global().Clear();
        const QString folder = typelib::TypeLibRegistry::SystemFolder();
        QDir().mkpath(folder);
        for (const char* f : {"docs.tlb", "other.tlb"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LV_TEST_BIN_DIR "/typelib/") + QLatin1String(f),
                                    folder + QLatin1Char('/') + QLatin1String(f)));
        registerLibraries(true);
    }
    // Registers the documents library, and the other one when asked.
    void registerLibraries(bool withOther) {
        QFile f(typelib::TypeLibRegistry::FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("[TypeLib\\%1\\2.0\\0\\win32]\n@=%SystemRoot%\\docs.tlb\n").arg(kDocsGuid);
        if (withOther) text += QStringLiteral("[TypeLib\\%1\\1.0\\0\\win32]\n@=%SystemRoot%\\other.tlb\n").arg(kOtherGuid);
        f.write(text.toUtf8());
    }
    // Opens the sample project on the template's node and clicks into its code, where the
    // tag is to go.
    frmMain* openOn(const char* templateName) {
        frmMain* w = start(project);
        if (!w) return nullptr;
        EXPECT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::treeKeyOf(*w, "tId=", QString::fromLatin1(templateName))));
        if (QWidget* code = w->hostedControl("txtCode")) QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(40, 12));
        QApplication::processEvents();
        return w;
    }
    // Wizard > Object Browser...; the catalogue is read behind the wait window the first time.
    frmObjectBrowser* openBrowser(frmMain& w, lvtest::ScriptedInteraction& seam, bool walks) {
        if (walks)
            seam.expectModal("frmFetchingInfo", [](platform::ui::Form& f) {
                EXPECT_EQ(f.windowTitle(), "Object Browser");
                static_cast<frmFetchingInfo&>(f).Form_Activate();
            });
        EXPECT_EQ(lvtest::ChooseFromMenuBar(w, "mnuWizard", "mnuWizardObjectBrowser"), "");
        QApplication::processEvents();
        return frmObjectBrowser::loaded();
    }
    // Opens the list with the mouse and clicks the entry at that row.
    static void chooseLibrary(QComboBox& combo, int row) {
        QTest::mouseClick(&combo, Qt::LeftButton);
        QAbstractItemView* view = combo.view();
        ASSERT_TRUE(view->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release this soon after opening is ignored
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    static QStringList entries(const QComboBox& combo) {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
        return out;
    }
    static void clickItem(commoncontrols::ListView& list, const char* text) {
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Items(i)->Text() == QLatin1String(text)) {
                ASSERT_TRUE(lvtest::ClickItem(list, list.Items(i)->Key()));
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
};

TEST_F(ProgramObjectBrowser, AMembersTagGoesToTheCaretOfTheCodeEditor) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    auto* txtCode = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(txtCode, nullptr);
    const QString before = txtCode->Text();
    frmObjectBrowser* b = openBrowser(*w, seam.script(), true);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->isModal());
    EXPECT_EQ(entries(*b->cmbLibraries), (QStringList{"Documents for tests", "Shared things"}));
    chooseLibrary(*b->cmbLibraries, 0);
    // Chosen first: at the top, above the separator, and in its sorted place.
    EXPECT_EQ(entries(*b->cmbLibraries),
              (QStringList{"Documents for tests", QString(61, '-'), "Documents for tests", "Shared things"}));
    EXPECT_EQ(b->StatusBar1->Panels(1)->Text(), typelib::TypeLibRegistry::SystemFolder() + "/docs.tlb (2.0)");
    QStringList types;
    for (int i = 1; i <= b->lvwClasses->Count(); ++i) types << b->lvwClasses->Items(i)->Text();
    EXPECT_EQ(types, (QStringList{"OpenMode", "IDocument", "Point", "Document", "Mode"}));

    // A creatable class: its CreateObject tag at once.
    clickItem(*b->lvwClasses, "Document");
    EXPECT_EQ(b->rtVBCode->Text(), "Class Document\r\n  A document you can create");
    EXPECT_TRUE(b->optCreateObject->isChecked());
    QTest::keyClicks(b->txtObjectName, "objDoc");
    EXPECT_EQ(b->rtDescription->Text(), "{{CreateObject Name=\"objDoc\" Class=\"Docs.Document\"}}");

    // A method of the interface, once "Call member" is chosen again.
    clickItem(*b->lvwClasses, "IDocument");
    clickItem(*b->lvwMembers, "Open");
    EXPECT_EQ(b->rtVBCode->Text(), "Function Open(ByVal Path As String, [ByVal Mode As Long=2]) As Boolean\r\n"
                                   "  Member of Docs.IDocument\r\n  Opens the document");
    ASSERT_EQ(b->lstParameters->count(), 2);
    EXPECT_EQ(b->lstParameters->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(b->lstParameters->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(b->txtReturn->text(), "Boolean");
    QTest::mouseClick(b->optCallMember, Qt::LeftButton, {}, QPoint(8, b->optCallMember->height() / 2));
    QTest::mouseClick(b->chkObjectGlobal, Qt::LeftButton, {}, QPoint(8, b->chkObjectGlobal->height() / 2));
    QTest::keyClicks(b->txtReturnVarname, "bOk");
    const QString tag = "{{CallMethod _Method=\"Open\" _Object=\"objDoc\" _ObjectGlobal=\"True\" _Varname=\"bOk\" Path=\"\"}}";
    EXPECT_EQ(b->rtDescription->Text(), tag);
    // The code box shows it wrapped to its width.
    EXPECT_EQ(b->reCode->Text().remove("\r\n"), tag);

    QTest::mouseClick(b->butInsert, Qt::LeftButton);
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    const int caret = txtCode->SelStart();
    EXPECT_EQ(txtCode->Text().mid(caret - tag.size(), tag.size()), tag);
    EXPECT_EQ(txtCode->Text().left(caret - tag.size()) + txtCode->Text().mid(caret), before);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramObjectBrowser, RecentLibrariesOutliveRefreshClosingAndShutDown) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    frmObjectBrowser* b = openBrowser(*w, seam.script(), true);
    ASSERT_NE(b, nullptr);
    chooseLibrary(*b->cmbLibraries, 1);  // "Shared things"
    chooseLibrary(*b->cmbLibraries, 2);  // "Documents for tests" in its sorted place
    const QStringList both = {"Documents for tests", "Shared things", QString(61, '-'), "Documents for tests",
                              "Shared things"};
    EXPECT_EQ(entries(*b->cmbLibraries), both);
    // Chosen again, from the top: not added twice. The separator changes nothing.
    chooseLibrary(*b->cmbLibraries, 1);
    EXPECT_EQ(b->lvwClasses->Items(1)->Text(), "Shade");
    chooseLibrary(*b->cmbLibraries, 2);
    EXPECT_EQ(entries(*b->cmbLibraries), both);
    EXPECT_EQ(b->lvwClasses->Items(1)->Text(), "Shade");

    // Closed and opened again: the catalogue is kept, the recent ones stay at the top.
    QTest::mouseClick(b->butClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frmObjectBrowser::loaded(), nullptr);
    b = openBrowser(*w, seam.script(), false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(entries(*b->cmbLibraries), both);

    // Refresh reads the registry again: a library gone from it leaves the recent ones too,
    // and the entry of the one left opens that library.
    registerLibraries(false);
    seam->expectModal("frmFetchingInfo", [](platform::ui::Form& f) { static_cast<frmFetchingInfo&>(f).Form_Activate(); });
    QTest::mouseClick(b->butRefresh, Qt::LeftButton);
    EXPECT_EQ(entries(*b->cmbLibraries), (QStringList{"Documents for tests", QString(61, '-'), "Documents for tests"}));
    chooseLibrary(*b->cmbLibraries, 0);
    EXPECT_EQ(b->lvwClasses->Items(1)->Text(), "OpenMode");

    // Insert without a tag says so.
    seam->expectMessage("There is no code to insert.");
    QTest::mouseClick(b->butInsert, Qt::LeftButton);

    // The main window's shut-down closes the browser; the recent ones stay for the run.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(frmObjectBrowser::loaded(), nullptr);
    EXPECT_EQ(frmObjectBrowser::sRecentLibraries().count(QChar(0)), 0);
    EXPECT_TRUE(frmObjectBrowser::sRecentLibraries().startsWith("Documents for tests\t"));
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
