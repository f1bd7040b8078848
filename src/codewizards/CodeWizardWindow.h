#pragma once
// What the code wizards' windows share: a fixed dialog holding one wizard frame `Wizard1`
// with the image list `ImageList1` (its one picture "wiz"), pages built from a table of
// controls as the window's stored design describes them, and help at the window's context
// for the Help button and for F1 anywhere in the window.
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "wizardframe/Wizard.h"

#include <QLabel>
#include <QString>
#include <vector>

namespace commoncontrols {
class ImageList;
}

namespace codewizards {

class CodeWizardWindow : public platform::ui::Form {
    Q_OBJECT
public:
    CodeWizardWindow(const char* name, const QString& caption, int helpContext, int widthTwips, int heightTwips);

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* ImageList1;

signals:
    // The help topic asked for (before it is opened).
    void helpRequested(int context);

protected:
    struct PageDesign {
        QString key;
        QString name;
        bool enableFinish = false;
        bool disableNext = false;
        QString image = QStringLiteral("(none)");
    };

    // Starts the next page of the design; the controls placed after it stand on it.
    void beginPage(const PageDesign& page);
    // A control of the current page, in twips from the wizard frame's corner.
    template <typename W>
    W* place(W* w, const char* name, int left, int top, int width, int height, int index = -1) {
        w->setParent(Wizard1);
        if (name) w->setObjectName(QString::fromLatin1(name));
        else if (w->objectName().isEmpty()) w->setObjectName(QStringLiteral("Label%1").arg(++m_unnamed));
        if (index >= 0) w->setProperty("Index", index);
        platform::ui::Twips::setGeometryTwips(w, left, top, width, height);
        m_pages.back().controls.push_back({w, left, index, w->focusPolicy() & Qt::TabFocus ? true : false});
        return w;
    }
    QLabel* label(const QString& text, int left, int top, int width, int height = 255, const char* name = nullptr);
    // A page's heading in bold.
    QLabel* heading(const QString& text, int left = 240, int top = 120, int width = 6000);
    // Gives the wizard frame the pages designed so far and shows the first.
    void finishDesign(int imagePosition);

    void keyPressEvent(QKeyEvent* e) override;
    void ShowHelp();

private:
    struct Placed {
        QWidget* control;
        int left;
        int index;
        bool tabStop;
    };
    struct Page {
        PageDesign design;
        std::vector<Placed> controls;
    };
    std::vector<Page> m_pages;
    int m_unnamed = 0;
    int m_helpContext;
};

}  // namespace codewizards
