#pragma once
// The Color wizard: one colour chosen from the 216-colour web palette, by its exact value in
// the colour dialog, or from the project's custom palette (which a palette file can replace),
// given back as "#RRGGBB" or "rgb(r,g,b)" text with its colour value.
#include "codewizards/CodeWizardWindow.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

namespace platform::grid {
class SpreadGrid;
}

namespace codewizards {

class frmWizardColor : public CodeWizardWindow {
    Q_OBJECT
public:
    frmWizardColor();

    // After Finish sColor holds the colour's text and lClr its value; after Cancel or the
    // close box both stay as given. bShowFinal adds the page that chooses the text's form.
    static void Start(QString& sColor, std::int32_t& lClr, bool bShowFinal);

    // "rgb(r,g,b)" of a colour value.
    static QString RgbText(std::uint32_t colour);

    QRadioButton* optHowToSelect[3];
    platform::grid::SpreadGrid* ssWeb;
    platform::grid::SpreadGrid* ssCustom;
    QPushButton* butSetColor;
    QPushButton* butSelect;
    QFrame* grpWebColor;
    QFrame* grpRGBColor;
    QFrame* grpCustomColor;
    QFrame* grpFinalColor;
    QLineEdit* txtHexWeb;
    QLineEdit* txtRGBWeb;
    QLineEdit* txtHexExact;
    QLineEdit* txtRGBExact;
    QLineEdit* txtHexCustom;
    QLineEdit* txtRGBCustom;
    QLineEdit* txtHex;
    QLineEdit* txtRGB;
    QLineEdit* txtName;
    QRadioButton* optHex;
    QRadioButton* optRGB;
    QRadioButton* optName;

    std::uint32_t colour() const { return m_colour; }

protected:
    void Form_Load() override;

private slots:
    void Wizard1_NextClick(wizardframe::NextClickArgs& a);
    void Wizard1_PageShown(wizardframe::PageShownArgs& a);
    void Wizard1_FinishClick();
    void Wizard1_CancelClick();
    void butSetColor_Click();
    void butSelect_Click();

private:
    void SetColor();
    void FillCustomPalette();
    void fillWebPalette();
    void gridClick(platform::grid::SpreadGrid* grid, int col, int row);
    QFrame* swatch(const char* name, int left, int top);
    QLineEdit* colourText(const char* name, int left, int top, int width = 1275);

    std::uint32_t m_colour = 0;
    bool m_showFinal = true;
    bool m_ok = false;
    QString m_result;
};

// Paints a swatch (a colour box) in a colour value.
void setSwatchColour(QWidget* swatch, std::uint32_t colour);

}  // namespace codewizards
