#pragma once
// "Enter Parameters": the values of a template's or publication script's parameters before it
// is published, one grid row per parameter, with the values remembered from its last
// publication. The close box counts as Cancel.
#include "platform/engine/EngineParameterList.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace platform::grid {
class SpreadGrid;
}
namespace commoncontrols {
class ImageList;
}

class frmAskParameters : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmAskParameters(QWidget* owner = nullptr);

    // The entered values keyed by lower-cased names, or null when the user cancelled.
    static std::shared_ptr<lvengine::ParameterDictionary> GetParameters(
        const QString& sParameters, const std::shared_ptr<lvengine::ParameterDictionary>& dicPrevious);

    void FillListWithParameters(bool bUsePrevious);

    QLabel* Label1;
    QGroupBox* fraParameters;
    platform::grid::SpreadGrid* ssParameters;
    QPushButton* butClear;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;
    commoncontrols::ImageList* imlParameters;

    QString sParameters;
    std::shared_ptr<lvengine::ParameterDictionary> dicPrevious;
    std::shared_ptr<lvengine::ParameterDictionary> dicResult;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void butOK_Click();
    void butCancel_Click();
};
