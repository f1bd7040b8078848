#pragma once
// The code wizards as the main window reaches them: each command runs its wizard window
// through the window's entry operation. The main window owns the object.
#include "mainwindow/ICodeWizards.h"

#include <QObject>
#include <functional>

namespace mainwindow {
class ICodeEditorHost;
}

namespace codewizards {

class CodeWizards : public QObject, public mainwindow::ICodeWizards {
    Q_OBJECT
public:
    // The object browser inserts through the host's code editor, while the main window's
    // command of the browser is enabled (menuEnabled).
    CodeWizards(QObject* owner, mainwindow::ICodeEditorHost* host = nullptr,
                std::function<bool(const QString&)> menuEnabled = {});

    QStringList ServedKeys() const override;
    void ShowObjectBrowser() override;
    void StartColorWizard(QString& sColor, std::int32_t& lClr, bool bShowFinal) override;
    void StartFontWizard(QString& sStart, QString& sEnd) override;
    QString GetFormElement() override;
    QString StartTableWizard() override;
    QString GetStyleTranslationCode() override;

private:
    mainwindow::ICodeEditorHost* m_host;
    std::function<bool(const QString&)> m_menuEnabled;
};

}  // namespace codewizards
