#pragma once
// A three-page example wizard window hosting one wizard control: a welcome page with a name
// box, a page with a choice of two option buttons (a control array) and a last page that
// enables Finish. Its pages are designed with the page editor in design mode, saved to the
// window's form data and loaded when the window runs.
#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "wizardframe/Wizard.h"
#include "wizardframe/frmWizardControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolBar>
#include <vector>

namespace wizardtest {

class ThreePageWizard : public platform::ui::Form {
public:
    // Where each control of a page stands while its page is shown (twips).
    struct Placed {
        QWidget* control;
        int page;
        int left;
    };

    explicit ThreePageWizard(bool designMode) {
        setObjectName(QStringLiteral("frmThreePageWizard"));
        setWindowTitle(QStringLiteral("New Site"));
        setAmbientUserMode(!designMode);

        imlPictures = new commoncontrols::ImageList(this);
        imlPictures->setObjectName(QStringLiteral("imlPictures"));
        const QColor colours[] = {QColor(0, 70, 140), QColor(0, 110, 60), QColor(140, 60, 0)};
        const char* keys[] = {"welcome", "choice", "done"};
        for (int i = 0; i < 3; ++i) imlPictures->Add(QString::fromLatin1(keys[i]), picture(colours[i], i + 1));

        Wizard1 = new wizardframe::Wizard(this);
        Wizard1->setObjectName(QStringLiteral("Wizard1"));
        labWelcome = place(new QLabel(QStringLiteral("Welcome. This wizard creates a new site."), Wizard1), "labWelcome", 1,
                           2250, 240, 5800, 300);
        labName = place(new QLabel(QStringLiteral("Site name:"), Wizard1), "labName", 1, 2250, 840, 1200, 300);
        txtName = place(new QLineEdit(Wizard1), "txtName", 1, 3500, 800, 3000, 330);
        labKind = place(new QLabel(QStringLiteral("What kind of site?"), Wizard1), "labKind", 2, 2250, 240, 4000, 300);
        optKind0 = place(new QRadioButton(QStringLiteral("&Static pages"), Wizard1), "optKind", 2, 2400, 700, 3000, 300);
        optKind1 = place(new QRadioButton(QStringLiteral("&Database pages"), Wizard1), "optKind", 2, 2400, 1100, 3000, 300);
        optKind0->setProperty("Index", 0);
        optKind1->setProperty("Index", 1);
        labDone = place(new QLabel(QStringLiteral("Press Finish to create the site."), Wizard1), "labDone", 3, 2250, 240,
                        5000, 300);
        chkOpen = place(new QCheckBox(QStringLiteral("&Open the site afterwards"), Wizard1), "chkOpen", 3, 2250, 700,
                        4000, 300);
        resize(Wizard1->size());
    }

    // Reads the wizard's stored properties from the window's form data.
    void load(const QString& formData) {
        const auto bags = automation::PropertyBag::readFormData(formData);
        const auto it = bags.find(QStringLiteral("Wizard1"));
        if (it != bags.end()) Wizard1->ReadProperties(it->second);
    }
    // Writes the window's form data, as the design environment saves it.
    void save(const QString& formData) {
        automation::PropertyBag bag;
        bag.writeExtent(*Wizard1);
        Wizard1->WriteProperties(bag);
        automation::PropertyBag::writeFormData(formData, {{QStringLiteral("Wizard1"), bag}});
    }

    // Shows the window and lets it paint, so that the control becomes visible (and opens its
    // page editor in design mode).
    void showAndPaint() {
        ensureLoaded();
        show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // Designs the three pages in design mode with the page editor: each page's controls are
    // placed on it, then the next page is added; the pictures and the last page's Finish follow.
    void designPages() {
        wizardframe::frmWizardControl& editor = *Wizard1->editor();
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) toolButton(editor, "new");
            for (const Placed& p : placed) {
                if (p.page != page) continue;
                platform::ui::ContainedControl control(p.control);
                control.setLeft(p.left);
                control.setTabStop(true);
            }
        }
        Wizard1->SetImageList(QStringLiteral("imlPictures"));
        const char* images[] = {"welcome", "choice", "done"};
        for (int page = 1; page <= 3; ++page)
            Wizard1->EditPageImage(QStringLiteral("page%1").arg(page), QString::fromLatin1(images[page - 1]));
        Wizard1->EditPageEnableFinish(QStringLiteral("page3"), true);
        Wizard1->EditPageName(QStringLiteral("page1"), QStringLiteral("Welcome"));
        Wizard1->EditPageName(QStringLiteral("page2"), QStringLiteral("Kind of site"));
        Wizard1->EditPageName(QStringLiteral("page3"), QStringLiteral("Ready"));
    }

    static void toolButton(wizardframe::frmWizardControl& editor, const char* key) {
        editor.tlbMain->findChild<QAction*>(QString::fromLatin1(key))->trigger();
    }

    // True when the control stands on the page shown.
    static bool onPage(QWidget* w) { return platform::ui::ContainedControl(w).Left() > -60000; }

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* imlPictures;
    QLabel* labWelcome;
    QLabel* labName;
    QLineEdit* txtName;
    QLabel* labKind;
    QRadioButton* optKind0;
    QRadioButton* optKind1;
    QLabel* labDone;
    QCheckBox* chkOpen;
    std::vector<Placed> placed;

private:
    template <typename W>
    W* place(W* w, const char* name, int page, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        platform::ui::Twips::setGeometryTwips(w, left, top, width, height);
        placed.push_back({w, page, left});
        return w;
    }
    static QPixmap picture(const QColor& colour, int number) {
        QPixmap p(137, 251);
        p.fill(colour);
        QPainter painter(&p);
        painter.setPen(Qt::white);
        QFont f = painter.font();
        f.setPixelSize(72);
        f.setBold(true);
        painter.setFont(f);
        painter.drawText(p.rect(), Qt::AlignCenter, QString::number(number));
        return p;
    }
};

}  // namespace wizardtest
