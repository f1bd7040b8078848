#pragma once
// The record of one contained control on a page: where it stands while its page is shown.
#include <QString>

namespace automation {
class PropertyBag;
}

namespace wizardframe {

class classControl {
public:
    QString Name;
    int Left = 0;
    bool TabStop = false;
    int Index = -1;  // -1 when the control is no element of a control array

    // The key of the record within its page: Name followed by Index.
    QString key() const { return Name + QString::number(Index); }

    // Entries "ControlName-n-c", "ControlLeft-n-c", "ControlTabStop-n-c", "ControlIndex-n-c".
    void WriteProps(automation::PropertyBag& bag, int n, int c) const;
    // Each entry is read by itself; one that fails leaves Index at -1 and the next is read.
    void ReadProps(const automation::PropertyBag& bag, int n, int c);
};

}  // namespace wizardframe
