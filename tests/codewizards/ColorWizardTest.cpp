// The Color wizard on the screen: each way of choosing a colour, the final page and the callers
// that skip it, the palette import with its refusals, help, and Cancel.
#include "WizardTestSupport.h"
#include "codewizards/frmWizardColor.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Colors.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using codewizards::frmWizardColor;
using lvtest::clickButton;
using lvtest::clickCell;
using lvtest::clickWizard;

namespace {

// Drives the Color wizard through its static Start call, which returns only when the window has
// closed. Each test therefore hands run() a script that works the open window, and queues
// beforehand the answers to dialogs and messages that will appear meanwhile. Start writes the
// chosen text and colour into a Result, whose starting values show whether anything was written.
// Colours come back as numbers with red in the lowest byte, the reverse of the hexadecimal text.
class ColorWizard : public lvtest::WizardFixture {
protected:
    // Runs the wizard; the script works the window shown on the screen.
    struct Result {
        // Neither this text nor -7 below can come from a choice in the wizard, so finding them
        // after Start means that it left its arguments alone.
        QString text = QStringLiteral("unchanged");
        std::int32_t colour = -7;
    };
    // inner: what the window asks of the user while it is open.
    Result run(bool showFinal, const std::function<void(frmWizardColor&)>& script,
               const std::function<void()>& inner = {}) {
        // Queued before Start, since Start blocks until the window closes and the script could not
        // run after it. Capturing the script by reference is fine because the call is over before
        // run() returns.
        ui->expectModal("frmWizardColor", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmWizardColor&>(f);
            lvtest::showWizard(w);
            script(w);
        });
        if (inner) inner();
        Result r;
        frmWizardColor::Start(r.text, r.colour, showFinal);
        return r;
    }
    // QColor::name() gives lower-case digits, so the text is raised to match the upper-case form
    // in the wizard's boxes.
    static QString swatch(QWidget* w) { return w->palette().color(QPalette::Window).name().toUpper(); }
    // A failed open ends only this helper, not the calling test, which goes on without the file.
    // The file is closed, and so fully written, when f goes out of scope.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(home.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Entries count from 1, so entry 256 is 255 moves from the first record. Reading the project's
    // palette and not the grid shows what an import really stored.
    QRgb paletteEntry(int n) {
        auto rs = GlobalRoutines::projectObject().Palette();
        rs->MoveFirst();
        rs->Move(n - 1);
        return qRgb(rs->Fields("Red").AsLong(), rs->Fields("Green").AsLong(), rs->Fields("Blue").AsLong());
    }
    lvtest::ScopedInteraction ui;
};

