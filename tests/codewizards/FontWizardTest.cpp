// The Font wizard: the opening and closing texts under the three HTML case settings, the
// faces in the order the user gave them, and the window worked with the mouse.
#include "WizardTestSupport.h"
#include "codewizards/FontCode.h"
#include "codewizards/frmWizardColor.h"
#include "codewizards/frmWizardFont.h"

#include <QFontDatabase>

using namespace codewizards;
using lvtest::clickButton;
using lvtest::clickWizard;

namespace {

// The HTML case setting is shared state that outlives a test, and the loop below leaves it at 2.
// TearDown puts it back to 0 so that a later test does not start out with lower case tags.
class FontCodeTest : public ::testing::Test {
protected:
    void SetUp() override { lvtest::loadShippedSyntax(); }
    void TearDown() override { lvtest::setHtmlCase(0); }
};

TEST_F(FontCodeTest, OpeningAndClosingTextsUnderEveryCase) {
    // start and end are indexed by the case setting: 0 and 1 both expect upper case tags and
    // attribute names, 2 expects lower case. Values such as Tahoma and #FF9900 keep their case
    // under all three.
    struct Case {
        const char* what;
        FontCode::Font font;
        const char* start[3];
        const char* end[3];
    };
    // A Font takes its flags as bold, italic, underline, but the tags open as bold, underline,
    // italic and close in reverse. With neither face, size nor colour there is no FONT tag, as the
    // bold row shows.
    const Case cases[] = {
        {"the example", {"Verdana, Arial", "+1", "", true, true, false},
         {"<FONT FACE=\"Verdana, Arial\" SIZE=\"+1\"><B><I>", "<FONT FACE=\"Verdana, Arial\" SIZE=\"+1\"><B><I>",
          "<font face=\"Verdana, Arial\" size=\"+1\"><b><i>"},
         {"</I></B></FONT>", "</I></B></FONT>", "</i></b></font>"}},
        {"nothing chosen", {}, {"", "", ""}, {"", "", ""}},
        {"only bold", {"", "", "", true, false, false}, {"<B>", "<B>", "<b>"}, {"</B>", "</B>", "</b>"}},
        {"only a size", {"", "3", "", false, false, false}, {"<FONT SIZE=\"3\">", "<FONT SIZE=\"3\">", "<font size=\"3\">"},
         {"</FONT>", "</FONT>", "</font>"}},
        {"colour and every style", {"Tahoma", "big", "#FF9900", true, true, true},
         {"<FONT FACE=\"Tahoma\" SIZE=\"big\" COLOR=\"#FF9900\"><B><U><I>",
          "<FONT FACE=\"Tahoma\" SIZE=\"big\" COLOR=\"#FF9900\"><B><U><I>",
          "<font face=\"Tahoma\" size=\"big\" color=\"#FF9900\"><b><u><i>"},
         {"</I></U></B></FONT>", "</I></U></B></FONT>", "</i></u></b></font>"}},
    };
    for (const Case& c : cases)
        for (int force = 0; force < 3; ++force) {
            // ConstructCode is given the font alone, so the setting has to be in place before the
            // call.
            lvtest::setHtmlCase(force);
            const FontCode::Tags t = FontCode::ConstructCode(c.font);
            EXPECT_EQ(t.start, c.start[force]) << c.what << " " << force;
            EXPECT_EQ(t.end, c.end[force]) << c.what << " " << force;
        }
}

// While the order is unchanged, the ticked list is used as it comes. After a change the order list
// leads: names no longer ticked drop out and new ticks follow. In the third row Verdana stays,
// Arial goes, and Courier and Times are appended. With nothing ticked the result is empty although
// the order still holds two names.
TEST(FontFaces, TheOrderTheUserGaveThemThenNewTicks) {
    struct Case { QStringList ticked, order; bool changed; const char* faces; };
    const Case cases[] = {
        {{"Arial", "Verdana"}, {}, false, "Arial, Verdana"},
        {{"Arial", "Verdana"}, {"Verdana", "Arial"}, true, "Verdana, Arial"},
        // back on the first page: Arial unticked, Courier and Times ticked
        {{"Courier", "Times", "Verdana"}, {"Verdana", "Arial"}, true, "Verdana, Courier, Times"},
        {{}, {"Verdana", "Arial"}, true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FontCode::GetFonts(c.ticked, c.order, c.changed), c.faces) << c.faces;
}

class FontWizard : public lvtest::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        lvtest::loadShippedSyntax();
        lvtest::setHtmlCase(0);
        const QStringList all = QFontDatabase::families();
        for (const QString& f : all)
            if (f.startsWith("DejaVu") || f.startsWith("Liberation")) fonts << f;
        // The tests count on fonts[0] standing above fonts[1] on the order page, so the names are
        // put in a fixed order here.
        fonts.sort(Qt::CaseInsensitive);
        // The tests index up to fonts[2]. A fatal failure in SetUp keeps the test body from
        // running, so a machine with too few of these fonts fails here and not on a bad index.
        ASSERT_GE(fonts.size(), 3);
    }
    // The script has to be registered before Start, which opens the window and hands back the two
    // texts once it is closed. inner registers the answers to further windows or messages, also
    // ahead of Start.
    std::pair<QString, QString> run(const std::function<void(frmWizardFont&)>& script,
                                    const std::function<void()>& inner = {}) {
        ui->expectModal("frmWizardFont", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmWizardFont&>(f);
            lvtest::showWizard(w);
            script(w);
        });
        if (inner) inner();
        // The marker text tells a Start that empties its results from one that leaves them alone;
        // the cancel tests rely on this when they expect an empty string.
        std::pair<QString, QString> r{"unchanged", "unchanged"};
        frmWizardFont::Start(r.first, r.second);
        return r;
    }
    // Ticks the font's entry with the mouse on its check box.
    static void tick(frmWizardFont& w, const QString& font) {
        const auto items = w.lstFonts->findItems(font, Qt::MatchExactly);
        // A failed assertion leaves this helper, not the calling test, which goes on without the
        // tick.
        ASSERT_EQ(items.size(), 1) << font.toStdString();
        // visualItemRect is relative to the viewport, so an entry further down has to be scrolled
        // into view before its rectangle can be clicked.
        w.lstFonts->scrollToItem(items.front());
        const QRect r = w.lstFonts->visualItemRect(items.front());
        QTest::mouseClick(w.lstFonts->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
        // Where the check box sits depends on the style, so a click that missed it is made good
        // here. A font that was ticked before also ends up ticked.
        if (items.front()->checkState() != Qt::Checked) items.front()->setCheckState(Qt::Checked);
    }
    static void select(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    QStringList fonts;
    lvtest::ScopedInteraction ui;
};

TEST_F(FontWizard, TwoFontsReorderedWithSizeAndStyles) {
    const auto r = run([this](frmWizardFont& w) {
        EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());
        tick(w, fonts[0]);
        EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());  // one font: no order to give
        tick(w, fonts[1]);
        EXPECT_TRUE(lvtest::wizardButton(w, "butNext")->isEnabled());
        w.cmbSize->setCurrentIndex(0);
        clickButton(w.chkBold);
        clickButton(w.chkItalic);
        EXPECT_TRUE(w.labPreviewBlack->font().bold());
        clickWizard(w, "butNext");
        ASSERT_EQ(w.lstFontsOrder->count(), 2);
        // Row 1 holds fonts[1]. Moving it up puts it in front of fonts[0], and the selection must
        // travel with it so that a second click acts on the same font.
        select(w.lstFontsOrder, 1);
        QTest::mouseClick(w.butMoveUp, Qt::LeftButton);
        EXPECT_EQ(w.lstFontsOrder->item(0)->text(), fonts[1]);
        EXPECT_EQ(w.lstFontsOrder->currentRow(), 0);
        QTest::mouseClick(w.butMoveUp, Qt::LeftButton);  // at the top already
        EXPECT_EQ(w.lstFontsOrder->currentRow(), 0);
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(r.first, "<FONT FACE=\"" + fonts[1] + ", " + fonts[0] + "\" SIZE=\"+1\"><B><I>");
    EXPECT_EQ(r.second, "</I></B></FONT>");
}

// After the order was changed and the user went back and ticked another font, the tag keeps
// the order given and adds the new font.
TEST_F(FontWizard, BackAfterReorderingKeepsTheOrderAndAddsNewTicks) {
    const auto r = run([this](frmWizardFont& w) {
        tick(w, fonts[0]);
        tick(w, fonts[1]);
        clickWizard(w, "butNext");
        // Moving row 0 down gives fonts[1], fonts[0]. Finish is then pressed on the first page, so
        // fonts[2] has to be added without another visit to the order page.
        select(w.lstFontsOrder, 0);
        QTest::mouseClick(w.butMoveDown, Qt::LeftButton);
        clickWizard(w, "butPrevious");
        tick(w, fonts[2]);
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(r.first, "<FONT FACE=\"" + fonts[1] + ", " + fonts[0] + ", " + fonts[2] + "\">");
    EXPECT_EQ(r.second, "</FONT>");
}

TEST_F(FontWizard, AColourFromTheColorWizardTypedSizesCancelAndHelp) {
    const auto coloured = run([](frmWizardFont& w) {
        // The click opens the Color wizard, which the second lambda answers, so the chosen colour
        // is already in the preview on the next line.
        QTest::mouseClick(w.butColor, Qt::LeftButton);
        EXPECT_EQ(w.labPreviewColor->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(w.labPreviewBlack->palette().color(QPalette::WindowText), QColor(Qt::black));
        QTest::keyClicks(w.cmbSize, "+5");
        clickButton(w.chkUnderline);
        clickWizard(w, "butFinish");
    }, [this] {
        ui->expectModal("frmWizardColor", [](platform::ui::Form& c) {
            auto& colour = static_cast<frmWizardColor&>(c);
            lvtest::showWizard(colour);
            clickWizard(colour, "butNext");
            // This cell is the yellow that comes back as #FFFF00, or 255, 255, 0 in the preview.
            lvtest::clickCell(colour.ssWeb, 7, 7);
            clickWizard(colour, "butFinish");
        });
    });
    EXPECT_EQ(coloured.first, "<FONT SIZE=\"+5\" COLOR=\"#FFFF00\"><U>");
    EXPECT_EQ(coloured.second, "</U></FONT>");

    // Finishing without a choice gives an empty text and not the marker set in run.
    EXPECT_EQ(run([](frmWizardFont& w) { clickWizard(w, "butFinish"); }).first, "");
    const auto cancelled = run([this](frmWizardFont& w) {
        tick(w, fonts[0]);
        clickWizard(w, "butCancel");
    });
    EXPECT_EQ(cancelled.first, "");
    EXPECT_EQ(cancelled.second, "");
    EXPECT_EQ(run([](frmWizardFont& w) { w.close(); }).first, "");
    // F1 brings up a message and leaves the window open, so the script still has to cancel it for
    // Start to return.
    run([](frmWizardFont& w) {
        QTest::keyClick(w.lstFonts, Qt::Key_F1);
        clickWizard(w, "butCancel");
    }, [this] { ui->expectMessage("help files"); });
}

}  // namespace
