/*
 * Lets the user switch syntax groups of the program-wide manager on and off and keeps the boxes in
 * step with it. A click goes from the box through GroupOf to the manager. The manager's change
 * signal comes back to GroupEnabelingChanged, which reads all boxes anew and stores the states, so
 * changes made elsewhere show up here too. One table ties each box to its group, its frame and its
 * place. The window's position is read at load and written back at close.
 */
#include "codeeditor/frmSyntax.h"

#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <cmath>

using platform::ui::Twips;

namespace codeeditor {

namespace {

// One row per check box. The member pointer lets the constructor fill the public fields in a loop;
// the measures are twips within the containing frame.
struct BoxDef {
    QCheckBox* frmSyntax::*member;
    const char* name;
    const char* caption;
    int container;  // 3, 1 or 2: Frame3, Frame1, Frame2
    int left, top, width, height;
    const char* group;
};

// The last column has to be the manager's own name for the group, as it is passed to GroupEnabled,
// EnableGroup and DisableGroup unchanged.
const BoxDef kBoxes[] = {
    {&frmSyntax::chkLumivarde, "chkLumivarde", "&Lumivarde script", 3, 135, 225, 1530, 195, "lumivarde"},
    {&frmSyntax::chkHTML, "chkHTML", "H&TML", 3, 135, 513, 1530, 195, "HTML"},
    {&frmSyntax::chkXML, "chkXML", "&XML", 3, 135, 801, 765, 195, "XML"},
    {&frmSyntax::chkCSS, "chkCSS", "C&SS", 3, 135, 1089, 765, 195, "CSS"},
    {&frmSyntax::chkPerl, "chkPerl", "&Perl", 3, 135, 1380, 765, 195, "Perl"},
    {&frmSyntax::chkVBScript, "chkVBScript", "&Visual Basic Script", 1, 135, 270, 2145, 195, "ClientScriptVB"},
    {&frmSyntax::chkJScript, "chkJScript", "&JavaScript", 1, 135, 555, 2145, 195, "ClientScriptJScript"},
    {&frmSyntax::chkASP, "chkASP", "&Active Server Pages (ASP)", 2, 135, 300, 2205, 195, "ASP"},
    {&frmSyntax::chkJSP, "chkJSP", "J&ava Server Pages (JSP)", 2, 135, 585, 2145, 195, "JSP"},
    {&frmSyntax::chkLasso, "chkLasso", "&Lasso", 2, 135, 870, 2145, 195, "Lasso"},
    {&frmSyntax::chkPHP, "chkPHP", "P&HP", 2, 135, 1155, 2145, 195, "PHP"},
};

// The order in which SetStates asks the groups.
const char* const kStateOrder[] = {"lumivarde", "HTML", "XML", "CSS", "Perl", "ClientScriptJScript",
                                   "ClientScriptVB", "ASP", "JSP", "Lasso", "PHP"};

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    // Only a frame with a caption is bold. Child widgets inherit the font, which is why the check
    // boxes take the bold off again.
    QFont font = f->font();
    font.setBold(!caption.isEmpty());
    f->setFont(font);
    Twips::setGeometryTwips(f, left, top, width, height);
    return f;
}

}  // namespace

