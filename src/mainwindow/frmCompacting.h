#pragma once
// The notice shown while a database is closed and compacted.
#include "platform/ui/Form.h"

class QLabel;

class frmCompacting : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmCompacting(QWidget* parent = nullptr);

    // Shows the notice modeless with the database's path.
    void Start(const QString& sDatabase);

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* labDatabase;

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* e) override;
};
