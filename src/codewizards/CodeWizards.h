#pragma once
// The code wizards as the main window reaches them: each command runs its wizard window
// through the window's entry operation. The main window owns the object.
#include "mainwindow/ICodeWizards.h"

#include <QObject>

namespace codewizards {

class CodeWizards : public QObject, public mainwindow::ICodeWizards {
    Q_OBJECT
public:
    explicit CodeWizards(QObject* owner);

    QStringList ServedKeys() const override;
    void ShowObjectBrowser() override;
    void StartColorWizard(QString& sColor, std::int32_t& lClr, bool bShowFinal) override;
    void StartFontWizard(QString& sStart, QString& sEnd) override;
    QString GetFormElement() override;
    QString StartTableWizard() override;
    QString GetStyleTranslationCode() override;
};

}  // namespace codewizards