TEST_F(ColorWizard, AWebColourAsRgbTextThroughTheFinalPage) {
    const Result r = run(true, [](frmWizardColor& w) {
        EXPECT_EQ(w.windowTitle(), "Color Wizard");
        EXPECT_TRUE(w.optHowToSelect[0]->isChecked());
        // the options from the top: 0, 2, 1
        EXPECT_LT(w.optHowToSelect[0]->y(), w.optHowToSelect[2]->y());
        EXPECT_LT(w.optHowToSelect[2]->y(), w.optHowToSelect[1]->y());
        clickWizard(w, "butNext");
        EXPECT_EQ(w.Wizard1->CurrentPage(), "page2");
        // The palette shows its cells only, without headings.
        EXPECT_FALSE(w.ssWeb->horizontalHeader()->isVisible());
        EXPECT_FALSE(w.ssWeb->verticalHeader()->isVisible());
        // With the final page still ahead and no colour chosen, Finish is not offered; the next
        // test shows it working on this same page when there is no final page.
        EXPECT_FALSE(lvtest::wizardButton(w, "butFinish")->isEnabled());
        clickCell(w.ssWeb, 7, 7);
        EXPECT_EQ(w.txtHexWeb->text(), "#FFFF00");
        EXPECT_EQ(w.txtRGBWeb->text(), "rgb(255,255,0)");
        EXPECT_EQ(swatch(w.grpWebColor), "#FFFF00");
        clickWizard(w, "butNext");
        EXPECT_EQ(w.Wizard1->CurrentPage(), "page6");
        EXPECT_EQ(w.txtHex->text(), "#FFFF00");
        EXPECT_TRUE(w.optHex->isChecked());
        EXPECT_FALSE(w.optName->isVisible());
        // Hexadecimal is preselected, so only this click makes the returned text the rgb() form.
        clickButton(w.optRGB);
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(r.text, "rgb(255,255,0)");
    // Yellow is red 255, green 255 and blue 0; with red lowest that reads 0x00FFFF, although the
    // text form would be #FFFF00.
    EXPECT_EQ(r.colour, 0x00FFFF);
}

// Without the final page the wizard ends where the colour was chosen, with the hexadecimal
// text; Finish before any choice gives black, and the labelled cells are black too.
TEST_F(ColorWizard, CallersWithoutTheFinalPageGetTheHexText) {
    struct Case { int col, row; const char* text; std::int32_t colour; };
    const Case cases[] = {{0, 0, "#000000", 0}, {17, 7, "#00FFFF", 0xFFFF00}, {7, 2, "#000000", 0},
                          {31, 17, "#000000", 0}, {25, 17, "#FFFFFF", 0xFFFFFF}};
    for (const Case& c : cases) {
        const Result r = run(false, [&](frmWizardColor& w) {
            clickWizard(w, "butNext");
            EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());
            // Column 0 stands for no click at all, so the first case finishes on the untouched
            // page and expects black.
            if (c.col) clickCell(w.ssWeb, c.col, c.row);
            clickWizard(w, "butFinish");
        });
        EXPECT_EQ(r.text, c.text) << c.col << "," << c.row;
        EXPECT_EQ(r.colour, c.colour) << c.col << "," << c.row;
    }
}

TEST_F(ColorWizard, LeavingTheFirstPageStartsAgainFromBlack) {
    const Result r = run(true, [](frmWizardColor& w) {
        clickWizard(w, "butNext");
        clickCell(w.ssWeb, 12, 7);
        EXPECT_EQ(w.colour(), 0x00FF00u);
        // Going back and forward drops the green chosen on the web page: colour() and the swatch
        // return to black, while the text box on the new page still says #00FF00.
        clickWizard(w, "butPrevious");
        clickButton(w.optHowToSelect[2]);
        clickWizard(w, "butNext");
        EXPECT_EQ(w.Wizard1->CurrentPage(), "page4");
        EXPECT_EQ(w.colour(), 0u);
        EXPECT_EQ(swatch(w.grpRGBColor), "#000000");
        EXPECT_EQ(w.txtHexExact->text(), "#00FF00");  // the boxes wait for a new choice
        EXPECT_FALSE(lvtest::wizardButton(w, "butFinish")->isEnabled());
        // Moving on without a new choice must carry the black and not the green still shown in the
        // box.
        clickWizard(w, "butNext");
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(r.text, "#000000");
}

TEST_F(ColorWizard, AnExactColourFromTheColourDialog) {
    const Result r = run(false, [](frmWizardColor& w) {
        clickButton(w.optHowToSelect[2]);
        clickWizard(w, "butNext");
        QTest::mouseClick(w.butSetColor, Qt::LeftButton);
        EXPECT_EQ(w.txtHexExact->text(), "#FF9900");
        EXPECT_EQ(w.txtRGBExact->text(), "rgb(255,153,0)");
        QTest::mouseClick(w.butSetColor, Qt::LeftButton);  // cancelled: the colour stays
        EXPECT_EQ(swatch(w.grpRGBColor), "#FF9900");
        clickWizard(w, "butFinish");
    }, [this] {
        // The answers are used in the order queued: the first click on the button gets orange, the
        // second gets a cancelled dialog.
        ui->expectColor(QColor(255, 153, 0));
        ui->expectColor(std::nullopt);
    });
    EXPECT_EQ(r.text, "#FF9900");
    EXPECT_EQ(r.colour, 0x0099FF);
}

// The custom page shows the project palette; a palette file replaces it (also after Cancel),
// whatever the case of its extension; another extension and a damaged file are refused.
TEST_F(ColorWizard, TheCustomPaletteAndItsImport) {
    QByteArray act;
    // Makes 256 entries of three bytes, where entry n has red n - 1, green 0 and blue 256 - n.
    // Entry 16 is thus 15, 0, 240, or #0F00F0.
    for (int i = 0; i < 256; ++i) act.append(char(i)).append(char(0)).append(char(255 - i));
    writeFile("warm.ACT", act);
    writeFile("notes.txt", "x");
    writeFile("broken.pal", "JASC-PAL\r\n0100\r\n");
    const QRgb before = paletteEntry(1);
    run(false, [&](frmWizardColor& w) {
        clickButton(w.optHowToSelect[1]);
        clickWizard(w, "butNext");
        EXPECT_EQ(w.Wizard1->CurrentPage(), "page7");
        w.ssCustom->setCol(1);
        w.ssCustom->setRow(1);
        EXPECT_EQ(w.ssCustom->BackColor(), platform::ui::qColorToOle(QColor(before)));
        // The three rounds use up the wrong extension, the damaged file and the cancelled dialog,
        // and after each the first entry must be as before.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(w.butSelect, Qt::LeftButton);
            EXPECT_EQ(paletteEntry(1), before) << i;
        }
        QTest::mouseClick(w.butSelect, Qt::LeftButton);
        EXPECT_EQ(paletteEntry(1), qRgb(0, 0, 255));
        EXPECT_EQ(paletteEntry(256), qRgb(255, 0, 0));
        EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), home.path() + "/");
        clickCell(w.ssCustom, 16, 1);  // entry 16
        EXPECT_EQ(w.txtHexCustom->text(), "#0F00F0");
        // The grid holds 16 entries to a row, so column 1 of row 2 is entry 16 + 1 = 17.
        clickCell(w.ssCustom, 1, 2);  // entry 17
        EXPECT_EQ(w.txtHexCustom->text(), "#1000EF");
        clickWizard(w, "butCancel");
    }, [&] {
        // Files and messages stand in the order the four clicks meet them, each refusal right
        // after the file that causes it.
        ui->expectFile(QStringList{home.path() + "/notes.txt"});
        ui->expectMessage("Only .PAL and .ACT files can be read.");
        ui->expectFile(QStringList{home.path() + "/broken.pal"});
        ui->expectMessage("An error occured while reading the palette file: The palette file cannot be read.");
        ui->expectFile(std::nullopt);
        ui->expectFile(QStringList{home.path() + "/warm.ACT"});
    });
    // Checked again after Cancel: the import went straight to the project's palette and is not
    // undone with the wizard.
    EXPECT_EQ(paletteEntry(256), qRgb(255, 0, 0));
    EXPECT_EQ(ui->fileRequests().front().title, "Select a palette");
}

