/*
 * Builds the common shell of a wizard dialog and collects its page design before the wizard
 * control sees any of it. The constructor makes the image list and then the wizard frame; after
 * that the code expects beginPage, the controls of that page through place, label or heading, and
 * so on for each page. Those calls only fill m_pages, and finishDesign turns the collected table
 * into a property bag that Wizard1 reads in one go. The Help button and F1 both end in ShowHelp
 * with the context given at construction.
 */
#include "codewizards/CodeWizardWindow.h"

#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace codewizards {

namespace {

// The wizards' banner: a band of the program's colours with the window's caption.
QPixmap banner(const QString& caption, int widthPx) {
    QPixmap p(widthPx, 48);
    QPainter painter(&p);
    QLinearGradient g(0, 0, widthPx, 0);
    g.setColorAt(0, QColor(0, 62, 116));
    g.setColorAt(1, QColor(70, 140, 190));
    painter.fillRect(p.rect(), g);
    painter.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return p;
}

// Builds the numbered keys of the property bag: entry("PageKey", 2) gives "PageKey-2", and
// entry("ControlName", 2, 3) gives "ControlName-2-3" for the third control of the second page.
QString entry(const char* name, int n) { return QString::fromLatin1(name) + QLatin1Char('-') + QString::number(n); }
QString entry(const char* name, int n, int c) { return entry(name, n) + QLatin1Char('-') + QString::number(c); }

}  // namespace

CodeWizardWindow::CodeWizardWindow(const char* name, const QString& caption, int helpContext, int widthTwips,
                                   int heightTwips)
    : m_helpContext(helpContext) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    ImageList1 = new commoncontrols::ImageList(this);
    // finishDesign refers to the list by this name as text, not by pointer, so the two strings
    // have to stay equal.
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // The banner is drawn as wide as the wizard, converted from twips for this window, while its
    // height stays at 48 pixels.
    ImageList1->Add(QStringLiteral("wiz"), banner(caption, platform::ui::Twips::toPxX(widthTwips, this)));
    Wizard1 = new wizardframe::Wizard(this);
    Wizard1->setObjectName(QStringLiteral("Wizard1"));
    platform::ui::Twips::setGeometryTwips(Wizard1, 0, 0, widthTwips, heightTwips);
    // The window takes its size from the frame's pixel geometry, so the frame has to be sized
    // first; a second conversion from twips could round differently.
    setFixedSize(Wizard1->size());
    // The signal's text argument is dropped, because help opens at the window's one context
    // whatever page is showing.
    connect(Wizard1, &wizardframe::Wizard::HelpClick, this, [this](const QString&) { ShowHelp(); });
}

// Has to run before the first control is placed: place() appends to m_pages.back(), which is
// undefined while the vector is empty.
void CodeWizardWindow::beginPage(const PageDesign& page) { m_pages.push_back({page, {}}); }

// The label is made without a parent, and place() hands it to Wizard1, which then owns it. With a
// null name it is called "Label1", "Label2" and so on, counted over the whole window and not per
// page.
QLabel* CodeWizardWindow::label(const QString& text, int left, int top, int width, int height, const char* name) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return place(l, name, left, top, width, height);
}

QLabel* CodeWizardWindow::heading(const QString& text, int left, int top, int width) {
    QLabel* l = label(text, left, top, width, 300);
    // The font is read after label() has parented the widget, so the copy starts from the
    // inherited font and only weight and size change.
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(10);
    l->setFont(f);
    return l;
}

void CodeWizardWindow::finishDesign(int imagePosition) {
    automation::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("ImageList"), QStringLiteral("ImageList1"));
    bag.WriteProperty(QStringLiteral("ImagesVisible"), true);
    bag.WriteProperty(QStringLiteral("ImageWidth"), 2145);
    bag.WriteProperty(QStringLiteral("ImageHeight"), 3765);
    bag.WriteProperty(QStringLiteral("ImageBorderstyle"), 0);
    bag.WriteProperty(QStringLiteral("ImageHeightAutoSize"), 0);
    bag.WriteProperty(QStringLiteral("BoxVisible"), false);
    bag.WriteProperty(QStringLiteral("ImagePosition"), imagePosition);
    bag.WriteProperty(QStringLiteral("ShowImageLine"), true);
    bag.WriteProperty(QStringLiteral("NextCaption"), QStringLiteral("&Next >"));
    bag.WriteProperty(QStringLiteral("BackCaption"), QStringLiteral("< &Back"));
    bag.WriteProperty(QStringLiteral("HelpCaption"), QStringLiteral("&Help"));
    bag.WriteProperty(QStringLiteral("FinishCaption"), QStringLiteral("&Finish"));
    bag.WriteProperty(QStringLiteral("CancelCaption"), QStringLiteral("&Cancel"));
    bag.WriteProperty(QStringLiteral("KeyNumber"), static_cast<int>(m_pages.size()));
    bag.WriteProperty(QStringLiteral("NumPages"), static_cast<int>(m_pages.size()));
    int n = 0;
    for (const Page& page : m_pages) {
        // Counted up before use, because the keys of pages and controls start at 1.
        ++n;
        bag.WriteProperty(entry("PageKey", n), page.design.key);
        bag.WriteProperty(entry("PageName", n), page.design.name);
        // The order equals the position in m_pages, so the sequence of beginPage calls decides the
        // sequence of the pages.
        bag.WriteProperty(entry("PageOrder", n), n);
        bag.WriteProperty(entry("NumControls", n), static_cast<int>(page.controls.size()));
        bag.WriteProperty(entry("EnableFinishButton", n), page.design.enableFinish);
        bag.WriteProperty(entry("DisableNextButton", n), page.design.disableNext);
        bag.WriteProperty(entry("Image", n), page.design.image);
        int c = 0;
        for (const Placed& p : page.controls) {
            ++c;
            bag.WriteProperty(entry("ControlName", n, c), p.control->objectName());
            // This is the twips value passed to place(), not the widget's pixel position.
            bag.WriteProperty(entry("ControlLeft", n, c), p.left);
            bag.WriteProperty(entry("ControlTabStop", n, c), p.tabStop);
            // An index of -1 stands for a control placed without one; place() sets the "Index"
            // property only from 0 upwards.
            bag.WriteProperty(entry("ControlIndex", n, c), p.index);
        }
    }
    Wizard1->ReadProperties(bag);
}

// Qt passes a key press up to the parent when the focused control ignores it, which is how F1
// pressed in a control arrives here. F1 ends here, and other keys go on to the base form.
void CodeWizardWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    Form::keyPressEvent(e);
}

void CodeWizardWindow::ShowHelp() {
    emit helpRequested(m_helpContext);
    modShared::ShowHelp(m_helpContext, this);
}

}  // namespace codewizards
