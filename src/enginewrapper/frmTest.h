#pragma once
// The wrapper's harness window: initialises, starts and stops publications of the test
// project through the class or the control build and writes every event into its message pane.
#include "enginewrapper/classEngineWrapper.h"
#include "enginewrapper/ucEngineWrapper.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>

namespace platform::richtext {
class RichTextBox;
}

namespace enginewrapper {

class frmTest : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmTest(QWidget* parent = nullptr);
    ~frmTest() override;

    QRadioButton optdll{QStringLiteral("dll")};
    QRadioButton optocx{QStringLiteral("ocx")};
    QLabel Label1{QStringLiteral("Project")};
    QLineEdit txtProjectFile{QStringLiteral("WrapperTest.lmd")};
    QPushButton butInit{QStringLiteral("Init")};
    QGroupBox Frame1{QStringLiteral("Template to publish")};
    std::array<QRadioButton*, 2> optTemplate{};
    QPushButton butStart{QStringLiteral("Start")};
    QPushButton butStop{QStringLiteral("Stop")};
    QLabel Label2{QStringLiteral("Messages")};
    platform::richtext::RichTextBox* rtxtMessages = nullptr;
    ucEngineWrapper ucEngineWrapper1;

    void butInit_Click();
    void butStart_Click();
    void butStop_Click();

protected:
    void Form_Load() override;

private:
    // Runs a button's work; a failure shows its number and description.
    void guarded(const std::function<void()>& work);
    // A member of the chosen build: the class directly, the control by name.
    void callControl(const char* member, automation::Invoke kind, std::vector<automation::Variant> args = {});
    void addLine(const QString& text);
    void showMessage(const std::shared_ptr<classMessage>& message);
    void connectEvents();

    classEngineWrapper objEngineWrapper;
};

}  // namespace enginewrapper
