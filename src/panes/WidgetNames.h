#pragma once
// A control created under its design name, which the window's lookups and the tests use.
#include <QObject>

namespace panes {

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace panes
