#pragma once
// Set Multiple Resource Properties: exports ticked resources to resource object files, makes
// external ones internal again, and deletes ticked resources.
#include "dialogs/frmSetMultipleProperties.h"

class frmSetMultipleResourceProperties : public frmSetMultipleProperties {
    Q_OBJECT
public:
    explicit frmSetMultipleResourceProperties(QWidget* owner = nullptr);
    // Opens a fresh window modally; what it wrote is in the project.
    static void Show();

    commoncontrols::TreeView* tvwResources;
};
