/*
 * Lays out a fixed-size page with one label on it, aligned top left. Positions are written in
 * dialog units and multiplied into twips for the geometry helper.
 */
#include "editorcontrol/CQuilltextPropPage.h"

#include "platform/ui/Twips.h"

#include <QLabel>

namespace quilltext {

namespace {
// Dialog units of the page's 8-point font, in twips.
constexpr double kUnitX = 22.5;
constexpr double kUnitY = 24.375;
}  // namespace

CQuilltextPropPage::CQuilltextPropPage(QWidget* parent)
    : Form(parent), m_notice(new QLabel(QStringLiteral("Quilltext syntax-colouring editor control of Lumivarde."), this)) {
    setObjectName(QStringLiteral("CQuilltextPropPage"));
    setWindowTitle(QStringLiteral("General"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    // 250 by 62 units come to 5625 by 1511.25 twips, passed on as doubles.
    platform::ui::Twips::setGeometryTwips(this, 0, 0, 250 * kUnitX, 62 * kUnitY);
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::ui::Twips::setGeometryTwips(m_notice, 7 * kUnitX, 25 * kUnitY, 229 * kUnitX, 16 * kUnitY);
}

}  // namespace quilltext
