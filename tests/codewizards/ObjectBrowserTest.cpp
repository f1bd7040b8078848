// The object browser's window on its own: what the member and the options the user clicks make
// of the tag and of the other options, on the test library.
#include "WizardTestSupport.h"
#include "codewizards/classLibraries.h"
#include "codewizards/frmFetchingInfo.h"
#include "codewizards/frmObjectBrowser.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/typelib/TypeLibRegistry.h"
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

class ObjectBrowser : public lvtest::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        frmObjectBrowser::bLibrariesRead() = false;
        frmObjectBrowser::sRecentLibraries().clear();
        const QString folder = typelib::TypeLibRegistry::SystemFolder();
        QDir().mkpath(folder);
        for (const char* f : {"docs.tlb", "other.tlb"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LV_TEST_BIN_DIR "/typelib/") + QLatin1String(f),
                                    folder + QLatin1Char('/') + QLatin1String(f)));
        QFile reg(typelib::TypeLibRegistry::FilePath());
        ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
        reg.write("[TypeLib\\{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\\2.0\\0\\win32]\n@=%SystemRoot%\\docs.tlb\n");
        reg.close();
        seam->expectModal("frmFetchingInfo", [](platform::ui::Form& f) { static_cast<frmFetchingInfo&>(f).Form_Activate(); });
        frmObjectBrowser::ShowBrowser(nullptr, {});
        b = frmObjectBrowser::loaded();
        ASSERT_NE(b, nullptr);
        QTest::keyClick(b->cmbLibraries, Qt::Key_Down);
        ASSERT_EQ(b->lvwClasses->Count(), 5);
    }
    void TearDown() override {
        if (b) b->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        codewizards::classLibraries::Global().Clear();
        WizardFixture::TearDown();
    }
    void pick(commoncontrols::ListView& list, const char* text) {
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Items(i)->Text() == QLatin1String(text)) {
                ASSERT_TRUE(lvtest::ClickItem(list, list.Items(i)->Key())) << text;
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }
    QString tag() const { return b->rtDescription->Text(); }

    lvtest::ScopedInteraction seam;
    QPointer<frmObjectBrowser> b;
};

TEST_F(ObjectBrowser, PropertiesEnableTheirOptionsAndTheChosenOneMakesTheTag) {
    pick(*b->lvwClasses, "IDocument");
    // Read and write: both options; GetProperty stays chosen.
    pick(*b->lvwMembers, "Name");
    EXPECT_TRUE(b->optGet->isEnabled());
    EXPECT_TRUE(b->optSet->isEnabled());
    EXPECT_EQ(tag(), "{{GetProperty _Object=\"\" _Property=\"Name\" _Varname=\"\"}}");
    click(b->optSet);
    QTest::keyClicks(b->txtPropertyValue, "Report");
    EXPECT_EQ(tag(), "{{SetProperty _Object=\"\" _Property=\"Name\" _Value=\"Report\"}}");
    click(b->optGet);
    // Write only: SetProperty alone is offered, the tag stays a GetProperty one until it is chosen.
    pick(*b->lvwMembers, "Title");
    EXPECT_FALSE(b->optGet->isEnabled());
    EXPECT_TRUE(b->optSet->isEnabled());
    EXPECT_TRUE(b->optGet->isChecked());
    EXPECT_TRUE(tag().startsWith("{{GetProperty "));
    // Read only: no SetProperty.
    pick(*b->lvwMembers, "Count");
    EXPECT_TRUE(b->optGet->isEnabled());
    EXPECT_FALSE(b->optSet->isEnabled());
}

TEST_F(ObjectBrowser, ParametersClassesConstantsAndFields) {
    pick(*b->lvwClasses, "IDocument");
    pick(*b->lvwMembers, "Open");
    EXPECT_EQ(tag(), "{{CallMethod _Method=\"Open\" _Object=\"\" _Varname=\"\" Path=\"\"}}");
    // Ticking the optional parameter adds it, and only it.
    QListWidgetItem* mode = b->lstParameters->item(1);
    const QRect r = b->lstParameters->visualItemRect(mode);
    QTest::mouseClick(b->lstParameters->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    EXPECT_EQ(mode->checkState(), Qt::Checked);
    EXPECT_EQ(tag(), "{{CallMethod _Method=\"Open\" _Object=\"\" _Varname=\"\" Path=\"\" Mode=\"\"}}");

    // After a class, a member of another type still gets the class's tag until Call member.
    pick(*b->lvwClasses, "Document");
    EXPECT_TRUE(b->optCreateObject->isChecked());
    pick(*b->lvwClasses, "IDocument");
    EXPECT_FALSE(b->optCreateObject->isEnabled());
    pick(*b->lvwMembers, "Close");
    EXPECT_EQ(tag(), "{{CreateObject Name=\"\" Class=\"Docs.IDocument\"}}");
    click(b->optCallMember);
    EXPECT_EQ(tag(), "{{CallMethod _Method=\"Close\" _Object=\"\"}}");

    // A constant and a field build no tag and offer no member option.
    for (const char* type : {"OpenMode", "Point"}) {
        pick(*b->lvwClasses, type);
        pick(*b->lvwMembers, type == std::string("OpenMode") ? "Max" : "X");
        EXPECT_EQ(tag(), "") << type;
        EXPECT_FALSE(b->optCallMember->isEnabled()) << type;
        EXPECT_FALSE(b->optGet->isEnabled()) << type;
        EXPECT_FALSE(b->optSet->isEnabled()) << type;
    }
    EXPECT_EQ(b->rtVBCode->Text(), "X As Long\r\n  Member of Docs.Point\r\n  ");
    // An alias of the enumeration shows only its help line.
    pick(*b->lvwClasses, "Mode");
    EXPECT_EQ(b->rtVBCode->Text(), "\r\n  ");
}

}  // namespace