TEST_F(ColorWizard, AShortPaletteLeavesTheRestOfTheGridEmpty) {
    auto rs = GlobalRoutines::projectObject().Palette();
    rs->MoveLast();
    // With the last of 256 entries gone, cell 16, 16 has no colour to show and must have the
    // grid's plain background.
    rs->Delete();
    run(false, [](frmWizardColor& w) {
        clickButton(w.optHowToSelect[1]);
        clickWizard(w, "butNext");
        w.ssCustom->setCol(16);
        w.ssCustom->setRow(16);
        EXPECT_EQ(w.ssCustom->BackColor(), platform::ui::qColorToOle(w.ssCustom->palette().color(QPalette::Base)));
        clickWizard(w, "butCancel");
    });
}

TEST_F(ColorWizard, CancelTheCloseBoxAndHelp) {
    const Result cancelled = run(true, [](frmWizardColor& w) {
        clickWizard(w, "butNext");
        clickCell(w.ssWeb, 7, 7);
        // Yellow was already chosen here, so the unchanged result shows that Cancel drops a choice
        // and not just that none was made.
        clickWizard(w, "butCancel");
    });
    EXPECT_EQ(cancelled.text, "unchanged");
    EXPECT_EQ(cancelled.colour, -7);
    const Result closed = run(true, [](frmWizardColor& w) { w.close(); });
    EXPECT_EQ(closed.text, "unchanged");

    run(true, [](frmWizardColor& w) {
        // The spy has to exist before the first request, or it would miss it. The button and F1 on
        // an option must both send the same number.
        QSignalSpy help(&w, &codewizards::CodeWizardWindow::helpRequested);
        clickWizard(w, "butHelp");
        QTest::keyClick(w.optHowToSelect[1], Qt::Key_F1);
        ASSERT_EQ(help.count(), 2);
        EXPECT_EQ(help.at(0).at(0).toInt(), 189);
        EXPECT_EQ(help.at(1).at(0).toInt(), 189);
        clickWizard(w, "butCancel");
    }, [this] {
        ui->expectMessage("help files");
        ui->expectMessage("help files");
    });
}

// The longest colour texts show whole in their boxes, and the texts of the web palette's page
// stand whole above the grid.
TEST_F(ColorWizard, TheTextsShowWhole) {
    run(true, [](frmWizardColor& w) {
        const struct {
            QLineEdit* box;
            const char* text;
        } boxes[] = {{w.txtHexWeb, "#FFFFFF"},    {w.txtRGBWeb, "rgb(255,255,255)"},
                     {w.txtHexExact, "#FFFFFF"},  {w.txtRGBExact, "rgb(255,255,255)"},
                     {w.txtHexCustom, "#FFFFFF"}, {w.txtRGBCustom, "rgb(255,255,255)"},
                     {w.txtHex, "#FFFFFF"},       {w.txtRGB, "rgb(255,255,255)"}};
        for (const auto& b : boxes) {
            const QFontMetrics fm(b.box->font());
            // The box must fit the longest text in its own font after 8 pixels are taken off its
            // inner width.
            EXPECT_GE(b.box->contentsRect().width() - 8, fm.horizontalAdvance(QString::fromLatin1(b.text)))
                << b.box->objectName().toStdString();
            EXPECT_LE(b.box->geometry().right(), w.Wizard1->width()) << b.box->objectName().toStdString();
        }
        clickWizard(w, "butNext");
        int bottom = 0;
        for (QLabel* l : w.Wizard1->findChildren<QLabel*>()) {
            // Leaves out labels of hidden pages and those level with or below the grid's top edge.
            if (!l->isVisible() || l->geometry().top() >= w.ssWeb->geometry().top()) continue;
            if (!l->text().startsWith(QLatin1String("Most")) && !l->text().startsWith(QLatin1String("To be sure"))) continue;
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
            // Each label must start no higher than the previous one ended, which relies on
            // findChildren giving them from the top down.
            EXPECT_GE(l->geometry().top(), bottom) << l->text().toStdString();
            bottom = l->geometry().bottom();
        }
        // Fails if no label matched, since the checks in the loop would then have passed without
        // testing anything.
        EXPECT_GT(bottom, 0);
        EXPECT_LE(bottom, w.ssWeb->geometry().top());
        clickWizard(w, "butCancel");
    });
}

}  // namespace