frmSyntax::frmSyntax(QWidget* owner, std::function<void()> onUnload, std::function<void()> onSettings)
    : Form(owner), m_onUnload(std::move(onUnload)), m_onSettings(std::move(onSettings)) {
    setObjectName(QStringLiteral("frmSyntax"));
    setWindowTitle(QStringLiteral("Syntax Highlighting"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(Twips::toPxX(2520, this), Twips::toPxY(4695, this));
    Frame3 = frame(this, "Frame3", QString(), 45, -15, 2415, 1755);
    Frame1 = frame(this, "Frame1", QStringLiteral("Client Script"), 45, 1770, 2415, 885);
    Frame2 = frame(this, "Frame2", QStringLiteral("Dynamic scripting"), 45, 2685, 2415, 1470);
    butSettings = new QPushButton(QStringLiteral("S&ettings..."), this);
    butSettings->setObjectName(QStringLiteral("butSettings"));
    Twips::setGeometryTwips(butSettings, 45, 4260, 2415, 390);
    butSettings->setEnabled(bool(m_onSettings));
    connect(butSettings, &QPushButton::clicked, this, [this] {
        if (m_onSettings) m_onSettings();
    });
    for (const BoxDef& d : kBoxes) {
        QGroupBox* container = d.container == 3 ? Frame3 : d.container == 1 ? Frame1 : Frame2;
        auto* box = new QCheckBox(QString::fromLatin1(d.caption), container);
        box->setObjectName(QString::fromLatin1(d.name));
        QFont font = box->font();
        font.setBold(false);
        box->setFont(font);
        Twips::setGeometryTwips(box, d.left, d.top, d.width, d.height);
        // The check box fields have no value before this. A box declared in the class but lacking
        // a row in the table would stay an unset pointer.
        this->*d.member = box;
        // The signal clicked comes from the user and not from setChecked, so SetStates does not
        // set it off.
        connect(box, &QCheckBox::clicked, this, [this, box] { Click(box); });
    }
}

// The box is found by its object name, so the names set in the constructor must stay equal to
// those of the table. A null or foreign box gives an empty string.
QString frmSyntax::GroupOf(const QCheckBox* box) {
    for (const BoxDef& d : kBoxes)
        if (box && box->objectName() == QLatin1String(d.name)) return QString::fromLatin1(d.group);
    return QString();
}

void frmSyntax::Form_Load() {
    const std::int32_t left = objApplicationSettings ? objApplicationSettings->lSyntaxLeft : 300;
    const std::int32_t top = objApplicationSettings ? objApplicationSettings->lSyntaxTop : 300;
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const double screenWidth = Twips::fromPxX(area.width(), this);
    const double screenHeight = Twips::fromPxY(area.height(), this);
    // The stored place is in twips from the corner of the screen and is used only if it lies on
    // that screen. At 15 twips per pixel a screen 1920 pixels wide reaches to 28800, so a stored
    // left of 30000 is refused and PrepareForm places the window instead.
    if (top >= 0 && top <= screenHeight && left >= 0 && left <= screenWidth)
        move(area.left() + Twips::toPxX(left, this), area.top() + Twips::toPxY(top, this));
    else
        vellumkit::VellumUtility::PrepareForm(this);
    objManager = &classSyntaxManager::Global();
    connect(objManager, &classSyntaxManager::GroupEnabelingChanged, this, &frmSyntax::GroupEnabelingChanged);
    SetStates();
}

// Without a manager every box ends up unchecked.
void frmSyntax::SetStates() {
    m_settingStates = true;
    for (const char* group : kStateOrder)
        for (const BoxDef& d : kBoxes)
            if (QLatin1String(d.group) == QLatin1String(group))
                (this->*d.member)->setChecked(objManager && objManager->GroupEnabled(QString::fromLatin1(group)));
    m_settingStates = false;
}

// The box has already changed when the click arrives, so its new state tells which way to switch
// the group.
void frmSyntax::Click(QCheckBox* box) {
    if (m_settingStates || !objManager) return;
    const QString group = GroupOf(box);
    platform::tryStep([&] {
        if (box->isChecked())
            objManager->EnableGroup(group, true);
        else
            objManager->DisableGroup(group, true);
    });
}

void frmSyntax::GroupEnabelingChanged() {
    SetStates();
    if (objManager) objManager->StoreGroupStates();
}

void frmSyntax::closeEvent(QCloseEvent* e) {
    if (objApplicationSettings) {
        // The screen's corner is taken off here and added again at load. On a second screen that
        // starts at 1920, a window at 2020 is stored as 100 pixels, or 1500 twips at 15 per pixel.
        const QPoint at = pos() - (screen() ? screen()->geometry().topLeft() : QPoint());
        objApplicationSettings->lSyntaxLeft = static_cast<std::int32_t>(std::lround(Twips::fromPxX(at.x(), this)));
        objApplicationSettings->lSyntaxTop = static_cast<std::int32_t>(std::lround(Twips::fromPxY(at.y(), this)));
        platform::tryStep([] { objApplicationSettings->WriteSettings(); });
    }
    // The manager is shared and goes on sending signals, so the window stops listening before it
    // goes.
    if (objManager) disconnect(objManager, nullptr, this, nullptr);
    if (m_onUnload) m_onUnload();
    Form::closeEvent(e);
}

}  // namespace codeeditor
